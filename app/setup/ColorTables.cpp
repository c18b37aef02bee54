/*
 * Reads colour tables from one data file: a header of 32-bit little-endian counts, one per block,
 * then the blocks back to back as 3-byte little-endian colours. ParseColorSystemBlock checks every
 * count against its block's limit and the file size before copying out one block. ColorTables
 * loads and parses the whole file on each ReadBlock, keeps the last reference block in block_ and
 * the last problem in lastError_. It uses the ColorSystem's ColorResemble to name or snap colours,
 * and its converters to simulate web-safe or high-colour output.
 */
#include "ColorTables.h"

#include "ByteOrder.h"
#include "ColorSystem.h"
#include "SafeFile.h"

// Generated from the text lists in names/: one array of names per system.
extern const char* const* const kReferenceNames[kReferenceSystemCount];

namespace {

// One 32-bit count per block.
constexpr size_t kHeaderSize = 4 * kColorSystemBlockCount;

// List items map to systems by position. Item 0 means no reference system, and the list order
// (Pantone, NCS, DIC, COS, Toyo) differs from the system order of kSystemTitles.
const char* const kSystemTitles[kReferenceSystemCount] = {"Pantone", "NCS", "Toyo", "DIC", "COS"};
const char* const kListItems[kColorSystemListSize] = {"System", "Pantone", "NCS", "DIC", "COS", "Toyo"};
const int kListSystems[kColorSystemListSize] = {kNoReferenceSystem, kPantone, kNcs, kDic, kCos, kToyo};

// Reference-system blocks come first and are capped at their name table's size, so any index into
// them has a name. Later blocks are capped at kMaxPaletteEntries.
int MaxEntries(int blockIndex)
{
    return blockIndex < kReferenceSystemCount ? kNameTableSize[blockIndex] : kMaxPaletteEntries;
}

}  // namespace

// An out-of-range system or index gives an empty string, not null.
const char* ReferenceColorName(int system, int k)
{
    if (system < 0 || system >= kReferenceSystemCount || k < 0 || k >= kNameTableSize[system])
        return "";
    return kReferenceNames[system][k];
}

int ReferenceNameCount(int system)
{
    return system >= 0 && system < kReferenceSystemCount ? kNameTableSize[system] : 0;
}

const char* ReferenceSystemTitle(int system)
{
    return system >= 0 && system < kReferenceSystemCount ? kSystemTitles[system] : "";
}

const char* ColorSystemListItem(int item) { return item >= 0 && item < kColorSystemListSize ? kListItems[item] : ""; }

int SystemOfListItem(int item)
{
    return item >= 0 && item < kColorSystemListSize ? kListSystems[item] : kNoReferenceSystem;
}

FileResult ParseColorSystemBlock(const uint8_t* data, size_t size, int blockIndex, std::vector<uint32_t>& out)
{
    if (blockIndex < 0 || blockIndex >= kColorSystemBlockCount)
        return FileResult::Failure("no block " + std::to_string(blockIndex));
    if (size < kHeaderSize)
        return FileResult::Failure("file of " + std::to_string(size) + " bytes is shorter than its 28-byte header");
    size_t offset = kHeaderSize;
    size_t wantedOffset = 0;
    int wantedCount = 0;
    // Every count is checked, not only the wanted block's, because a block's offset is the sum of
    // the block sizes before it. Counts 2, 0, 5 put block 2 at header + 6 bytes. offset ends as
    // the total size the counts need.
    for (int b = 0; b < kColorSystemBlockCount; ++b) {
        const int32_t count = static_cast<int32_t>(bytes::Le32(data + 4 * b));
        if (count < 0 || count > MaxEntries(b))
            return FileResult::Failure("block " + std::to_string(b) + " claims " + std::to_string(count) +
                " entries (0.." + std::to_string(MaxEntries(b)) + " allowed)");
        if (b == blockIndex) {
            wantedOffset = offset;
            wantedCount = count;
        }
        offset += 3 * static_cast<size_t>(count);
    }
    // Checking the total before copying keeps the copy loop from reading past size.
    if (offset > size)
        return FileResult::Failure("file of " + std::to_string(size) + " bytes is shorter than the " +
            std::to_string(offset) + " bytes its counts need");
    out.resize(static_cast<size_t>(wantedCount));
    const uint8_t* p = data + wantedOffset;
    for (auto& color : out) {
        color = bytes::Le24(p);
        p += 3;
    }
    // Bytes after the last block give Partial, with out already filled.
    if (offset < size)
        return FileResult::Partial(
            std::to_string(size - offset) + " bytes after the last block at offset " + std::to_string(offset));
    return FileResult::Success();
}

ColorTables::ColorTables(const ColorSystem& colors, std::string path) : colorSystem_(colors), dataPath_(std::move(path))
{
}

