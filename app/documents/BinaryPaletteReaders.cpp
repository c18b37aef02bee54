// The binary palette readers: Adobe Swatch Exchange and Photoshop swatches,
// both big-endian.
#include "ByteReader.h"
#include "PaletteColors.h"
#include "PaletteReaders.h"
#include "Utf8.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace PaletteReaders {

namespace {

// Big-endian reads that say whether they fitted.
class BigEndian {
public:
    // Keeps both the reader and the original view, so Take can return a slice of the caller's
    // bytes instead of a copy; those slices live only as long as the caller's buffer.
    explicit BigEndian(std::string_view bytes) : in_(bytes), bytes_(bytes) { }
    std::size_t Offset() const { return in_.Offset(); }
    bool AtEnd() const { return in_.Remaining() == 0; }
    bool Has(std::size_t n) const { return in_.Has(n); }
    // Each read checks for room first; on false it leaves both v and the read position unchanged.
    bool U16(uint16_t& v)
    {
        if (!Has(2))
            return false;
        v = in_.U16Be();
        return true;
    }
    bool U32(uint32_t& v)
    {
        if (!Has(4))
            return false;
        v = in_.U32Be();
        return true;
    }
    bool F32(float& v)
    {
        uint32_t bits = 0;
        if (!U32(bits))
            return false;
        // bit_cast reinterprets the four bytes as an IEEE float rather than converting an integer
        // value.
        v = std::bit_cast<float>(bits);
        return true;
    }
    bool Take(std::size_t n, std::string_view& out)
    {
        if (!Has(n))
            return false;
        out = bytes_.substr(in_.Offset(), n);
        in_.Skip(n);
        return true;
    }
    // `count` UTF-16 units; a trailing zero unit is dropped.
    bool Utf16(std::size_t count, std::string& out)
    {
        // Dividing the remaining length avoids the overflow that multiplying count by 2 could
        // cause. Once the whole span is known to fit, none of the U16 calls below can fail, so
        // their results need no check.
        if (count > in_.Remaining() / 2)
            return false;
        std::u16string units;
        for (std::size_t i = 0; i < count; ++i) {
            uint16_t u = 0;
            U16(u);
            units.push_back(static_cast<char16_t>(u));
        }
        while (!units.empty() && units.back() == 0) units.pop_back();
        out = Utf8FromUtf16(units);
        return true;
    }

private:
    ByteReader in_;
    std::string_view bytes_;
};

// Builds the " at offset N" fragment shared by every error message.
std::string At(std::size_t offset) { return " at offset " + std::to_string(offset); }

constexpr uint16_t kAseGroupStart = 0xC001, kAseGroupEnd = 0xC002, kAseColor = 0x0001;

// Parses one colour block from its own bounded reader, so a bad length can never read into the
// next block. The order is a name length in UTF-16 units, the name, a four-byte model tag and one
// big-endian float per channel. Any bytes left in the body after the channels are ignored, and the
// offset is used only in messages.
FileResult AseColor(std::string_view body, std::size_t offset, Palette& palette, bool inGroup)
{
    BigEndian in(body);
    uint16_t nameLength = 0;
    PaletteColor color;
    std::string_view model;
    if (!in.U16(nameLength) || !in.Utf16(nameLength, color.name) || !in.Take(4, model))
        return FileResult::Failure("swatch" + At(offset) + ": its name runs past its block");
    float v[4] = {};
    // The tags are four bytes padded with a space; RGB and LAB take 3 floats, CMYK takes 4, Gray
    // takes 1, and any other tag gives 0 and is rejected.
    const int count = model == "RGB " ? 3 : model == "CMYK" ? 4 : model == "LAB " ? 3 : model == "Gray" ? 1 : 0;
    if (count == 0)
        return FileResult::Failure("swatch" + At(offset) + ": unknown colour model '" + std::string(model) + "'");
    for (int i = 0; i < count; ++i)
        if (!in.F32(v[i]))
            return FileResult::Failure("swatch" + At(offset) + ": its values run past its block");
    if (model == "RGB ") {
        color.color = PaletteColors::Pack(
            PaletteColors::UnitToByte(v[0]), PaletteColors::UnitToByte(v[1]), PaletteColors::UnitToByte(v[2]));
    } else {
        // Every model except RGB goes through a conversion and is counted. LAB keeps L as a
        // fraction, so 0.5 becomes L 50, while a and b pass through unscaled.
        ++palette.converted;
        if (model == "CMYK")
            color.color = PaletteColors::FromCmyk(v[0], v[1], v[2], v[3]);
        else if (model == "LAB ")
            color.color = PaletteColors::FromLab(double(v[0]) * 100.0, v[1], v[2]);
        else
            color.color = PaletteColors::FromGrey(v[0]);
    }
    // Appending to groups.back() relies on Ase, which sets inGroup only after it has pushed a
    // group.
    if (inGroup)
        palette.groups.back().colors.push_back(std::move(color));
    else
        palette.AddLoose(std::move(color));
    return FileResult::Success();
}

}  // namespace

