/*
 * Checks a READ TOC reply field by field before trusting any of it, then fills a fresh
 * TableOfContents. The caller's record receives it only once every track has passed, so a refusal
 * partway through leaves the caller's table empty. Each track's length is the gap between its own
 * start address and the next entry's start, which is why the lead-out entry must be present. Track
 * looks a record up by index within the table's range.
 */
#include "CdTableOfContents.h"

#include "ByteOrder.h"

namespace cd {

namespace {

// Prefixes every refusal reason so that callers can show it as it is.
FileResult Refuse(std::string error) { return FileResult::Failure("table of contents: " + std::move(error)); }

}  // namespace

const CdTrack* TableOfContents::Track(int index) const
{
    // An empty table (lastTrack 0) has no tracks at all. Otherwise only indices firstTrack - 1
    // through lastTrack - 1 are filled; for example, tracks 3..5 give indices 2..4.
    if (lastTrack == 0 || index < firstTrack - 1 || index > lastTrack - 1 || index < 0 || index >= kMaxTracks)
        return nullptr;
    return &tracks[std::size_t(index)];
}

FileResult ParseTableOfContents(const std::uint8_t* reply, std::size_t length, TableOfContents& toc)
{
    // Cleared first so that every early return leaves the caller without tracks.
    toc = TableOfContents{};
    if (!reply || length < 4)
        return Refuse(std::to_string(length) + " bytes, shorter than its 4-byte header");
    // The length field counts the bytes after itself.
    const std::size_t claimed = std::size_t(bytes::Be16(reply)) + 2;
    if (claimed > length)
        return Refuse("claims " + std::to_string(claimed) + " bytes but holds " + std::to_string(length));
    const int first = reply[2];
    const int last = reply[3];
    if (first < 1 || first > 99)
        return Refuse("first track " + std::to_string(first) + " outside 1..99");
    if (last < 1 || last > 99)
        return Refuse("last track " + std::to_string(last) + " outside 1..99");
    if (last < first)
        return Refuse("last track " + std::to_string(last) + " before first track " + std::to_string(first));
    // For tracks 1..12 this is 13 entries, so the reply must claim at least 4 + 8 * 13 = 108
    // bytes.
    const std::size_t entries = std::size_t(last - first + 2);  // the tracks and the lead-out
    if (claimed < 4 + 8 * entries)
        return Refuse(std::to_string(claimed) + " bytes, too short for tracks " + std::to_string(first) + " to " +
            std::to_string(last) + " and the lead-out");

    TableOfContents parsed;
    parsed.firstTrack = first;
    parsed.lastTrack = last;
    for (int number = first; number <= last; ++number) {
        const std::uint8_t* entry = reply + 4 + 8 * std::size_t(number - first);
        const std::uint32_t start = bytes::Be32(entry + 4);
        // The next entry's start address, which is the lead-out's for the last track; its bytes
        // lie inside the claimed length checked above.
        const std::uint32_t next = bytes::Be32(entry + 12);
        if (next < start)
            return Refuse("track " + std::to_string(number) + " ends before it starts (entry at offset " +
                std::to_string(entry - reply) + ")");
        CdTrack& track = parsed.tracks[std::size_t(number - 1)];
        track.number = entry[2];
        track.firstFrame = start;
        track.length = next - start;
        // Control bit 2: the track holds data.
        if (entry[1] & 0x04) {
            track.dataFlag = 1;
            track.name = "Data Track";
            // A data track that follows audio tracks shortens the audio track just before it by
            // the session gap. The length check keeps that subtraction from wrapping below zero,
            // and a data track before it is left alone.
            if (number > first) {
                CdTrack& before = parsed.tracks[std::size_t(number - 2)];
                if (!before.dataFlag && before.length > kSessionGapFrames)
                    before.length -= kSessionGapFrames;
            }
        } else {
            track.name = "Track " + std::to_string(track.number);
        }
    }
    toc = std::move(parsed);
    return FileResult::Success();
}

}  // namespace cd
