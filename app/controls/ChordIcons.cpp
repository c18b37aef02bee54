/*
 * Cuts chord icons from one sheet image according to numbered rectangles in a layout file. Chords
 * of every note count are numbered together, in note-count order, and chord k takes rectangle
 * CHORD_k. Loading releases every icon first, so a failure or a short layout leaves icons invalid
 * instead of stale. Icon gives bounds-checked access to the stored slots.
 */
#include "ChordIcons.h"

#include <algorithm>
#include <vector>

#include "LayoutIni.h"
#include "SkinArchive.h"

namespace {

// More rectangles than the chord list can show are a damaged layout.
constexpr int kMaxIcons = (kMaxChordNotes - kMinChordNotes + 1) * 255;

}  // namespace

// Releasing first means every return path, failures included, leaves no icon from an earlier load.
FileResult ChordIcons::LoadChordIcons(const std::string& iniPath, const std::string& archivePath, const ChordSet& set)
{
    for (auto& row : chordIcons)
        for (SkinImage& icon : row) icon.Release();
    const SkinArchive& archive = SkinArchive::Cached(archivePath);
    SkinImage sheet;
    const FileResult& read = archive.LoadResult();
    if (!read || !sheet.CopyBitmap(archive.Get("ConsonaChord"))) {
        // The archive's error text is preferred; its note is used when there is no error, and
        // neither when both are empty.
        const std::string why = !read.error.empty() ? read.error : read.note;
        return FileResult::Failure(archivePath + ": no image \"ConsonaChord\"" + (why.empty() ? "" : " (" + why + ")"));
    }
    LayoutIni ini;
    if (const FileResult opened = ini.Open(iniPath.c_str()); !opened)
        return FileResult::Failure(iniPath + ": " + opened.error);
    const LayoutValue number = ini.Lookup("CHORD", "Number");
    // A missing or non-integer Number gives 0 and so no icons; large values are capped at
    // kMaxIcons.
    const int count = number.kind == LayoutValue::Kind::Integer ? std::clamp(number.integer, 0, kMaxIcons) : 0;

    int k = 0;
    for (int n = kMinChordNotes; n <= kMaxChordNotes; ++n) {
        std::vector<ChordDef> chords;
        GetChords(set, n, chords);
        // k advances in the loop header, so chords past kChordIconSlots still use up a CHORD_k
        // number and later chords keep their rectangles.
        for (size_t i = 0; i < chords.size(); ++i, ++k) {
            if (i >= static_cast<size_t>(kChordIconSlots) || k >= count)
                continue;
            const LayoutValue rect = ini.Lookup("CHORD", "CHORD_" + std::to_string(k));
            // A key that is not a rectangle leaves that icon released.
            if (rect.kind == LayoutValue::Kind::Rectangle)
                chordIcons[n][i].CutFrom(sheet, rect.rect);
        }
    }
    return FileResult::Success();
}

const SkinImage* ChordIcons::Icon(int n, int i) const
{
    // Slots below kMinChordNotes exist and pass this check, but loading never fills them.
    if (n < 0 || n > kMaxChordNotes || i < 0 || i >= kChordIconSlots)
        return nullptr;
    return &chordIcons[n][i];
}
