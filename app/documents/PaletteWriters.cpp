/*
 * Writes the favourite schemes in other graphics programs' palette formats, returning each file's
 * exact bytes. Binary formats go through ByteWriter, and text formats are built with Line and
 * Append so every line ends in CR LF. Each writer gives every scheme a fixed number of slots and
 * fills the unused ones with black, or with dividers in Illustrator, so that schemes line up in
 * the target program's grid. The helper functions for the Cpl name and the Illustrator numbers and
 * date are public so they can be tested on their own.
 */
#include "PaletteWriters.h"
#include "TextAppend.h"

#include "ByteWriter.h"
#include "Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>

#include "WriterHelpers.h"

namespace PaletteWriters {

namespace {

using writerhelpers::Blue;
using writerhelpers::ColorCount;
using writerhelpers::Green;
using writerhelpers::Red;

// Text lines end with CR LF.
void Line(std::string& out, std::string_view text = {})
{
    out.append(text);
    out.append("\r\n");
}

// Splits only at '/'.
std::string FileName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Text inside a PostScript string: its parentheses and backslashes escaped,
// so the string ends where the writer ends it.
std::string PostScriptText(std::string_view text)
{
    std::string out;
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::string Aco(const Schemes& schemes)
{
    ByteWriter out;
    // Version 1, then the same swatches again as version 2 with names:
    // "<scheme> <n>" for a colour, nothing for the black padding, so that the
    // file reads back as the schemes it was written from.
    for (uint16_t version : {1, 2}) {
        out.U16Be(version);
        // Each scheme has 16 slots: slots 0 to 3 are black, the colours start at slot 4 and the
        // rest are black.
        out.U16Be(static_cast<uint16_t>(16 * schemes.size()));
        for (const FavoriteScheme& s : schemes) {
            const int count = ColorCount(s);
            for (int i = 0; i < 16; ++i) {
                const bool colour = i >= 4 && i < count + 4;
                const uint32_t c = colour ? s.colors[i - 4] : 0;
                // Each entry is a colour space word of 0 (RGB), three 16-bit channels and a zero
                // fourth word.
                out.U16Be(0);
                // Multiplying by 257 stretches 0 to 255 across 0 to 65535, so 255 gives 65535.
                out.U16Be(static_cast<uint16_t>(Red(c) * 257));
                out.U16Be(static_cast<uint16_t>(Green(c) * 257));
                out.U16Be(static_cast<uint16_t>(Blue(c) * 257));
                out.U16Be(0);
                if (version == 2) {
                    // The number is the slot minus 3, so the colour in slot 4 of a scheme named
                    // "Warm" is called "Warm 1".
                    std::u16string name =
                        colour ? Utf16FromUtf8(s.name + " " + std::to_string(i - 3)) : std::u16string();
                    // Names are cut to 0xFFFE units so that the length, which counts the
                    // terminator, still fits in 16 bits.
                    if (name.size() > 0xFFFE)
                        name.resize(0xFFFE);
                    out.U16Be(0);  // the length is 32-bit, in units, with the terminator
                    out.U16Be(static_cast<uint16_t>(name.size() + 1));
                    for (char16_t unit : name) out.U16Be(unit);
                    out.U16Be(0);
                }
            }
        }
    }
    return std::move(out.Data());
}

std::string PspPalette(const Schemes& schemes)
{
    constexpr std::size_t kLinesPerScheme = 13;
    constexpr std::size_t kMinLines = 256;
    // Five schemes use 65 colour lines and 191 black lines, giving 256 in all. Thirty schemes use
    // 390 lines and need no padding.
    const std::size_t lines = std::max(kMinLines, kLinesPerScheme * schemes.size());
    std::string out;
    Line(out, "JASC-PAL");
    Line(out, "0100");
    Line(out, std::to_string(lines));
    for (const FavoriteScheme& s : schemes) {
        const int count = ColorCount(s);
        for (std::size_t i = 0; i < kLinesPerScheme; ++i) {
            const uint32_t c = static_cast<int>(i) < count ? s.colors[i] : 0;
            Append(out, "%d %d %d\r\n", Red(c), Green(c), Blue(c));
        }
    }
    for (std::size_t i = kLinesPerScheme * schemes.size(); i < lines; ++i) Line(out, "0 0 0");
    return out;
}

std::string PainterTxt(const Schemes& schemes)
{
    int total = 0;
    for (const FavoriteScheme& s : schemes) total += ColorCount(s);
    std::string out;
    Line(out, "ROWS 1");
    // The single row is as wide as the total number of colours in all schemes.
    Append(out, "COLS %d\r\n", total);
    Line(out, "WIDTH 32");
    Line(out, "HEIGHT 32");
    Line(out, "TEXTHEIGHT 0");
    Line(out, "SPACING 1");
    for (const FavoriteScheme& s : schemes)
        for (int i = 0; i < ColorCount(s); ++i)
            Append(out, "R: %3d, G: %3d, B: %3d\r\n", Red(s.colors[i]), Green(s.colors[i]), Blue(s.colors[i]));
    return out;
}

std::string CplPaletteName(const std::string& path)
{
    const std::string file = FileName(path);
    // The stem ends at the file name's first dot.
    const std::string stem = file.substr(0, file.find('.'));
    static constexpr std::string_view kSuffix = " of Tintonia";
    // The 12-byte suffix leaves the stem at most 243 bytes, so the whole name fits the one-byte
    // length that Cpl writes before it.
    return FitToBytes(stem, 255 - kSuffix.size()) + std::string(kSuffix);
}

std::string Cpl(const Schemes& schemes, const std::string& path)
{
    const std::string name = CplPaletteName(path);
    ByteWriter out;
    out.U8(0xDC);
    out.U8(0xDC);
    // A one-byte length comes first, then the name bytes with no terminator.
    out.U8(static_cast<uint8_t>(name.size()));
    out.Bytes(name);
    for (uint8_t b : {0xFA, 0x01, 0x05, 0x00, 0x05, 0x05, 0x00, 0x00, 0x00, 0x00}) out.U8(b);
    for (const FavoriteScheme& s : schemes) {
        const int count = ColorCount(s);
        // Each scheme has ten entries: two black, then the colours, then black padding.
        for (int k = 0; k < 10; ++k) {
            const uint32_t c = (k >= 2 && k < count + 2) ? s.colors[k - 2] : 0;
            // The channels are written in blue, green, red order, followed by a zero byte.
            out.U8(static_cast<uint8_t>(Blue(c)));
            out.U8(static_cast<uint8_t>(Green(c)));
            out.U8(static_cast<uint8_t>(Red(c)));
            out.U8(0);
            for (uint8_t b : {0x00, 0x05, 0x00, 0x05, 0x05, 0x00, 0x00, 0x00, 0x00}) out.U8(b);
        }
    }
    for (int i = 0; i < 3; ++i) out.U8(0);
    return std::move(out.Data());
}

std::string IllustratorFraction(int channel)
{
    // The float constant is close to 1/255. A channel of 128 prints as "0.501961"; 255 prints as
    // "1.000000" and 0 as "0.000000", which the trimming below turns into "1" and "0".
    const float fraction = static_cast<float>(channel) * 0.003921569f;
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(fraction), std::chars_format::fixed, 6).ptr;
    std::string text(buffer, end);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string IllustratorDate(const std::tm& now)
{
    // Hour 0 shows as 12 AM and hour 13 as 1 PM; minutes always have two digits.
    const int hour12 = now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12;
    std::string out;
    Append(out, "%d/%d/%d %d:%02d %s", now.tm_mon + 1, now.tm_mday, now.tm_year + 1900, hour12, now.tm_min,
        now.tm_hour < 12 ? "AM" : "PM");
    return out;
}

namespace {

void AiPalette(std::string& out, const Schemes& schemes)
{
    // Each scheme takes 12 swatches. A scheme of 5 colours is followed by 7 divider swatches,
    // whose numbers run on through the whole file.
    constexpr int kSlotsPerScheme = 12;
    Line(out, "%AI5_BeginPalette");
    Line(out, "0 0 Pb");
    Line(out, "0 0 0 1 ([Registration]) 0 Xs");
    Line(out, "([Registration]) Pc");
    int divider = 0;
    for (std::size_t k = 0; k < schemes.size(); ++k) {
        const FavoriteScheme& s = schemes[k];
        const int count = ColorCount(s);
        for (int i = 0; i < count; ++i) {
            const int r = Red(s.colors[i]), g = Green(s.colors[i]), b = Blue(s.colors[i]);
            Line(out, IllustratorFraction(r) + " " + IllustratorFraction(g) + " " + IllustratorFraction(b) + " Xa");
            // The swatch name is the hex code and then the decimal channels, for example "996633
            // 153, 102, 51".
            Append(out, "(%02X%02X%02X %d, %d, %d) Pc\r\n", r, g, b, r, g, b);
        }
        // The last scheme gets no dividers after it.
        if (k + 1 == schemes.size())
            break;
        for (int i = count; i < kSlotsPerScheme; ++i) {
            Line(out, "0 0 0 Xa");
            Append(out, "(Divider %d) Pc\r\n", ++divider);
        }
    }
    Line(out, "PB");
    Line(out, "%AI5_EndPalette");
}

}  // namespace

std::string Illustrator(const Schemes& schemes, const std::string& path, const std::tm& now)
{
    std::string out;
    Line(out, "%!PS-Adobe-3.0");
    Line(out, "%%Creator: Adobe Illustrator(R) 8.0");
    Line(out, "%%AI8_CreatorVersion: 10.0");
    Line(out, "%%For: (TNA) (Tintonia Works Co.,Ltd.)");
    // The title is the file name on one line, with PostScript escapes so that it cannot close the
    // parenthesised string early.
    Line(out, "%%Title: (" + PostScriptText(writerhelpers::OneLine(FileName(path))) + ")");
    Line(out, "%%CreationDate: " + IllustratorDate(now));
    Line(out, "%%BoundingBox: 0 0 0 0");
    Line(out, "%%HiResBoundingBox: 0 0 0 0");
    Line(out, "%%DocumentProcessColors: ");
    Line(out, "%%DocumentSuppliedResources: ");
    Line(out, "%AI5_FileFormat 4.0");
    Line(out, "%AI3_ColorUsage: Color");
    Line(out, "%AI7_ImageSettings: 0");
    Line(out, "%%RGBProcessColor: 0 0 0 ([Registration])");
    Line(out, "%%AI6_ColorSeparationSet: 1 1 (AI6 Default Color Separation Set)");
    Line(out,
        "%%+ Options: 1 16 0 1 0 1 0 0 0 0 1 1 1 8.504 0 0 0 0 0 0 0 0 -1 -1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 0 1 2 3 4");
    Line(out, "%%+ PPD: 1 21 0 0 60 45 2 2 1 0 0 1 0 0 0 0 0 0 0 0 3 3 ()");
    Line(out, "%AI3_TemplateBox: 298.5 420.3896 298.5 420.3896");
    Line(out, "%AI3_TileBox: 0 0 592 840");
    Line(out, "%AI3_DocumentPreview: None");
    Line(out, "%AI5_ArtSize: 595.4457 841.8898");
    Line(out, "%AI5_RulerUnits: 1");
    Line(out, "%AI5_ArtFlags: 0 0 0 1 0 0 1 0 0");
    Line(out, "%AI5_TargetResolution: 800");
    Line(out, "%AI5_NumLayers: 1");
    Line(out, "%AI8_OpenToView: -270.605 880.4629 1.19 1578 1042 26 0 1 11 83 0 0");
    Line(out, "%AI5_OpenViewLayers: 7");
    Line(out, "%%PageOrigin:0 0");
    Line(out, "%%AI3_PaperRect:0 842 595 0");
    Line(out, "%%AI3_Margin:0 0 0 0");
    Line(out, "%AI7_GridSettings: 72 8 72 8 1 0 0.8 0.8 0.8 0.9 0.9 0.9");
    Line(out, "%AI9_Flatten: 1");
    Line(out, "%%EndComments");
    Line(out, "%%BeginProlog");
    Line(out, "%%EndProlog");
    Line(out, "%%BeginSetup");
    // The swatches sit between %%BeginSetup and %%EndSetup; every other line of the document is
    // fixed apart from the title and the creation date.
    AiPalette(out, schemes);
    Line(out, "%%EndSetup");
    Line(out, "%%Trailer");
    Line(out, "%%EOF");
    return out;
}

}  // namespace PaletteWriters