// Joins a high and low surrogate pair into one code point; any other surrogate becomes U+FFFD. For
// example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
std::string Utf8FromUtf16(const std::u16string& units)
{
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (units[i + 1] - 0xDC00u);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// After the ASEF signature the header holds a version, which is read but never checked, and a
// block count. Each block is a type, a 32-bit length and a body. A group start opens a new group,
// even while another is open, and a group end closes it. The first bad block stops the read, and
// any groups or colours already added stay in the palette.
FileResult Ase(std::string_view bytes, Palette& palette)
{
    BigEndian in(bytes);
    std::string_view signature;
    uint16_t major = 0, minor = 0;
    uint32_t blocks = 0;
    if (!in.Take(4, signature) || signature != "ASEF")
        return FileResult::Failure("not an Adobe swatch file: no ASEF signature at offset 0");
    if (!in.U16(major) || !in.U16(minor) || !in.U32(blocks))
        return FileResult::Failure("swatch file header cut short at offset " + std::to_string(in.Offset()));
    bool inGroup = false;
    // Only the declared number of blocks is read; any bytes after the last one are ignored.
    for (uint32_t k = 0; k < blocks; ++k) {
        const std::size_t offset = in.Offset();
        uint16_t type = 0;
        uint32_t length = 0;
        std::string_view body;
        if (!in.U16(type) || !in.U32(length))
            return FileResult::Failure("swatch file ends" + At(offset) + " before block " + std::to_string(k + 1) +
                " of " + std::to_string(blocks));
        // Slicing the body by its declared length keeps each block's parsing inside that block.
        if (!in.Take(length, body))
            return FileResult::Failure("block " + std::to_string(k + 1) + At(offset) + " claims " +
                std::to_string(length) + " bytes; the file holds fewer");
        if (type == kAseGroupStart) {
            BigEndian name(body);
            uint16_t units = 0;
            PaletteGroup group;
            if (!name.U16(units) || !name.Utf16(units, group.name))
                return FileResult::Failure("group" + At(offset) + ": its name runs past its block");
            palette.groups.push_back(std::move(group));
            inGroup = true;
        } else if (type == kAseGroupEnd) {
            // A group end with no open group is accepted and changes nothing.
            inGroup = false;
        } else if (type == kAseColor) {
            if (FileResult r = AseColor(body, offset, palette, inGroup); !r)
                return r;
        } else {
            return FileResult::Failure("block" + At(offset) + " of unknown type " + std::to_string(type));
        }
    }
    return FileResult::Success();
}

namespace {

constexpr uint16_t kAcoRgb = 0, kAcoHsb = 1, kAcoCmyk = 2, kAcoLab = 7, kAcoGrey = 8;

// Reads the colour space and four 16-bit values, 10 bytes in all. Only RGB returns before the
// conversion count is increased.
FileResult AcoColor(BigEndian& in, Palette& palette, PaletteColor& color)
{
    const std::size_t offset = in.Offset();
    uint16_t space = 0, v[4] = {};
    if (!in.U16(space) || !in.U16(v[0]) || !in.U16(v[1]) || !in.U16(v[2]) || !in.U16(v[3]))
        return FileResult::Failure("swatch" + At(offset) + " is cut short");
    // Maps 0..65535 onto 0..1, so 65535 gives 1.0.
    auto unit = [](uint16_t x) { return x / 65535.0; };
    switch (space) {
    case kAcoRgb:
        color.color = PaletteColors::Pack(PaletteColors::UnitToByte(unit(v[0])), PaletteColors::UnitToByte(unit(v[1])),
            PaletteColors::UnitToByte(unit(v[2])));
        return FileResult::Success();
    // Hue is stored as a fraction of the circle; 32768 is about 0.5, which gives 180 degrees.
    case kAcoHsb: color.color = PaletteColors::FromHsb(unit(v[0]) * 360.0, unit(v[1]), unit(v[2])); break;
    // Photoshop keeps CMYK as the paper left: 65535 is no ink.
    case kAcoCmyk:
        color.color = PaletteColors::FromCmyk(1 - unit(v[0]), 1 - unit(v[1]), 1 - unit(v[2]), 1 - unit(v[3]));
        break;
    case kAcoLab:
        // L is stored in hundredths, while a and b are signed hundredths: 0xFF38 read as int16 is
        // -200, which gives a of -2.0.
        color.color = PaletteColors::FromLab(
            v[0] / 100.0, static_cast<int16_t>(v[1]) / 100.0, static_cast<int16_t>(v[2]) / 100.0);
        break;
    // Grey as ink: 0 is white, 10000 black.
    case kAcoGrey: color.color = PaletteColors::FromGrey(1.0 - v[0] / 10000.0); break;
    default:
        return FileResult::Failure("swatch" + At(offset) + ": colour space " + std::to_string(space) +
            " is not one this program reads (RGB, HSB, CMYK, Lab, grey)");
    }
    // Reached only through a break, so every space except RGB counts as converted.
    ++palette.converted;
    return FileResult::Success();
}

// The layout this program writes: blocks of sixteen swatches, each four
// black ones, the colours of one scheme, black to the end. With names the
// colours are "<scheme> 1" ... and the black ones unnamed; without names a
// block's colours are those before its trailing black (a scheme that ends in
// black loses that end, which no unnamed file can tell from padding).
// Fills `palette` with a group per block and gives true when every block
// fits the layout.
bool ProgramLayout(const std::vector<PaletteColor>& swatches, Palette& palette)
{
    // Each block is 4 leading pads and up to 7 colours; the remaining slots, at least 5, must all
    // be padding.
    constexpr std::size_t kBlock = 16, kLead = 4, kMost = 7;
    if (swatches.empty() || swatches.size() % kBlock != 0)
        return false;
    // A single name anywhere in the file makes every block use the named reading.
    bool anyName = false;
    for (const PaletteColor& c : swatches) anyName = anyName || !c.name.empty();
    std::vector<PaletteGroup> groups;
    const std::size_t blocks = swatches.size() / kBlock;
    for (std::size_t b = 0; b < blocks; ++b) {
        const PaletteColor* block = &swatches[b * kBlock];
        // A padding slot is black with no name; a named black swatch is not padding.
        const auto padding = [&](std::size_t i) { return block[i].color == 0 && block[i].name.empty(); };
        for (std::size_t i = 0; i < kLead; ++i)
            if (!padding(i))
                return false;
        std::size_t count = 0;
        PaletteGroup group;
        // When the first colour slot has no name, count stays 0, and the block is skipped as long
        // as the rest of it is padding.
        if (anyName) {
            if (!block[kLead].name.empty()) {
                const std::string& firstName = block[kLead].name;
                if (!firstName.ends_with(" 1"))
                    return false;
                group.name = firstName.substr(0, firstName.size() - 2);
                // For example, "Warm 1", "Warm 2", "Warm 3" and then padding give a group "Warm"
                // with count 3. A fourth slot named anything else ends the count and then fails
                // the padding check below.
                while (count < kMost && block[kLead + count].name == group.name + " " + std::to_string(count + 1))
                    ++count;
            }
        } else {
            // The count runs to the last non-black slot: if slots 0 and 2 hold colours, count is 3
            // and the black in slot 1 is kept. An all-black block counts as a single black colour.
            for (std::size_t i = kLead; i < kLead + kMost; ++i)
                if (block[i].color != 0)
                    count = i - kLead + 1;
            count = count == 0 ? 1 : count;
            // With two or more blocks the groups are numbered from the palette name, for example
            // "<name> 2".
            group.name = palette.name + (blocks > 1 ? " " + std::to_string(b + 1) : "");
        }
        for (std::size_t i = kLead + count; i < kBlock; ++i)
            if (!padding(i))
                return false;
        if (count == 0)
            continue;  // an empty scheme leaves nothing to read back
        for (std::size_t i = 0; i < count; ++i) group.colors.push_back(block[kLead + i]);
        groups.push_back(std::move(group));
    }
    // Groups are gathered locally and copied only on success, so a layout that fails leaves the
    // palette unchanged.
    if (groups.empty())
        return false;
    for (PaletteGroup& g : groups) palette.groups.push_back(std::move(g));
    return true;
}

}  // namespace

// Reads at most two sections. A version 1 section holds unnamed swatches; a version 2 section adds
// to each swatch a 32-bit unit count and a UTF-16 name. A file that starts with version 2 fills
// only the named list.
FileResult Aco(std::string_view bytes, Palette& palette)
{
    BigEndian in(bytes);
    std::vector<PaletteColor> first, named;
    int converted[2] = {};  // per section
    bool haveNamed = false;
    // Stops at the end of the data or after two sections; anything past the second section is
    // ignored.
    for (int section = 0; section < 2 && !in.AtEnd(); ++section) {
        const std::size_t offset = in.Offset();
        uint16_t version = 0, count = 0;
        if (!in.U16(version) || !in.U16(count))
            return FileResult::Failure("swatch section header cut short" + At(offset));
        if (version != 1 && version != 2)
            return FileResult::Failure(
                "swatch section" + At(offset) + " has version " + std::to_string(version) + "; 1 or 2 expected");
        if (version == 1 && section == 1)
            return FileResult::Failure("a second version 1 section" + At(offset));
        std::vector<PaletteColor>& target = version == 2 ? named : first;
        const int convertedBefore = palette.converted;
        for (uint16_t i = 0; i < count; ++i) {
            PaletteColor color;
            if (FileResult r = AcoColor(in, palette, color); !r)
                return r;
            if (version == 2) {
                const std::size_t at = in.Offset();
                uint32_t units = 0;
                if (!in.U32(units) || !in.Utf16(units, color.name))
                    return FileResult::Failure(
                        "the name of swatch " + std::to_string(i + 1) + At(at) + " runs past the end of the file");
            }
            target.push_back(std::move(color));
        }
        converted[version - 1] = palette.converted - convertedBefore;
        palette.converted = convertedBefore;
        haveNamed = haveNamed || version == 2;
    }
    // The named section repeats the first one and is the fuller of the two,
    // but only when it holds as many swatches.
    std::vector<PaletteColor>* chosen = &first;
    // The named list is used when it is the only one, as in a file with only version 2, or when
    // the counts match. Otherwise the first list is used and the mismatch is noted.
    if (haveNamed && (first.empty() || named.size() == first.size()))
        chosen = &named;
    else if (haveNamed)
        palette.note = "the named section holds " + std::to_string(named.size()) + " swatches and the first " +
            std::to_string(first.size()) + "; the first was read, without names";
    palette.converted += converted[chosen == &named ? 1 : 0];
    // Colours that don't fit the program's block layout are added as loose colours in file order.
    if (!ProgramLayout(*chosen, palette))
        for (PaletteColor& c : *chosen) palette.AddLoose(std::move(c));
    return FileResult::Success();
}

}  // namespace PaletteReaders
