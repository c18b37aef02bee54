/*
 * Converts a project document to and from its binary file image and checks what it reads. Encode
 * writes every field in a fixed order through ByteWriter. Decode reads the same order back through
 * ByteReader into a local document. If a count, index or history value makes the image unusable,
 * Decode rejects the whole file; if the program would only show a value wrongly, it replaces that
 * value and records it in a Repairs list. The caller's document is replaced only after everything
 * has been read, and the joined repair notes come back as a partial result. Read and Write wrap
 * Decode and Encode with whole-file loading and saving.
 */
#include "ProjectDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ByteReader.h"
#include "ByteWriter.h"

namespace ProjectFile {

namespace {

// 100 items of 13 bytes per frame and a few thousand frames make a few
// megabytes; anything this large is not a project.
constexpr std::size_t kMaxFileBytes = 256u << 20;

// Returns an empty string when `value` lies in low..high, otherwise a message; for example
// Checked("mode", 7, 0, 2) gives "mode 7 outside 0..2". An empty result means no problem, which is
// how CheckWords tells them apart.
std::string Checked(const std::string& field, int value, int low, int high)
{
    if (value >= low && value <= high)
        return {};
    return field + " " + std::to_string(value) + " outside " + std::to_string(low) + ".." + std::to_string(high);
}

// The highest voice frequency an analysis gives: half the highest sample rate
// the sound sources play.
constexpr float kMaxFrequency = 384000.0f;
// Ceiling for a history item's amplitude; Decode lowers larger amplitudes to this value and counts
// them.
constexpr float kMaxAmplitude = 100.0f;

// The view block after the history.
constexpr std::string_view kViewMagic = "TNAX";
// Decode reads the view block's texts only when the stored version equals this; any other version
// is skipped whole.
constexpr int32_t kViewVersion = 1;
// Magic, version, preview path and scheme name: 4 + 4 + 1024 + 128 = 1160 bytes, the least Decode
// needs before it looks for the block.
constexpr std::size_t kViewBytes = 4 + 4 + CProjectDoc::kPathField + CProjectDoc::kNameField;

// What a lenient read replaced, said once per kind.
class Repairs {
public:
    // Keeps notes in the order added; a helper may add one note per value, as ClampHues does.
    void Add(std::string what) { notes_.push_back(std::move(what)); }
    // Joins the notes with "; ", so an empty list gives an empty string, which Decode takes to
    // mean nothing was repaired.
    std::string Joined() const
    {
        std::string out;
        for (const std::string& note : notes_) out += (out.empty() ? "" : "; ") + note;
        return out;
    }

private:
    std::vector<std::string> notes_;
};

std::string Hex32(uint32_t value)
{
    // "0x" plus eight hex digits plus the terminating NUL is exactly 11 chars.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Hue offsets are degrees 0..359, as the colour circle takes them.
void ClampHues(CProjectDoc& d, Repairs& repairs)
{
    for (std::size_t i = 0; i < d.chordHues.size(); ++i) {
        const int32_t hue = d.chordHues[i];
        if (hue >= 0 && hue <= 359)
            continue;
        // For example a hue of 400 becomes 359 and a hue of -5 becomes 0, each with its own note
        // naming the 1-based position.
        d.chordHues[i] = std::clamp(hue, 0, 359);
        repairs.Add("chord hue " + std::to_string(i + 1) + " of " + std::to_string(hue) + " degrees replaced by " +
            std::to_string(d.chordHues[i]));
    }
}

// A saturation factor is a percentage; 0 stands for one not yet written.
void ClearBadFactors(CProjectDoc& d, Repairs& repairs)
{
    for (std::size_t i = 0; i < d.saturationFactors.size(); ++i) {
        double& factor = d.saturationFactors[i];
        // The isfinite test also catches NaN, which would pass a plain `factor >= 0` comparison as
        // false and be cleared here as well.
        if (std::isfinite(factor) && factor >= 0)
            continue;
        repairs.Add("saturation factor " + std::to_string(i + 1) + " of " + std::to_string(factor) + " replaced by 0");
        factor = 0;
    }
}

// Colours are packed RGB: a fourth byte means nothing and is cleared.
void ClearFourthBytes(CProjectDoc& d, Repairs& repairs)
{
    int cleared = 0;
    uint32_t first = 0;
    // Counts every colour whose top byte is set and remembers the first one as it was; for example
    // 0xFF112233 becomes 0x00112233 and is reported as 0xFF112233.
    auto clear = [&](uint32_t& c) {
        if ((c >> 24) == 0)
            return;
        if (cleared++ == 0)
            first = c;
        c &= 0x00FFFFFF;
    };
    for (CProjectDoc::Colors* colors : {&d.contrastBase, &d.contrastShown, &d.chordColors, &d.chordOctaveColors,
             &d.musicColors, &d.musicOctaveColors, &d.editColors})
        for (uint32_t& c : *colors) clear(c);
    clear(d.editCurrent);
    clear(d.editStart);
    // One note covers all cleared colours, however many there were.
    if (cleared > 0)
        repairs.Add(std::to_string(cleared) + " colour(s) with a fourth byte (the first " + Hex32(first) +
            ") kept as their red, green and blue");
}

// Counts and indices packed in the words, checked before anything uses them.
std::string CheckWords(const CProjectDoc& d)
{
    for (const std::string& problem : {
             // Returns only the first problem in this order; each check reads one byte or nibble
             // of a word, for example Byte(chordWord, 1) is bits 8..15.
             Checked("mode", CProjectDoc::Byte(d.mainModeWord, 0), 0, CProjectDoc::kLastMode),
             Checked("selected scheme colour", CProjectDoc::Byte(d.mainContrastWord, 1), 0, 6),
             Checked("chord note count", CProjectDoc::Byte(d.chordWord, 0), 0, 7),
             Checked("chord index", CProjectDoc::Byte(d.chordWord, 1), 0, 100),
             Checked("colour circle mode", CProjectDoc::Byte(d.chordWord, 2), 0, 1),
             Checked("music colour count position", d.musicWord2 & 0x0F, 0, 5),
             Checked("music level position", (d.musicWord2 >> 4) & 0x0F, 0, 4),
             Checked("edit colour count", CProjectDoc::Byte(d.editWord, 1), 0, 7),
         })
        if (!problem.empty())
            return problem;
    return {};
}

}  // namespace

std::string Encode(const CProjectDoc& d)
{
    ByteWriter out;
    // The field order here must match Decode exactly; the image has no tags, so moving or resizing
    // any write shifts every later field.
    out.I32(d.mainModeWord);
    out.I32(d.mainContrastWord);
    out.Text(d.favoritesPath, CProjectDoc::kPathField);
    for (int i = 0; i < 7; ++i) {
        out.U32(d.contrastBase[i]);
        out.U32(d.contrastShown[i]);
        out.F64(d.saturationFactors[i]);
    }
    out.I32(d.chordWord);
    out.Text(d.chordName, CProjectDoc::kNameField);
    for (int i = 0; i < 7; ++i) {
        out.I32(d.chordHues[i]);
        out.U32(d.chordColors[i]);
        out.U32(d.chordOctaveColors[i]);
    }
    out.I32(d.musicWord1);
    out.I32(d.musicWord2);
    out.I32(d.musicPosition);
    out.I32(d.historyPosition);
    // Writes the number of frames the history holds, not historyFrameCount, so the count always
    // matches the frames that follow.
    out.I32(static_cast<int32_t>(d.history.size()));
    out.Text(d.musicPath, CProjectDoc::kPathField);
    for (int i = 0; i < 7; ++i) {
        out.U32(d.musicColors[i]);
        out.U32(d.musicOctaveColors[i]);
    }
    out.I32(d.editWord);
    out.U32(d.editCurrent);
    out.U32(d.editStart);
    for (uint32_t c : d.editColors) out.U32(c);
    for (const HistoryFrame& frame : d.history) {
        // A frame never holds more than 100 items; more would make the file unreadable.
        const std::size_t n = frame.size() < CProjectDoc::kMaxFrameItems ? frame.size() : CProjectDoc::kMaxFrameItems;
        out.I32(static_cast<int32_t>(n));
        // Each item is 4 + 4 + 1 + 1 + 1 + 2 padding bytes = 13, matching kItemBytes.
        for (std::size_t k = 0; k < n; ++k) {
            out.F32(frame[k].amplitude);
            out.F32(frame[k].frequency);
            out.U8(frame[k].red);
            out.U8(frame[k].green);
            out.U8(frame[k].blue);
            out.U8(0);
            out.U8(0);
        }
    }
    // The block is written only when either text is non-empty; when both are empty the image ends
    // after the history, and Decode then leaves both texts empty.
    if (!d.previewPath.empty() || !d.editName.empty()) {
        out.Bytes(kViewMagic);
        out.I32(kViewVersion);
        out.Text(d.previewPath, CProjectDoc::kPathField);
        out.Text(d.editName, CProjectDoc::kNameField);
    }
    return std::move(out.Data());
}

FileResult Decode(std::string_view bytes, CProjectDoc& doc)
{
    // The fixed part is 8 + 1024 + 7×16 + 4 + 128 + 7×12 + 20 + 1024 + 7×8 + 12 + 7×4 = 2500
    // bytes. Once this check passes, the reads below need no bounds checks of their own.
    if (bytes.size() < CProjectDoc::kFixedBytes)
        return FileResult::Failure(
            "project file too short: " + std::to_string(bytes.size()) + " bytes, at least 2500 expected");
    ByteReader in(bytes);
    // Reads into a local document so that any failure leaves the caller's `doc` untouched.
    CProjectDoc d;
    Repairs repairs;
    // A text that fills its field has lost its end; what is left is kept and said.
    auto text = [&](std::size_t size, const char* name) {
        // The NUL search must run before in.Text moves the offset past the field.
        if (bytes.substr(in.Offset(), size).find('\0') == std::string_view::npos)
            repairs.Add(std::string(name) + " fills its " + std::to_string(size) +
                "-byte field without an end; its last byte was dropped");
        return in.Text(size);
    };
    d.mainModeWord = in.I32();
    d.mainContrastWord = in.I32();
    d.favoritesPath = text(CProjectDoc::kPathField, "favourites path");
    for (int i = 0; i < 7; ++i) {
        d.contrastBase[i] = in.U32();
        d.contrastShown[i] = in.U32();
        d.saturationFactors[i] = in.F64();
    }
    d.chordWord = in.I32();
    d.chordName = text(CProjectDoc::kNameField, "chord name");
    for (int i = 0; i < 7; ++i) {
        d.chordHues[i] = in.I32();
        d.chordColors[i] = in.U32();
        d.chordOctaveColors[i] = in.U32();
    }
    d.musicWord1 = in.I32();
    d.musicWord2 = in.I32();
    d.musicPosition = in.I32();
    d.historyPosition = in.I32();
    d.historyFrameCount = in.I32();
    d.musicPath = text(CProjectDoc::kPathField, "sound file path");
    for (int i = 0; i < 7; ++i) {
        d.musicColors[i] = in.U32();
        d.musicOctaveColors[i] = in.U32();
    }
    d.editWord = in.I32();
    d.editCurrent = in.U32();
    d.editStart = in.U32();
    for (uint32_t& c : d.editColors) c = in.U32();

    // Bad words reject the file instead of being clamped, because later code uses them as counts
    // and indices.
    if (std::string problem = CheckWords(d); !problem.empty())
        return FileResult::Failure("project file: " + problem);
    ClampHues(d, repairs);
    ClearBadFactors(d, repairs);
    ClearFourthBytes(d, repairs);

    // Every frame takes at least its 4-byte count.
    if (d.historyFrameCount < 0 || static_cast<std::size_t>(d.historyFrameCount) > in.Remaining() / 4)
        return FileResult::Failure("project file says it holds " + std::to_string(d.historyFrameCount) +
            " history frames, but only " + std::to_string(in.Remaining()) + " bytes follow the settings");
    d.history.reserve(static_cast<std::size_t>(d.historyFrameCount));
    int loud = 0;
    int offPitch = 0;
    for (int32_t f = 0; f < d.historyFrameCount; ++f) {
        // Built before the count is read, so the offset in a message is that of the frame's count.
        const std::string where =
            "history frame " + std::to_string(f + 1) + " at offset " + std::to_string(in.Offset());
        if (!in.Has(4))
            return FileResult::Failure("project file ends before " + where);
        const int32_t n = in.I32();
        if (n < 0 || n > CProjectDoc::kMaxFrameItems)
            return FileResult::Failure(
                "project file: " + where + " has " + std::to_string(n) + " items; a frame holds 0 to 100");
        // Since n is at most 100, this asks for at most 1300 bytes.
        if (!in.Has(static_cast<std::size_t>(n) * CProjectDoc::kItemBytes))
            return FileResult::Failure("project file ends inside " + where);
        HistoryFrame frame(static_cast<std::size_t>(n));
        for (HistoryItem& item : frame) {
            item.amplitude = in.F32();
            item.frequency = in.F32();
            item.red = in.U8();
            item.green = in.U8();
            item.blue = in.U8();
            in.Skip(2);
            // An amplitude is a level 0..100; anything else did not come from an analysis.
            if (!std::isfinite(item.amplitude) || item.amplitude < 0 || !std::isfinite(item.frequency))
                return FileResult::Failure("project file: " + where + " has an item with amplitude " +
                    std::to_string(item.amplitude) + " and frequency " + std::to_string(item.frequency));
            if (item.amplitude > kMaxAmplitude)
                item.amplitude = kMaxAmplitude, ++loud;
            if (item.frequency < 0 || item.frequency > kMaxFrequency)
                item.frequency = std::clamp(item.frequency, 0.0f, kMaxFrequency), ++offPitch;
        }
        d.history.push_back(std::move(frame));
    }
    if (loud > 0)
        repairs.Add(std::to_string(loud) + " history amplitude(s) above 100 replaced by 100");
    if (offPitch > 0)
        repairs.Add(std::to_string(offPitch) + " history frequency(ies) outside 0.." +
            std::to_string(static_cast<int>(kMaxFrequency)) + " Hz replaced by the nearer end");
    // The view block, when the file has one and it is whole.
    if (in.Remaining() >= kViewBytes && bytes.substr(in.Offset(), 4) == kViewMagic) {
        in.Skip(4);
        if (const int32_t version = in.I32(); version == kViewVersion) {
            d.previewPath = text(CProjectDoc::kPathField, "preview picture path");
            d.editName = text(CProjectDoc::kNameField, "scheme name");
        } else {
            // Skips the 1152 bytes of path and name after the magic and version, so they are not
            // reported as trailing bytes.
            in.Skip(kViewBytes - 8);
            repairs.Add("a view block of version " + std::to_string(version) + " left out");
        }
    }
    // The history is complete: whatever follows it cannot be told apart from damage.
    if (in.Remaining() > 0)
        repairs.Add(std::to_string(in.Remaining()) + " byte(s) after the last history frame left out");
    // The only place `doc` changes; every return before it leaves `doc` as it was.
    doc = std::move(d);
    const std::string note = repairs.Joined();
    // Any repair turns the result into Partial, with all notes in one message.
    return note.empty() ? FileResult::Success() : FileResult::Partial("project file: " + note);
}

// Encodes the whole image in memory first and hands it to SaveFileSafely in one call.
FileResult Write(const CProjectDoc& doc, const std::string& path) { return SaveFileSafely(path, Encode(doc)); }

FileResult Read(CProjectDoc& doc, const std::string& path)
{
    std::string bytes;
    // Files larger than kMaxFileBytes (256 MiB) and load failures are returned as LoadWholeFile
    // reports them.
    if (FileResult r = LoadWholeFile(path, bytes, kMaxFileBytes); !r)
        return r;
    FileResult r = Decode(bytes, doc);
    // Prefixes the path only to results that test false; successes are returned unchanged.
    if (!r)
        r.error = path + ": " + r.error;
    return r;
}

}  // namespace ProjectFile

bool IsSame(const CProjectDoc& a, const CProjectDoc& b)
{
    // Compares the stored historyFrameCount field, not history.size(), so two documents whose
    // frame contents differ can still compare equal.
    return a.mainModeWord == b.mainModeWord && a.mainContrastWord == b.mainContrastWord && a.chordWord == b.chordWord &&
        a.chordColors == b.chordColors && a.musicWord1 == b.musicWord1 && a.musicWord2 == b.musicWord2 &&
        a.musicColors == b.musicColors && a.historyFrameCount == b.historyFrameCount && a.editWord == b.editWord &&
        a.editColors == b.editColors;
}
