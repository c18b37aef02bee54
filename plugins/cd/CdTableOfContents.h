#pragma once
// The table of contents of an audio CD: the drive's READ TOC reply (format 0,
// addresses as logical block addresses) checked and turned into one record per
// track.
//
// A reply is refused as a whole, with the reason, when its header or its
// entries cannot be trusted: track numbers outside 1..99, a last track before the
// first, a reply shorter than its length field or too short for its tracks and the
// lead-out, or a track that ends before it starts. A refused table has no tracks.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FileResult.h"

namespace cd {

constexpr std::size_t kTocReplyLength = 804;  // 4-byte header and 100 entries of 8 bytes
constexpr int kMaxTracks = 100;
// Frames between the end of the audio session of an enhanced CD (audio tracks
// followed by a data track in a second session) and the start of its data track:
// the first session's lead-out (6750 frames, 90 s), the second session's lead-in
// (4500 frames, 60 s) and the data track's pregap (150 frames, 2 s). A gap of
// 11250 frames would leave the 150 pregap frames at the end of the last audio
// track, two seconds of noise.
constexpr std::uint32_t kSessionGapFrames = 11400;

struct CdTrack {
    std::int32_t number = 0;       // as the table gives it
    std::uint32_t firstFrame = 0;  // logical block address
    std::uint32_t length = 0;      // frames
    std::uint8_t dataFlag = 0;     // 1 for a data track
    std::string name;              // "Track %d" or "Data Track"
};

struct TableOfContents {
    int firstTrack = 0;
    int lastTrack = 0;                         // 0 when there are no tracks
    std::array<CdTrack, kMaxTracks> tracks{};  // indexed by track number - 1

    // The record of the track with this index (track number - 1); null when the
    // table has no such track.
    const CdTrack* Track(int index) const;
};

// `length` is the number of bytes the drive actually delivered. On failure `toc`
// is left without tracks.
FileResult ParseTableOfContents(const std::uint8_t* reply, std::size_t length, TableOfContents& toc);

}  // namespace cd
