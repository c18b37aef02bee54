/*
 * Turns drive scans and tables of contents into the plain lists a window shows, and maps track
 * file names back to drives and track indices. ListCdTracks scans the bus with a CdAudioReader and
 * reads each drive's table; CdOffers turns that list into lines to choose from. OpenTrackByName
 * goes the other way, from a name to a started track on a reader. Names round-trip: TrackFileName
 * writes "<device>/TrackNN.cda", and DriveFromName and TrackIndexFromName read the device and NN -
 * 1 back out.
 */
#include "CdTrackList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "CdAudioReader.h"
#include "CdDriveScan.h"

namespace cd {

namespace {

// The shortest base name that still reaches both digits, which sit at kTensAt and kTensAt + 1.
constexpr std::size_t kMinBaseName = 10;  // "Track05.cd"
constexpr std::size_t kTensAt = 5;        // after "Track"
constexpr std::uint32_t kFramesPerSecond = 75;

const char* BaseName(const char* name)
{
    const char* slash = std::strrchr(name, '/');
    return slash ? slash + 1 : name;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int TrackIndexFromName(const char* name)
{
    if (!name)
        return -1;
    const char* base = BaseName(name);
    if (std::strlen(base) < kMinBaseName)
        return -1;
    const char tens = base[kTensAt];
    const char units = base[kTensAt + 1];
    if (!IsDigit(tens) || !IsDigit(units))
        return -1;
    // For "/dev/sr1/Track05.cda" the digits are '0' and '5', giving index 4; "Track00" gives -1,
    // which is refused below.
    const int index = (tens - '0') * 10 + (units - '0') - 1;
    return index < 0 ? -1 : index;
}

std::string DriveFromName(const char* name)
{
    if (!name)
        return {};
    const char* slash = std::strrchr(name, '/');
    // Everything before the last slash, so a bare "Track05.cda" with no folder gives an empty
    // drive.
    return slash ? std::string(name, std::size_t(slash - name)) : std::string();
}

std::string TrackFileName(const std::string& device, int number)
{
    if (number < 1 || number > 99)
        return {};
    char base[16];
    // %02d keeps the digits at the fixed positions TrackIndexFromName reads; for example, track 5
    // becomes "Track05.cda".
    std::snprintf(base, sizeof base, "Track%02d.cda", number);
    return device + "/" + base;
}

std::string FormatTrackLength(std::uint32_t frames)
{
    // Whole seconds, rounded down: 22050 frames are 294 s, shown as "4:54".
    const std::uint32_t seconds = frames / kFramesPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return text;
}

std::string TrackLengthText(unsigned seconds)
{
    char text[32];
    // For example, 3725 seconds give "1:02:05" and 294 seconds give "4:54".
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    else
        std::snprintf(text, sizeof text, "%u:%02u", seconds / 60, seconds % 60);
    return text;
}

std::vector<CdOffer> CdOffers(const std::vector<CdDriveEntry>& drives)
{
    std::vector<CdOffer> offers;
    for (const CdDriveEntry& drive : drives) {
        // The drive's description names the entry when it has one; otherwise its device path does.
        const std::string name = "Audio CD (" + (drive.description.empty() ? drive.device : drive.description) + ")";
        bool any = false;
        for (const CdTrackEntry& track : drive.tracks) {
            if (track.data)
                continue;
            char number[8];
            std::snprintf(number, sizeof number, "%02d", track.number);
            // Lines read like "Audio CD (<description>): Track 05  4:54" and carry the track's
            // file name for opening.
            offers.push_back({name + ": Track " + number + "  " + TrackLengthText(track.seconds), track.fileName, true});
            any = true;
        }
        // A drive with no audio tracks, whether its disc holds only data or could not be read,
        // still gets one line that cannot be chosen.
        if (!any)
            offers.push_back({name + ": no audio disc", {}, false});
    }
    return offers;
}

int OpenTrackByName(CdAudioReader& reader, const char* name)
{
    const int index = TrackIndexFromName(name);
    if (index < 0)
        return -1;
    // The chunk size and reference frames are set before any drive is chosen, so the track starts
    // with them.
    reader.SetReadSettings(kTrackChunkFrames, kTrackReferenceFrames, 2);
    const int count = std::min(reader.ScanDrives(), CdAudioReader::kMaxDrives);
    const std::string named = DriveFromName(name);
    // Drives whose device equals the name's folder go first; the next loop appends the remaining
    // drives in scan order, so the named drive is tried before the rest.
    std::vector<int> order;
    for (int n = 0; n < count; ++n)
        if (reader.Drives()[std::size_t(n)].device == named)
            order.push_back(n);
    for (int n = 0; n < count; ++n)
        if (order.empty() || order.front() != n)
            order.push_back(n);
    for (const int n : order) {
        if (!reader.SelectDrive(n))
            continue;
        // The table is read afresh on each drive, and StartTrack decides whether this drive's disc
        // yields the track; if not, the next drive is tried.
        reader.ReadTableOfContents();
        if (reader.StartTrack(index))
            return index;
    }
    reader.TakeLastError();
    return -1;
}

bool HasCdDrive(tna::ScsiBus& bus) { return !tna::ScanCdDrives(bus, 1).empty(); }

std::vector<CdDriveEntry> ListCdTracks(tna::ScsiBus& bus)
{
    std::vector<CdDriveEntry> list;
    CdAudioReader reader(bus);
    const int count = reader.ScanDrives();
    const std::vector<tna::CdDriveInfo> drives = reader.Drives();
    for (int n = 0; n < count; ++n) {
        CdDriveEntry entry;
        entry.device = drives[std::size_t(n)].device;
        entry.description = drives[std::size_t(n)].description;
        // A drive that cannot be selected, or whose table cannot be read, stays in the list with
        // no tracks.
        if (reader.SelectDrive(n) && reader.ReadTableOfContents()) {
            const TableOfContents& toc = reader.Toc();
            for (int number = toc.firstTrack; number <= toc.lastTrack; ++number) {
                const CdTrack& track = toc.tracks[std::size_t(number - 1)];
                CdTrackEntry item;
                item.number = number;
                item.frames = track.length;
                // Rounded down: for example, 22049 frames give 293 seconds.
                item.seconds = track.length / kFramesPerSecond;
                item.data = track.dataFlag != 0;
                item.title = track.name;
                item.fileName = TrackFileName(entry.device, number);
                entry.tracks.push_back(std::move(item));
            }
        }
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace cd
