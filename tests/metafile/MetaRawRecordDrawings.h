#pragma once
// Drawings made of records the writers do not make (32-bit polylines and
// Béziers, PolyDraw, arcs, region and path clipping, block transfers,
// palette and bit-field bitmaps, 8-bit text with advances; on the WMF side
// excluded clips, arcs and chords, object slots without an EMF object, DIB
// blits and pattern blits), so the references cover every record the player
// and the converters read. Records are written raw; header only.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "MetaBytes.h"
#include "MetaConvert.h"
#include "MetaRecordTables.h"
#include "MetaReferenceDrawings.h"
#include "MetaWriter.h"

namespace fixtures {

inline meta::Bytes Words32(std::initializer_list<int64_t> values)
{
    meta::Bytes b;
    for (int64_t v : values) meta::Append32(b, uint32_t(v));
    return b;
}

inline void Append(meta::Bytes& to, const meta::Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

// A bitmap info header of 40 bytes followed by `extra` (masks or colour table).
inline meta::Bytes DibInfo(int width, int height, int bpp, uint32_t compression, uint32_t colours)
{
    return Words32({40, width, height, int64_t(bpp) << 16 | 1, compression, 0, 3780, 3780, colours, 0});
}

// An EMF picture block (StretchDIBits, SetDIBitsToDevice, BitBlt, StretchBlt):
// `fixed` parameters up to the four bitmap fields at `fieldsAt`, then the rest
// of the fixed part, then the info part and the bits.
inline meta::Bytes WithDib(meta::Bytes fixed, size_t fieldsAt, const meta::Bytes& info, const meta::Bytes& bits)
{
    const size_t start = fixed.size() + 8;
    meta::Put32(fixed.data() + fieldsAt - 8, uint32_t(start));
    meta::Put32(fixed.data() + fieldsAt - 4, uint32_t(info.size()));
    meta::Put32(fixed.data() + fieldsAt, uint32_t(start + info.size()));
    meta::Put32(fixed.data() + fieldsAt + 4, uint32_t(bits.size()));
    Append(fixed, info);
    Append(fixed, bits);
    return fixed;
}

inline meta::Bytes EveryOtherEmfRecord()
{
    using meta::Rgb;
    namespace emr = meta::emr;
    meta::EmfWriter w(320, 240);
    const int bg = w.CreateBrush(Rgb(245, 240, 230));
    w.SelectStock(meta::stock::NullPen);
    w.Select(bg);
    w.Rectangle(0, 0, 321, 241);
    const int pen = w.CreatePen(Rgb(10, 10, 120), 3);
    w.Select(pen);
    w.Raw(emr::SetBkColor, Words32({int64_t(Rgb(200, 230, 255))}));
    w.Raw(emr::Polyline, Words32({0, 0, 0, 0, 3, 10, 10, 60, 30, 10, 50}));
    w.Raw(emr::PolyBezier, Words32({0, 0, 0, 0, 4, 70, 10, 90, 60, 120, -10, 140, 40}));
    w.MoveTo(150, 10);
    meta::Bytes to16 = Words32({0, 0, 0, 0, 3});
    for (int v : {170, 40, 190, 10, 200, 30}) meta::Append16(to16, uint32_t(v));
    w.Raw(emr::PolyBezierTo16, to16);
    meta::Bytes line16 = Words32({0, 0, 0, 0, 2});
    for (int v : {220, 40, 240, 10}) meta::Append16(line16, uint32_t(v));
    w.Raw(emr::PolylineTo16, line16);
    meta::Bytes lines16 = Words32({0, 0, 0, 0, 2, 5, 2, 3});
    for (int v : {250, 10, 270, 40, 290, 10, 250, 50, 300, 50}) meta::Append16(lines16, uint32_t(v));
    w.Raw(emr::PolyPolyline16, lines16);
    const int hatch = w.CreateBrush(Rgb(30, 140, 60), 2, 3);
    w.Select(hatch);
    w.Raw(
        emr::PolyPolygon, Words32({0, 0, 0, 0, 2, 7, 4, 3, 10, 70, 80, 70, 80, 120, 10, 120, 20, 80, 60, 80, 40, 110}));
    // A poly-polygon whose figure counts claim more points than it holds: drawn by nobody.
    w.Raw(emr::PolyPolygon, Words32({0, 0, 0, 0, 2, 3, 3, 3, 10, 130, 80, 130, 40, 180}));
    meta::Bytes draw = Words32({0, 0, 0, 0, 6});
    for (int v : {90, 70, 120, 70, 130, 110, 150, 70, 160, 120, 100, 120}) meta::Append16(draw, uint32_t(v));
    for (int t : {6, 2, 4, 4, 4, 3}) draw.push_back(uint8_t(t));
    while (draw.size() % 4) draw.push_back(0);
    w.Raw(emr::PolyDraw16, draw);
    w.Raw(57, Words32({2}));  // clockwise arcs
    w.Raw(emr::Arc, Words32({170, 70, 230, 120, 230, 95, 170, 95}));
    w.Raw(57, Words32({1}));
    w.Raw(emr::Chord, Words32({240, 70, 310, 120, 310, 95, 240, 80}));
    w.Raw(emr::Pie, Words32({170, 125, 230, 175, 230, 150, 200, 125}));
    w.MoveTo(250, 150);
    meta::Bytes angle = Words32({270, 150, 20});
    meta::AppendFloat(angle, 30);
    meta::AppendFloat(angle, 200);
    w.Raw(emr::AngleArc, angle);
    w.Raw(emr::ArcTo, Words32({280, 125, 310, 175, 310, 150, 295, 175}));
    w.SaveDc();
    w.Raw(emr::ExcludeClipRect, Words32({20, 140, 60, 170}));
    meta::Bytes modify;
    for (float f : {0.9f, 0.2f, -0.2f, 0.9f, 5.0f, 0.0f}) meta::AppendFloat(modify, f);
    meta::Append32(modify, 2);
    w.Raw(emr::ModifyWorldTransform, modify);
    w.Rectangle(10, 130, 80, 180);
    w.RestoreDc();
    w.SaveDc();
    // Region: 32-byte header (size 32, type 1, count 2, bytes 32, bounds) then two rectangles.
    w.Raw(emr::ExtSelectClipRgn,
        Words32({64, 1, 32, 1, 2, 32, 90, 130, 160, 180, 90, 130, 120, 150, 130, 160, 160, 180}));
    w.Rectangle(85, 125, 165, 185);
    w.RestoreDc();
    w.SaveDc();
    w.BeginPath();
    w.Ellipse(180, 180, 240, 235);
    w.EndPath();
    w.Raw(emr::SelectClipPath, Words32({5}));
    w.Raw(93, Words32({9, 0, 0, 0, 0, 0}));  // a DIB pattern brush, drawn as grey
    w.Select(9);
    w.Rectangle(170, 170, 250, 240);
    w.RestoreDc();
    w.Select(bg);
    // Block transfers without a source: brush, black and white fills.
    w.Raw(76, Words32({0, 0, 0, 0, 260, 180, 20, 20, 0x00F00021, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    w.Raw(76, Words32({0, 0, 0, 0, 285, 180, 10, 20, 0x00000042, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    w.Raw(76, Words32({0, 0, 0, 0, 300, 180, 10, 20, 0x00FF0062, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // An 8-bit palette bitmap (4 entries) by BitBlt, a 16-bit bit-field one by StretchBlt.
    meta::Bytes pal = DibInfo(4, 2, 8, 0, 4);
    Append(pal, Words32({0x0000FF, 0x00FF00, 0xFF0000, 0x808080}));
    meta::Bytes palBits;
    for (int v : {0, 1, 2, 3, 3, 2, 1, 0}) palBits.push_back(uint8_t(v));
    w.Raw(76,
        WithDib(Words32({0, 0, 0, 0, 10, 190, 4, 2, 0x00CC0020, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 84, pal,
            palBits));
    meta::Bytes fields = DibInfo(2, 2, 16, 3, 0);
    Append(fields, Words32({0xF800, 0x07E0, 0x001F}));
    meta::Bytes fieldBits;
    for (int v : {0xF800, 0x07E0, 0x001F, 0xFFFF}) meta::Append16(fieldBits, uint32_t(v));
    w.Raw(77,
        WithDib(Words32({0, 0, 0, 0, 20, 190, 40, 40, 0x00CC0020, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2}), 84,
            fields, fieldBits));
    // SetDIBitsToDevice of a 24-bit top-down bitmap.
    meta::Bytes rgb = DibInfo(2, -2, 24, 0, 0);
    meta::Bytes rgbBits;
    for (int v : {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}) rgbBits.push_back(uint8_t(v));
    w.Raw(80, WithDib(Words32({0, 0, 0, 0, 70, 200, 0, 0, 2, 2, 0, 0, 0, 0, 0, 0, 0, 2}), 48, rgb, rgbBits));
    // 8-bit text with an opaque rectangle and advances.
    const int font = w.CreateFont("Liberation Sans", 14);
    w.Select(font);
    meta::Bytes text = Words32({0, 0, 0, 0, 1, 0, 0, 120, 200, 3, 76, 2, 118, 198, 170, 216, 80});
    for (char c : {'x', 'y', 'z', '\0'}) text.push_back(uint8_t(c));
    Append(text, Words32({12, 12, 12}));
    w.Raw(emr::ExtTextOutA, text);
    return w.Finish();
}

// Appends raw records (function and parameter words) before a WMF's end
// record; `objects` is the object table's size the records need.
inline meta::Bytes WithWmfRecords(
    meta::Bytes file, uint16_t objects, const std::vector<std::pair<uint16_t, std::vector<int>>>& records)
{
    const size_t header = 22;
    meta::Bytes body;
    uint32_t most = meta::Get32(file.data() + header + 12);
    for (const auto& [function, words] : records) {
        meta::Append32(body, uint32_t(3 + words.size()));
        meta::Append16(body, function);
        for (int v : words) meta::Append16(body, uint32_t(v));
        most = std::max<uint32_t>(most, uint32_t(3 + words.size()));
    }
    file.insert(file.end() - 6, body.begin(), body.end());
    meta::Put32(file.data() + header + 6, uint32_t((file.size() - header) / 2));
    meta::Put32(file.data() + header + 12, most);
    meta::Put16(file.data() + header + 10, objects);
    return file;
}

inline meta::Bytes EveryOtherWmfRecord()
{
    using meta::Rgb;
    meta::WmfWriter w(300, 200);
    w.Background(Rgb(250, 250, 250));
    const int brush = w.CreateBrush(Rgb(200, 80, 20));
    const int pen = w.CreatePen(Rgb(20, 20, 20), 2);
    w.Select(brush);
    w.Select(pen);
    std::vector<int> dib{40, 0, 2, 0, 2, 0, 1, 24, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int v : {0x0000, 0xFFFF, 0x00FF, 0, 0x00FF, 0xFF00, 0xFFFF, 0}) dib.push_back(v);  // two rows of two
    std::vector<int> bitBlt{0x0020, 0x00CC, 0, 0, 2, 2, 160, 20};
    bitBlt.insert(bitBlt.end(), dib.begin(), dib.end());
    std::vector<int> stretchBlt{0x0020, 0x00CC, 2, 2, 0, 0, 40, 40, 150, 220};
    stretchBlt.insert(stretchBlt.end(), dib.begin(), dib.end());
    return WithWmfRecords(w.Finish(), 4,
        {
            {0x0201, {0xFFCC, 0x00}},                  // background colour
            {0x0415, {40, 60, 20, 30}},                // exclude clip rectangle
            {meta::wmf::Rectangle, {60, 90, 10, 10}},  //
            {meta::wmf::Arc, {10, 150, 50, 100, 80, 150, 10, 100}},
            {meta::wmf::Chord, {50, 250, 10, 200, 60, 290, 10, 160}},
            {0x01F9, {0, 0}},  // a pattern brush takes a slot
            {meta::wmf::CreateBrushIndirect, {0, 0x8040, 0x20, 0}},
            {meta::wmf::SelectObject, {3}},
            {meta::wmf::Ellipse, {190, 140, 110, 60}},
            {meta::wmf::DeleteObject, {2}},  // frees the pattern brush's slot
            {meta::wmf::CreateBrushIndirect, {0, 0x20, 0x80, 0}},
            {meta::wmf::SelectObject, {2}},
            {0x0940, bitBlt},                              // DIB bit blit
            {0x0B41, stretchBlt},                          // DIB stretch blit
            {0x061D, {0x0021, 0x00F0, 30, 40, 150, 250}},  // pattern blit
            {meta::wmf::SetTextColor, {0x00FF, 0}},
            {meta::wmf::ExtTextOut, {190, 20, 3, 2, 15, 175, 80, 195, 'a' | 'b' << 8, 'c', 14, 14, 14}},
        });
}

// The reference files (ReferenceFiles) and these drawings with their conversions beside them.
inline std::vector<NamedDrawing> AllReferenceFiles(const meta::Bytes& harbour)
{
    std::vector<NamedDrawing> out = ReferenceFiles(harbour);
    AddWithConversion(out, "others.emf", EveryOtherEmfRecord());
    AddWithConversion(out, "others.wmf", EveryOtherWmfRecord());
    return out;
}

}  // namespace fixtures
