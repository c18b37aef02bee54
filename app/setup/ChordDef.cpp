/*
 * Parses chord definition files into a multimap keyed by note count, then looks chords up and
 * places their notes on the hue circle. ParseChordFile reads into a local set, so out changes only
 * once every group from firstCount to kMaxChordNotes has been read. ReadChordFile loads the file
 * under a byte cap and puts the path before parse errors.
 */
#include "ChordDef.h"

#include <algorithm>
#include <vector>

#include "ByteOrder.h"
#include "SafeFile.h"

namespace {

// Each chord entry holds this many name bytes before its note values, however much of them the
// name uses.
constexpr size_t kNameField = 128;
// Six groups of at most 255 chords of at most 156 bytes each: far below this.
constexpr size_t kMostFileBytes = 1u << 20;

std::string At(size_t offset, const std::string& what) { return what + " at offset " + std::to_string(offset); }

}  // namespace

FileResult ParseChordFile(const uint8_t* data, size_t size, ChordSet& out, int firstCount)
{
    if (firstCount < kMinChordNotes || firstCount > kMaxChordNotes)
        return FileResult::Failure("first note count " + std::to_string(firstCount) + " outside 2..7");
    ChordSet read;
    size_t pos = 0;
    int expected = firstCount;
    // Reading stops at the end of the data or after the 7-note group. The expected count rises by
    // one per group, so groups must come in ascending order with no gaps.
    while (pos < size && expected <= kMaxChordNotes) {
        if (size - pos < 2)
            return FileResult::Failure(At(pos, "chord group header cut short"));
        const int noteCount = data[pos];
        const int groupCount = data[pos + 1];
        if (noteCount < kMinChordNotes || noteCount > kMaxChordNotes)
            return FileResult::Failure(At(pos, "note count " + std::to_string(noteCount) + " outside 2..7"));
        if (noteCount != expected)
            return FileResult::Failure(At(pos,
                "group of " + std::to_string(noteCount) + " notes where " + std::to_string(expected) +
                    " notes were expected"));
        if (groupCount == 0)
            return FileResult::Failure(At(pos, "empty group of " + std::to_string(noteCount) + " notes"));
        pos += 2;
        // A 3-note chord takes 128 + 12 = 140 bytes.
        const size_t entrySize = kNameField + 4 * static_cast<size_t>(noteCount);
        for (int c = 0; c < groupCount; ++c) {
            // size - pos cannot wrap, because pos only advances after a check like this one.
            if (size - pos < entrySize)
                return FileResult::Failure(At(pos, "chord entry cut short"));
            ChordDef chord;
            // The name is copied up to its first NUL and at most 63 characters, so an unterminated
            // 128-byte field still gives a terminated name.
            size_t len = 0;
            while (len < sizeof chord.name - 1 && data[pos + len] != 0) ++len;
            std::copy(data + pos, data + pos + len, chord.name);
            chord.name[len] = '\0';
            chord.noteCount = static_cast<uint8_t>(noteCount);
            chord.groupCount = static_cast<uint8_t>(groupCount);
            for (int i = 0; i < noteCount; ++i) {
                const size_t at = pos + kNameField + 4 * static_cast<size_t>(i);
                const int32_t v = static_cast<int32_t>(bytes::Le32(data + at));
                if (v < 0 || v > 359)
                    return FileResult::Failure(At(at, "hue value " + std::to_string(v) + " outside 0..359"));
                // The low bit picks the upper octave and is cleared from the hue: 61 gives hue 60
                // in octave 6, and 60 gives hue 60 in octave 5.
                chord.octave[i] = (v & 1) ? 6 : 5;
                chord.hue[i] = v & ~1;
            }
            // A multimap keeps insertion order among equal keys, which gives GetChords its file
            // order.
            read.emplace(noteCount, chord);
            pos += entrySize;
        }
        ++expected;
    }
    // Data that ends before the 7-note group fails and names the first missing count.
    if (expected <= kMaxChordNotes)
        return FileResult::Failure("no group of " + std::to_string(expected) + " notes");
    // out is replaced even when bytes follow the last group; those bytes give Partial, not
    // failure.
    out = std::move(read);
    if (pos < size)
        return FileResult::Partial(
            At(pos, std::to_string(size - pos) + " bytes after the group of " + std::to_string(kMaxChordNotes) + " notes"));
    return FileResult::Success();
}

FileResult ReadChordFile(const std::string& path, ChordSet& out, int firstCount)
{
    std::string bytes;
    if (FileResult r = LoadWholeFile(path, bytes, kMostFileBytes); !r)
        return r;
    const FileResult parsed = ParseChordFile(bytes::AsBytes(bytes.data()), bytes.size(), out, firstCount);
    // A result that converts to true is returned as it is; otherwise the path goes before the
    // error.
    return parsed ? parsed : FileResult::Failure(path + ": " + parsed.error);
}

void GetChords(const ChordSet& set, int n, std::vector<ChordDef>& out)
{
    out.clear();
    auto [first, last] = set.equal_range(n);
    if (first == last)
        return;
    // Only as many chords as the first one's group count are taken.
    const int groupCount = first->second.groupCount;
    for (auto it = first; it != last && static_cast<int>(out.size()) < groupCount; ++it) out.push_back(it->second);
}

PlacedNote PlaceNote(const ChordDef& chord, int i, int baseHue)
{
    int hue = chord.hue[i] + baseHue;
    int octave = chord.octave[i];
    // Offset 300 at base 90 gives 390, which becomes hue 30 one octave up. One subtraction is
    // enough while both inputs stay within 0..359.
    if (hue >= 360) {
        hue -= 360;
        octave += 1;
    }
    return {hue, octave};
}
