#pragma once
// What a window needs to offer the tracks of the audio CDs in the drives, without
// any window: the drives with their descriptions, each disc's tracks with their
// lengths, and the name under which the CD source opens a track.
//
// A track is opened by a name whose base name is "TrackNN.cda" (NN the track
// number, two digits); the folder before it is the drive's device, which the
// source tries first, e.g. "/dev/sr1/Track05.cda".

#include <cstdint>
#include <string>
#include <vector>

#include "ScsiBus.h"

namespace cd {

// The track index (track number - 1) named by a track file name: the two digits
// after "Track" in the base name. -1 for a base name shorter than 10 characters,
// a non-digit there, or track 00.
int TrackIndexFromName(const char* name);
// The folder part of a track file name ("/dev/sr1" for "/dev/sr1/Track05.cda");
// empty when there is none.
std::string DriveFromName(const char* name);
// "<device>/TrackNN.cda" for track numbers 1..99.
std::string TrackFileName(const std::string& device, int number);

struct CdTrackEntry {
    int number = 0;
    std::uint32_t frames = 0;
    std::uint32_t seconds = 0;  // rounded down
    bool data = false;
    std::string title;     // "Track 5" or "Data Track"
    std::string fileName;  // the name to open
};

struct CdDriveEntry {
    std::string device;
    std::string description;
    std::vector<CdTrackEntry> tracks;  // empty without a readable disc
};

class CdAudioReader;

// A chunk of 20 frames fills one host buffer of 47040 bytes.
constexpr std::uint32_t kTrackChunkFrames = 20;
constexpr std::uint32_t kTrackReferenceFrames = 3;

// Makes the track a name names the reader's current track: the drive named by
// the name's folder first, then every drive in turn, until one holds a disc with
// that track, read in chunks of kTrackChunkFrames. Returns the
// track index, -1 when the name names no track or no drive holds it.
int OpenTrackByName(CdAudioReader& reader, const char* name);

// Whether the bus reaches at least one CD drive: whether to offer audio CDs at all.
bool HasCdDrive(tna::ScsiBus& bus);

// Every CD drive of the bus with the tracks of its disc. Empty on a machine
// without a drive.
std::vector<CdDriveEntry> ListCdTracks(tna::ScsiBus& bus);
// "m:ss" for a length in frames.
std::string FormatTrackLength(std::uint32_t frames);
// "m:ss" (or "h:mm:ss" from an hour on).
std::string TrackLengthText(unsigned seconds);

// What the CD source offers to open: the audio tracks of each drive's disc by
// number and length, data tracks left out (they hold no sound); a drive
// without a readable disc is listed, but cannot be chosen.
struct CdOffer {
    std::string text;
    std::string fileName;  // empty for a drive without an audio disc
    bool selectable = true;
};
std::vector<CdOffer> CdOffers(const std::vector<CdDriveEntry>& drives);

}  // namespace cd