// Parsing block 0 checks the whole file, because every count and the total size are checked for
// any block.
FileResult ColorTables::CheckFile() const
{
    std::string bytes;
    if (FileResult r = LoadWholeFile(dataPath_, bytes, kMostColorTableBytes); !r)
        return r;
    std::vector<uint32_t> first;
    const FileResult parsed = ParseColorSystemBlock(bytes::AsBytes(bytes.data()), bytes.size(), 0, first);
    return parsed ? parsed : FileResult::Failure(dataPath_ + ": " + parsed.error);
}

bool ColorTables::ReadBlock(int blockIndex, std::vector<uint32_t>& out)
{
    // out is empty on every failure path. A valid but empty block also returns false, with its own
    // message.
    out.clear();
    std::string bytes;
    if (FileResult r = LoadWholeFile(dataPath_, bytes, kMostColorTableBytes); !r) {
        lastError_ = r.error;
        return false;
    }
    if (const FileResult parsed = ParseColorSystemBlock(bytes::AsBytes(bytes.data()), bytes.size(), blockIndex, out);
        !parsed) {
        lastError_ = dataPath_ + ": " + parsed.error;
        out.clear();
        return false;
    }
    if (out.empty())
        lastError_ = dataPath_ + ": block " + std::to_string(blockIndex) + " holds no colours";
    return !out.empty();
}

int ColorTables::ReadSystemBlock(int system)
{
    if (system < 0 || system >= kReferenceSystemCount) {
        block_.clear();
        lastError_ = "no colour-reference system " + std::to_string(system);
        return 0;
    }
    // A failed read leaves block_ empty, so the returned size of 0 reports the failure.
    ReadBlock(system, block_);
    return static_cast<int>(block_.size());
}

std::vector<uint32_t> ColorTables::ReadPaletteBlock(int mode)
{
    std::vector<uint32_t> palette;
    // Palette A reads block 6 and palette B block 5; any other mode only sets lastError_ and
    // returns an empty palette.
    if (mode == kSimulatePaletteA)
        ReadBlock(6, palette);
    else if (mode == kSimulatePaletteB)
        ReadBlock(5, palette);
    else
        lastError_ = "simulation mode " + std::to_string(mode) + " has no palette";
    return palette;
}

ReferenceMatch ColorTables::Nearest(int system, uint32_t color)
{
    ReferenceMatch match;
    match.color = color;
    // With no table colours, the match keeps the input colour and the other defaults of
    // ReferenceMatch.
    if (ReadSystemBlock(system) == 0)
        return match;
    // The index ColorResemble returns picks both the table colour and its name.
    match.index = colorSystem_.ColorResemble(color, block_.data(), static_cast<int>(block_.size()));
    match.color = block_[static_cast<size_t>(match.index)];
    match.name = ReferenceColorName(system, match.index);
    return match;
}

// Each of the first count colours is replaced in place by its nearest colour in the system's
// table; if the table can't be read they stay unchanged.
void ColorTables::ConvertScheme(int system, uint32_t* colors, int count)
{
    if (count <= 0 || ReadSystemBlock(system) == 0)
        return;
    for (int i = 0; i < count; ++i)
        colors[i] = block_[static_cast<size_t>(
            colorSystem_.ColorResemble(colors[i], block_.data(), static_cast<int>(block_.size())))];
}

void ColorTables::SimulateScheme(int mode, uint32_t* colors, int count)
{
    // Modes outside kSimulateWebSafe..kSimulateNone - 1 leave the colours unchanged, as do palette
    // modes whose block can't be read. The palette is read once for all colours.
    if (count <= 0 || mode < kSimulateWebSafe || mode >= kSimulateNone)
        return;
    std::vector<uint32_t> palette;
    if (mode == kSimulatePaletteA || mode == kSimulatePaletteB) {
        palette = ReadPaletteBlock(mode);
        if (palette.empty())
            return;
    }
    for (int i = 0; i < count; ++i) colors[i] = SimulateColor(mode, colors[i], palette);
}

// Web-safe and high-colour modes convert through ColorSystem. Palette modes pick the nearest
// palette entry; an empty palette or any other mode returns the colour unchanged.
uint32_t ColorTables::SimulateColor(int mode, uint32_t color, const std::vector<uint32_t>& palette) const
{
    switch (mode) {
    case kSimulateWebSafe: return colorSystem_.To216WebColor(color);
    case kSimulateHighColor: return colorSystem_.ToH16BitWebColor(color);
    case kSimulatePaletteA:
    case kSimulatePaletteB:
        if (palette.empty())
            return color;
        return palette[static_cast<size_t>(
            colorSystem_.ColorResemble(color, palette.data(), static_cast<int>(palette.size())))];
    default: return color;
    }
}
