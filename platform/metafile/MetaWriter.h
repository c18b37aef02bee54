#pragma once
// Writers of Windows metafiles (WMF, with the placeable header) and enhanced
// metafiles (EMF). They draw the way a program draws on a device context:
// create brushes, pens and fonts, select them, and draw shapes and text with
// whatever is selected. Coordinates are logical units of the picture; the
// picture is width × height units with its origin at the top left.
//
// WmfWriter gives each new object the lowest free slot of the object table,
// as a player does when it reads the file, and returns that slot. EmfWriter
// gives each new object the lowest free handle from 1 up and returns it;
// stock objects are selected with SelectStock.
//
// Example (a page with a grey background and a red ellipse):
//     meta::WmfWriter page(640, 480);
//     page.Background(meta::Rgb(128, 128, 128));
//     int red = page.CreateBrush(meta::Rgb(255, 0, 0));
//     page.Select(red);
//     page.Ellipse(100, 100, 300, 200);
//     page.Delete(red);
//     meta::Bytes file = page.Finish();   // a placeable .wmf file
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "MetaBytes.h"
#include "MetaRecordView.h"

namespace meta {

// A colour as metafiles store it: 0x00BBGGRR.
using MetaColour = uint32_t;
constexpr MetaColour Rgb(int r, int g, int b)
{
    return MetaColour(r & 0xFF) | (MetaColour(g & 0xFF) << 8) | (MetaColour(b & 0xFF) << 16);
}

struct MetaPoint {
    int x = 0, y = 0;
};

// A logical font's fields as both metafile kinds store them: height, width,
// escapement, orientation and weight, then eight flag bytes (italic,
// underline, strike-out, character set, output and clip precision, quality,
// pitch and family) and the face name, of which 31 characters are written.
struct LogFont {
    int height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    std::array<uint8_t, 8> flags{};
    std::u16string face;
};

// A text-output record's clipping or opaque rectangle: left, top, right, bottom.
using TextBox = std::array<int, 4>;

enum class TextAlign : uint16_t { Left = 0, Right = 2, Center = 6, Top = 0, Bottom = 8, Baseline = 24 };
constexpr uint16_t operator|(TextAlign a, TextAlign b) { return uint16_t(a) | uint16_t(b); }

// One record on its own, for an editor that splices records into a file:
// an EMF record of 32-bit fields, or a WMF record of 16-bit parameters (each
// taken modulo 2^16).
Bytes EmfRecordBytes(uint32_t type, const std::vector<int32_t>& values);
Bytes WmfRecordBytes(uint16_t function, const std::vector<int>& words);

class WmfWriter {
public:
    // unitsPerInch sets the picture's size on paper and on screen: 96 makes one
    // logical unit one pixel of a 96-dpi screen.
    WmfWriter(int width, int height, uint16_t unitsPerInch = 96);

    int CreateBrush(MetaColour colour);
    int CreateNullBrush();
    int CreateHatchBrush(MetaColour colour, int hatch);  // hatch 0..5: horizontal, vertical, \, /, +, x
    int CreatePen(MetaColour colour, int width = 1, uint16_t style = 0);  // style 0 solid, 1 dash, 2 dot, 5 null
    int CreateNullPen() { return CreatePen(0, 1, 5); }
    // height in logical units (character cell height); weight 400 normal, 700 bold.
    int CreateFont(const std::string& face, int height, int weight = 400, bool italic = false);
    void Select(int slot);
    void Delete(int slot);

    void SetTextColor(MetaColour colour);
    void SetBkColor(MetaColour colour);
    void SetBkMode(bool transparent);
    void SetTextAlign(uint16_t align);
    void SetPolyFillMode(bool winding);
    void SetWindowOrg(int x, int y);
    void SetWindowExt(int width, int height);
    void SaveDc();
    void RestoreDc(int relative = -1);
    void IntersectClipRect(int left, int top, int right, int bottom);

