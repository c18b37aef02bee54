/*
 * Builds the named WMF and EMF byte images that the reference renders and conversions are compared
 * against, using the program's own `WmfWriter` and `EmfWriter`. `OracleWmfDrawings` and
 * `OracleEmfDrawings` make the drawings both oracles read. `EveryWmfRecord` and `EveryEmfRecord`
 * each call every record-making method of their writer. `ReferenceDrawings` joins all of these
 * with the shared three-rectangle fixture in both formats. `ReferenceFiles` then pairs each
 * drawing with its conversion to the other format, when that conversion succeeds. `Fingerprint`
 * reduces a conversion's bytes to one number for comparison.
 */
#pragma once
// The drawings whose renders and conversions are kept as references: the
// oracle tests' drawings, the shared fixtures, and drawings that use every
// kind of record the writers can make (shapes, pens and hatches, text, clip
// and saved states, mapping, world transforms, paths, pictures). Header only;
// a test that includes it links PlatformMetafile.
#include <string>
#include <utility>
#include <vector>

#include "MetaBytes.h"
#include "MetaConvert.h"
#include "MetaFixtures.h"
#include "MetaRecordTables.h"
#include "MetaWriter.h"

namespace fixtures {

using NamedDrawing = std::pair<std::string, meta::Bytes>;

// Returns `w × h` pixels row by row, top row first. Red rises with x and green with y, blue is
// fixed and the top byte stays zero. For example, `Gradient(16, 8)` at (15, 7) gives `255<<16 |
// 255<<8 | 0x40`.
inline std::vector<uint32_t> Gradient(int w, int h)
{
    std::vector<uint32_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px.push_back(uint32_t(x * 255 / (w - 1)) << 16 | uint32_t(y * 255 / (h - 1)) << 8 | 0x40);
    return px;
}

// Drawings both oracles can read.
inline std::vector<NamedDrawing> OracleWmfDrawings()
{
    using meta::Rgb;
    std::vector<NamedDrawing> out;
    {
        meta::WmfWriter w(400, 300);
        w.Background(Rgb(40, 40, 40));
        const int red = w.CreateBrush(Rgb(220, 30, 30)), green = w.CreatePen(Rgb(30, 200, 60), 4);
        w.Select(red);
        w.Select(green);
        w.Rectangle(20, 20, 180, 140);
        w.Polygon({{250, 20}, {380, 100}, {260, 200}});
        const int blue = w.CreateBrush(Rgb(40, 80, 230));
        w.Select(blue);
        w.PolyPolygon({{{20, 170}, {180, 170}, {180, 280}, {20, 280}}, {{60, 200}, {140, 200}, {140, 250}, {60, 250}}});
        w.Polyline({{200, 290}, {390, 230}});
        out.push_back({"shapes.wmf", w.Finish()});
    }
    {
        meta::WmfWriter w(320, 240, 72);
        w.Background(Rgb(255, 255, 255));
        const int nullPen = w.CreateNullPen();
        w.Select(nullPen);
        for (int i = 0; i < 8; ++i) {
            const int b = w.CreateBrush(Rgb(i * 32, 255 - i * 32, 128));
            w.Select(b);
            // Each step is 41 units wide at a 40-unit pitch, so it overlaps the next by one unit;
            // the last step runs to 321, past the 320 width.
            w.Rectangle(i * 40, 0, i * 40 + 41, 120);
            // Each step's brush is deleted once it has been used.
            w.Delete(b);
        }
        // The 16 × 8 gradient is stretched over a 280 × 90 area.
        w.StretchDib(20, 140, 300, 230, 16, 8, Gradient(16, 8));
        out.push_back({"steps.wmf", w.Finish()});
    }
    return out;
}

inline std::vector<NamedDrawing> OracleEmfDrawings()
{
    using meta::Rgb;
    std::vector<NamedDrawing> out;
    {
        meta::EmfWriter w(400, 300);
        const int bg = w.CreateBrush(Rgb(250, 245, 230));
        w.SelectStock(meta::stock::NullPen);
        w.Select(bg);
        // Like the steps above, the background reaches one unit past the 400 × 300 size.
        w.Rectangle(0, 0, 401, 301);
        const int red = w.CreateBrush(Rgb(210, 40, 40));
        const int pen = w.ExtCreatePen(Rgb(20, 20, 120), 6);
        w.Select(red);
        w.Select(pen);
        w.Ellipse(30, 30, 190, 150);
        w.Polygon16({{230, 30}, {370, 60}, {300, 160}});
        w.Polyline16({{20, 280}, {200, 190}, {380, 280}});
        const int green = w.CreateBrush(Rgb(40, 170, 70));
        w.Select(green);
        w.SelectStock(meta::stock::NullPen);
        w.BeginPath();
        w.MoveTo(220, 180);
        w.LineTo(380, 180);
        w.LineTo(380, 250);
        w.CloseFigure();
        w.EndPath();
        w.FillPath();
        out.push_back({"shapes.emf", w.Finish()});
    }
    {
        meta::EmfWriter w(320, 200);
        w.SetMapMode(8);
        // The window extent is ten times the viewport extent, so the rectangle from 200 to 1600
        // below spans 20 to 160 on the 320-wide drawing.
        w.SetWindowExt(3200, 2000);
        w.SetViewportExt(320, 200);
        const int blue = w.CreateBrush(Rgb(30, 60, 200));
        w.Select(blue);
        w.SelectStock(meta::stock::NullPen);
        w.RoundRect(200, 200, 1600, 1800, 300, 300);
        w.StretchDiBits(1800, 200, 3000, 1800, 8, 8, Gradient(8, 8));
        out.push_back({"mapped.emf", w.Finish()});
    }
    return out;
}

// Every kind of WMF record the writer makes.
inline meta::Bytes EveryWmfRecord()
{
    using meta::Rgb;
    meta::WmfWriter w(300, 200);
    w.Background(Rgb(250, 250, 240));
    w.SetWindowOrg(0, 0);
    w.SetWindowExt(300, 200);
    const int hatch = w.CreateHatchBrush(Rgb(200, 60, 20), 4);
    const int dash = w.CreatePen(Rgb(20, 20, 160), 1, 1);
    w.Select(hatch);
    w.Select(dash);
    w.SetBkMode(true);
    w.RoundRect(10, 10, 110, 70, 20, 20);
    const int plain = w.CreateBrush(Rgb(60, 160, 90));
    const int dot = w.CreatePen(Rgb(0, 0, 0), 1, 2);
    w.Select(plain);
    w.Select(dot);
    w.Pie(130, 10, 210, 90, {210, 50}, {170, 10});
    // The clip rectangle lies between `SaveDc` and `RestoreDc`, so only the ellipse is clipped.
    w.SaveDc();
    w.IntersectClipRect(220, 10, 260, 60);
    w.Ellipse(215, 5, 290, 80);
    w.RestoreDc();
    // The same five-point star is drawn once with each fill-mode setting: first outlined with an
    // empty brush, then filled with the plain brush.
    w.SetPolyFillMode(true);
    const int empty = w.CreateNullBrush();
    w.Select(empty);
    w.Polygon({{20, 190}, {60, 100}, {100, 190}, {10, 130}, {110, 130}});
    w.Select(plain);
    w.SetPolyFillMode(false);
    w.Polygon({{120, 190}, {160, 100}, {200, 190}, {110, 130}, {210, 130}});
    const int font = w.CreateFont("Liberation Sans", 18, 700);
    w.Select(font);
    w.SetTextColor(Rgb(120, 0, 120));
    w.SetBkColor(Rgb(255, 255, 0));
    w.SetBkMode(false);
    // The two text calls use different alignments, so both the top-left and the centre-baseline
    // placements appear.
    w.SetTextAlign(meta::TextAlign::Left | meta::TextAlign::Top);
    w.TextOut(220, 100, "Ab");
    w.SetTextAlign(meta::TextAlign::Center | meta::TextAlign::Baseline);
    w.ExtTextOut(250, 170, "Cd");
    w.Delete(font);
    w.FillRect(280, 180, 295, 195, Rgb(0, 0, 0));
    return w.Finish();
}

// Every kind of EMF record the writer makes.
inline meta::Bytes EveryEmfRecord()
{
    using meta::Rgb;
    meta::EmfWriter w(300, 200);
    const int bg = w.CreateBrush(Rgb(240, 245, 250));
    w.SelectStock(meta::stock::NullPen);
    w.Select(bg);
    w.Rectangle(0, 0, 301, 201);
    const int hatch = w.CreateBrush(Rgb(180, 40, 40), 2, 5);
    const int pen = w.CreatePen(Rgb(0, 80, 0), 2, 1);
    w.Select(hatch);
    w.Select(pen);
    w.SetBkMode(true);
    w.Ellipse(10, 10, 100, 70);
    w.SaveDc();
    w.IntersectClipRect(110, 10, 160, 50);
    w.RoundRect(105, 5, 190, 80, 16, 16);
    w.RestoreDc();
    w.SaveDc();
    // The rotation-like world transform is wrapped in a saved state, so only this rectangle is
    // transformed.
    w.SetWorldTransform(0.8f, 0.3f, -0.3f, 0.8f, 220, 20);
    w.Rectangle(0, 0, 50, 40);
    w.RestoreDc();
    const int thick = w.ExtCreatePen(Rgb(30, 30, 160), 5);
    w.Select(thick);
    w.PolyBezier16({{10, 190}, {40, 90}, {80, 190}, {110, 110}});
    w.BeginPath();
    w.MoveTo(130, 110);
    w.LineTo(190, 110);
    w.LineTo(160, 180);
    w.CloseFigure();
    w.EndPath();
    w.StrokeAndFillPath();
    w.BeginPath();
    w.MoveTo(200, 180);
    w.LineTo(290, 180);
    w.EndPath();
    w.StrokePath();
    const int solid = w.CreateBrush(Rgb(220, 170, 30));
    w.Select(solid);
    w.SelectStock(meta::stock::NullPen);
    w.PolyPolygon16({{{200, 90}, {290, 90}, {290, 150}, {200, 150}}, {{220, 105}, {270, 105}, {270, 135}, {220, 135}}});
    w.Polygon({{120, 190}, {125, 185}, {130, 190}});
    const int font = w.CreateFont("Liberation Sans", 16, 400, true);
    w.Select(font);
    w.SetTextColor(Rgb(0, 0, 0));
    w.SetBkMode(true);
    w.SetTextAlign(0);
    // Wide-character text, so the UTF-16 output path is covered.
    w.ExtTextOutW(20, 75, u"Éf");
    w.Delete(font);
    // These origin records come last, where they change nothing drawn but still appear in the
    // file.
    w.SetViewportOrg(0, 0);
    w.SetWindowOrg(0, 0);
    return w.Finish();
}

// Every drawing of the reference set, WMF and EMF.
inline std::vector<NamedDrawing> ReferenceDrawings()
{
    std::vector<NamedDrawing> out = OracleWmfDrawings();
    for (auto& d : OracleEmfDrawings()) out.push_back(std::move(d));
    out.push_back({"three.wmf", ThreeRectanglesWmf()});
    {
        meta::EmfWriter w(200, 100);
        ThreeRectanglesSharingABrush(w);
        out.push_back({"three.emf", w.Finish()});
    }
    out.push_back({"records.wmf", EveryWmfRecord()});
    out.push_back({"records.emf", EveryEmfRecord()});
    return out;
}

// Adds a drawing and, when it converts, its conversion to the other kind
// (named with the other extension added), conversion first.
inline void AddWithConversion(std::vector<NamedDrawing>& out, const std::string& name, const meta::Bytes& bytes)
{
    meta::Bytes converted;
    const bool wmf = name.ends_with(".wmf");
    // When neither conversion succeeds, only the original is added.
    if (wmf ? meta::ConvertWmfToEmf(bytes, converted, nullptr) : meta::ConvertEmfToWmf(bytes, converted, nullptr))
        out.push_back({name + (wmf ? ".emf" : ".wmf"), converted});
    out.push_back({name, bytes});
}

// The reference set with each drawing's conversion beside it ("shapes.wmf"
// gives "shapes.wmf.emf", "shapes.emf" gives "shapes.emf.wmf"), and the
// program's sample drawing (with its conversion) when its bytes are given.
inline std::vector<NamedDrawing> ReferenceFiles(const meta::Bytes& harbour)
{
    std::vector<NamedDrawing> drawings = ReferenceDrawings();
    // An empty byte array means the sample drawing was not supplied, and it is left out.
    if (!harbour.empty())
        drawings.push_back({"Harbour.wmf", harbour});
    std::vector<NamedDrawing> out;
    for (auto& [name, bytes] : drawings) AddWithConversion(out, name, bytes);
    return out;
}

// FNV-1a over the bytes: the fingerprint kept for each conversion.
inline uint64_t Fingerprint(const meta::Bytes& bytes)
{
    // Each byte is XORed in and then multiplied, so byte order changes the result. Empty input
    // returns the starting value unchanged.
    uint64_t h = 0xcbf29ce484222325ull;
    for (const uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

}  // namespace fixtures
