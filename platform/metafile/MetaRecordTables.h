#pragma once
// Record type numbers of enhanced metafiles and function numbers of Windows
// metafiles, with the stock-object, style and raster-operation numbers the
// readers and writers need. Every such number is named here and only here.
#include <cstdint>

namespace meta {

namespace emr {
enum : uint32_t {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExtEx = 9,
    SetWindowOrgEx = 10,
    SetViewportExtEx = 11,
    SetViewportOrgEx = 12,
    SetBrushOrgEx = 13,
    Eof = 14,
    SetPixelV = 15,
    SetMapperFlags = 16,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetRop2 = 20,
    SetStretchBltMode = 21,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    MoveToEx = 27,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    SelectClipPath = 67,
    AbortPath = 68,
    GdiComment = 70,
    ExtSelectClipRgn = 75,
    BitBlt = 76,
    StretchBlt = 77,
    SetDiBitsToDevice = 80,
    StretchDiBits = 81,
    ExtCreateFontIndirectW = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDibPatternBrushPt = 94,
    ExtCreatePen = 95,
};

// Records that put a pen, brush or font into the object table.
constexpr bool CreatesObject(uint32_t type)
{
    return type == CreatePen || type == CreateBrushIndirect || type == ExtCreatePen || type == ExtCreateFontIndirectW ||
        type == CreateMonoBrush || type == CreateDibPatternBrushPt;
}

// The one-figure point records with 16-bit points (PolyBezier16 to PolylineTo16)
// mirror the 32-bit ones from PolyBezier, in the same order.
constexpr bool HasSmallPoints(uint32_t type) { return type >= PolyBezier16 && type <= PolylineTo16; }
constexpr uint32_t WideTwinOf(uint32_t type) { return HasSmallPoints(type) ? type - PolyBezier16 + PolyBezier : type; }
}  // namespace emr

namespace wmf {
enum : uint16_t {
    Eof = 0x0000,
    SaveDc = 0x001E,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    RestoreDc = 0x0127,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    TextOut = 0x0521,
    ExcludeClipRect = 0x0415,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};

// Records that take a slot of the object table, the kinds a converter
// skips included, so that the slots of the others are counted right.
constexpr bool CreatesObject(uint16_t function)
{
    return function == CreatePenIndirect || function == CreateFontIndirect || function == CreateBrushIndirect ||
        function == CreatePalette || function == CreatePatternBrush || function == DibCreatePatternBrush ||
        function == CreateRegion;
}

constexpr uint16_t kVersion3 = 0x0300;  // the header's version of a metafile with bitmaps
}  // namespace wmf

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kStockObject = 0x80000000;  // high bit of a stock object's handle

// Stock objects by their number after the high bit.
namespace stock {
enum : uint32_t {
    WhiteBrush = 0,
    LtGrayBrush = 1,
    GrayBrush = 2,
    DkGrayBrush = 3,
    BlackBrush = 4,
    NullBrush = 5,
    WhitePen = 6,
    BlackPen = 7,
    NullPen = 8,
    OemFixedFont = 10,
    AnsiFixedFont = 11,
    AnsiVarFont = 12,
    SystemFont = 13,
    DeviceDefaultFont = 14,
    DefaultPalette = 15,
    SystemFixedFont = 16,
    DefaultGuiFont = 17,
    DcBrush = 18,
    DcPen = 19,
};
}

constexpr uint32_t kBrushSolid = 0, kBrushNull = 1, kBrushHatched = 2;
constexpr uint32_t kHatchLast = 5;  // hatch styles run from 0 to 5
constexpr uint32_t kPenSolid = 0, kPenNull = 5;
// Parts of an extended pen's style: the dash kind, the end caps, the joins
// and whether the pen is geometric (its width in logical units).
constexpr uint32_t kPenStyleMask = 0x0000000F;
constexpr uint32_t kPenCapMask = 0x00000F00, kPenCapSquare = 0x00000100, kPenCapFlat = 0x00000200;
constexpr uint32_t kPenJoinMask = 0x0000F000, kPenJoinBevel = 0x00001000, kPenJoinMiter = 0x00002000;
constexpr uint32_t kPenGeometric = 0x00010000;

// Raster operations of the block transfers.
namespace rop {
enum : uint32_t {
    Blackness = 0x00000042,
    SrcCopy = 0x00CC0020,
    PatCopy = 0x00F00021,
    Whiteness = 0x00FF0062,
};
}

}  // namespace meta