    void Rectangle(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Ellipse(int left, int top, int right, int bottom);
    void Pie(int left, int top, int right, int bottom, MetaPoint start, MetaPoint end);
    void Polygon(const std::vector<MetaPoint>& points);
    void Polyline(const std::vector<MetaPoint>& points);
    void PolyPolygon(const std::vector<std::vector<MetaPoint>>& polygons);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Text in Latin-1 (one byte per character) at the reference point.
    void TextOut(int x, int y, const std::string& latin1);
    void ExtTextOut(int x, int y, const std::string& latin1);
    // A picture of width × height pixels (0x00RRGGBB, top row first) stretched into the rectangle.
    void StretchDib(
        int left, int top, int right, int bottom, int width, int height, const std::vector<uint32_t>& pixels);

    // Conveniences: fill the whole picture, or one rectangle, with a colour and
    // no outline; the objects made for it are deleted again.
    void Background(MetaColour colour) { FillRect(0, 0, width_, height_, colour); }
    void FillRect(int left, int top, int right, int bottom, MetaColour colour);

    // Records whose fields the caller gives as they are, for the converter:
    // a record of 16-bit parameters (each taken modulo 2^16).
    void Fields(uint16_t function, const std::vector<int>& words) { Record(function, words); }
    // An object record of 16-bit parameters; returns the object's slot.
    int CreateObject(uint16_t function, const std::vector<int>& words);
    int CreateFont(const LogFont& font);  // characters above 255 are written as '?'
    // Text with options (2 opaque, 4 clipped) and their rectangle, and one
    // advance per character when `advances` is not empty.
    void ExtTextOut(int x, int y, const std::string& latin1, uint16_t options, const TextBox& box,
        const std::vector<int>& advances);
    // A bitmap's source rectangle stretched into a destination rectangle.
    void StretchDib(int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, const DibBytes& dib);
    // Records written so far, the two the writer starts with included.
    int RecordCount() const { return records_count_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The complete file: placeable header (bounding box 0, 0, width, height),
    // metafile header, records and the end record. The writer stays usable.
    Bytes Finish() const;
    // The same without the placeable header.
    Bytes FinishPlain() const;

private:
    void Record(uint16_t function, const std::vector<int>& words);
    void RecordBytes(uint16_t function, const Bytes& params);
    int NewSlot();

    int width_, height_;
    uint16_t unitsPerInch_;
    Bytes records_;
    int records_count_ = 0;
    uint32_t maxRecordWords_ = 3;
    std::vector<bool> slots_;
};

class EmfWriter {
public:
    // The picture's bounds are (0, 0, width, height) in device pixels; logical
    // units are pixels unless a window and viewport are set.
    EmfWriter(int width, int height);

    int CreateBrush(MetaColour colour, uint32_t style = 0, uint32_t hatch = 0);
    int CreatePen(MetaColour colour, int width = 1, uint32_t style = 0);
    int ExtCreatePen(MetaColour colour, int width = 1, uint32_t style = kPenGeometric | kPenSolid);
    int CreateFont(const std::string& face, int height, int weight = 400, bool italic = false);
    void Select(int handle);
    void SelectStock(uint32_t stockObject);
    void Delete(int handle);

    void SetTextColor(MetaColour colour);
    void SetBkMode(bool transparent);
    void SetTextAlign(uint32_t align);
    void SetMapMode(uint32_t mode);
    void SetWindowExt(int width, int height);
    void SetWindowOrg(int x, int y);
    void SetViewportExt(int width, int height);
    void SetViewportOrg(int x, int y);
    void SetWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy);
    void SaveDc();
    void RestoreDc(int relative = -1);
    void IntersectClipRect(int left, int top, int right, int bottom);

    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void Polygon(const std::vector<MetaPoint>& points);    // 32-bit points
    void Polygon16(const std::vector<MetaPoint>& points);  // 16-bit points
    void Polyline16(const std::vector<MetaPoint>& points);
    void PolyBezier16(const std::vector<MetaPoint>& points);
    void PolyPolygon16(const std::vector<std::vector<MetaPoint>>& polygons);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void BeginPath();
    void EndPath();
    void CloseFigure();
    void FillPath();
    void StrokePath();
    void StrokeAndFillPath();
    void ExtTextOutW(int x, int y, const std::u16string& text);
    void StretchDiBits(
        int left, int top, int right, int bottom, int width, int height, const std::vector<uint32_t>& pixels);
    // Any record, for tests of the reader: type and the bytes after type and size.
    void Raw(uint32_t type, const Bytes& params);

    // Records whose fields the caller gives as they are, for the converter:
    // a record of 32-bit fields.
    void Fields(uint32_t type, const std::vector<int32_t>& values) { Record(type, values); }
    // An object record (pen, brush) whose first field is `handle`, a number the
    // caller chose; the header's handle count covers it.
    void CreateObjectAt(uint32_t type, int handle, const std::vector<int32_t>& fields);
    void CreateFontAt(int handle, const LogFont& font);
    // Text with options (2 opaque, 4 clipped) and their rectangle, and one
    // advance per character when there are as many advances as characters.
    void ExtTextOutW(int x, int y, const std::u16string& text, uint32_t options, const TextBox& box,
        const std::vector<int32_t>& advances);
    // A bitmap's source rectangle stretched into a destination rectangle.
    void StretchDiBits(int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, const DibBytes& dib);

    int RecordCount() const { return records_count_ + 2; }
    // The complete file: header, records and the end-of-file record.
    Bytes Finish() const;

private:
    void Record(uint32_t type, const std::vector<int32_t>& values);
    void Padded(uint32_t type, Bytes params);  // params padded to whole 32-bit words
    int NewHandle();
    void UseHandle(int handle);
    void Bounded(uint32_t type, const std::vector<MetaPoint>& points, bool small, const std::vector<uint32_t>& counts);

    int width_, height_;
    Bytes records_;
    int records_count_ = 0;
    std::vector<bool> handles_;
};

}  // namespace meta
