/*
 * Builds Windows metafile byte streams, both WMF and EMF, from drawing calls. Each writer appends
 * one encoded record per call to its records_ buffer and counts them. Each writer also keeps a
 * table of used object indexes, so that objects created later reuse freed entries. Finish (and
 * FinishPlain for WMF) only reads that state: it writes a header whose sizes and counts are taken
 * from the buffer, then the records, then an end-of-file record. Nothing stops further calls after
 * Finish; a later Finish simply reflects the extra records.
 */
#include "MetaWriter.h"

#include <algorithm>
#include <climits>

#include "MetaFiles.h"
#include "MetaRecordTables.h"

namespace meta {

namespace {

// A bottom-up 24-bit device-independent bitmap: info header then rows.
Bytes MakeDib(int width, int height, const std::vector<uint32_t>& pixels, Bytes& bits)
{
    // Fills the info header and a zeroed bits buffer, then returns the header and leaves the pixel
    // rows in bits.
    Bytes info;
    // Rows are padded to a multiple of 4 bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 is 16.
    const uint32_t stride = uint32_t((width * 3 + 3) & ~3);
    // The fields written below total 9 × 4 + 2 × 2 = 40 bytes, which matches the size this first
    // field declares.
    Append32(info, 40);
    Append32(info, uint32_t(width));
    Append32(info, uint32_t(height));
    Append16(info, 1);
    Append16(info, 24);
    Append32(info, 0);
    Append32(info, stride * uint32_t(height));
    Append32(info, 3780);
    Append32(info, 3780);
    Append32(info, 0);
    Append32(info, 0);
    bits.assign(size_t(stride) * size_t(height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t index = size_t(y) * size_t(width) + size_t(x);
            // Pixels missing from a short vector come out black rather than reading past its end.
            const uint32_t px = index < pixels.size() ? pixels[index] : 0;
            // Source row y lands in stored row height - 1 - y, because the bitmap is stored
            // bottom-up.
            uint8_t* out = bits.data() + size_t(height - 1 - y) * stride + size_t(x) * 3;
            // The low byte of each pixel is stored first, then bits 8–15 and bits 16–23; the top
            // byte is dropped.
            out[0] = uint8_t(px);
            out[1] = uint8_t(px >> 8);
            out[2] = uint8_t(px >> 16);
        }
    return info;
}

// Claims the lowest free index at or after first, marks it used and returns it. With used = {true,
// false, true} and first 0 it returns 1. When no entry is free, the table grows by one and the
// index returned is the old size.
int Lowest(std::vector<bool>& used, size_t first)
{
    size_t i = first;
    while (i < used.size() && used[i]) ++i;
    if (i >= used.size())
        used.resize(i + 1, false);
    used[i] = true;
    return int(i);
}

}  // namespace

// ---- WMF ----

WmfWriter::WmfWriter(int width, int height, uint16_t unitsPerInch)
    : width_(width),
      height_(height),
      unitsPerInch_(unitsPerInch ? unitsPerInch : 96)
{
    // Every WMF stream therefore begins with these two records, which set the logical window to
    // the picture size; the constructor also turns a unitsPerInch of 0 into 96.
    SetWindowOrg(0, 0);
    SetWindowExt(width, height);
}

// The size field counts bytes, including the 8-byte type and size header: three values give 8 + 12
// = 20.
Bytes EmfRecordBytes(uint32_t type, const std::vector<int32_t>& values)
{
    Bytes b;
    Append32(b, type);
    Append32(b, uint32_t(8 + 4 * values.size()));
    for (int32_t v : values) Append32(b, uint32_t(v));
    return b;
}

// The size field counts 16-bit words: 3 words for the 4-byte size and 2-byte function, plus one
// word per value, each truncated to 16 bits.
Bytes WmfRecordBytes(uint16_t function, const std::vector<int>& words)
{
    Bytes b;
    Append32(b, uint32_t(3 + words.size()));
    Append16(b, function);
    for (int w : words) Append16(b, uint16_t(w));
    return b;
}

void WmfWriter::RecordBytes(uint16_t function, const Bytes& params)
{
    // Odd parameter lengths get a zero byte, so records_ always holds a whole number of words;
    // FinishPlain relies on this.
    Bytes padded = params;
    if (padded.size() % 2)
        padded.push_back(0);
    const uint32_t words = uint32_t(3 + padded.size() / 2);
    Append32(records_, words);
    Append16(records_, function);
    records_.insert(records_.end(), padded.begin(), padded.end());
    // The largest record, measured in words, goes into the WMF header.
    maxRecordWords_ = std::max(maxRecordWords_, words);
    ++records_count_;
}

void WmfWriter::Record(uint16_t function, const std::vector<int>& words)
{
    Bytes params;
    for (int w : words) Append16(params, uint16_t(w));
    RecordBytes(function, params);
}

// WMF players put each new object in the lowest free entry of their object table. The writer makes
// the same choice, so the index it returns is the one the player will use.
int WmfWriter::NewSlot() { return Lowest(slots_, 0); }

int WmfWriter::CreateBrush(MetaColour colour)
{
    // The first word is the brush style (0 solid, 1 null, 2 hatched by this class's usage). The
    // 32-bit colour is split into its low and high 16-bit halves.
    Record(wmf::CreateBrushIndirect, {0, int(colour & 0xFFFF), int(colour >> 16), 0});
    return NewSlot();
}

int WmfWriter::CreateNullBrush()
{
    Record(wmf::CreateBrushIndirect, {1, 0, 0, 0});
    return NewSlot();
}

int WmfWriter::CreateHatchBrush(MetaColour colour, int hatch)
{
    Record(wmf::CreateBrushIndirect, {2, int(colour & 0xFFFF), int(colour >> 16), hatch});
    return NewSlot();
}

int WmfWriter::CreatePen(MetaColour colour, int width, uint16_t style)
{
    // Width goes in as the x of a point whose y is 0, followed by the split colour.
    Record(wmf::CreatePenIndirect, {style, width, 0, int(colour & 0xFFFF), int(colour >> 16)});
    return NewSlot();
}

int WmfWriter::CreateFont(const std::string& face, int height, int weight, bool italic)
{
    Bytes p;
    // The height is negated before it is written.
    Append16(p, uint16_t(-height));
    Append16(p, 0);
    Append16(p, 0);
    Append16(p, 0);
    Append16(p, uint16_t(weight));
    p.push_back(italic ? 1 : 0);
    p.push_back(0);  // underline
    p.push_back(0);  // strike out
    p.push_back(0);  // ANSI character set
    p.push_back(0);  // output precision
    p.push_back(0);  // clip precision
    p.push_back(4);  // antialiased quality
    p.push_back(0);  // pitch and family
    // The face is cut to 31 bytes and then NUL-terminated, so it takes at most 32 bytes.
    std::string name = face.substr(0, 31);
    p.insert(p.end(), name.begin(), name.end());
    p.push_back(0);
    RecordBytes(wmf::CreateFontIndirect, p);
    return NewSlot();
}

void WmfWriter::Select(int slot) { Record(wmf::SelectObject, {slot}); }

// The DeleteObject record is written even for an out-of-range slot, but only an in-range slot is
// marked free for reuse.
void WmfWriter::Delete(int slot)
{
    Record(wmf::DeleteObject, {slot});
    if (slot >= 0 && size_t(slot) < slots_.size())
        slots_[size_t(slot)] = false;
}

void WmfWriter::SetTextColor(MetaColour c) { Record(wmf::SetTextColor, {int(c & 0xFFFF), int(c >> 16)}); }
void WmfWriter::SetBkColor(MetaColour c) { Record(wmf::SetBkColor, {int(c & 0xFFFF), int(c >> 16)}); }
// Transparent is written as 1 and opaque as 2, each followed by a zero word.
void WmfWriter::SetBkMode(bool transparent) { Record(wmf::SetBkMode, {transparent ? 1 : 2, 0}); }
void WmfWriter::SetTextAlign(uint16_t align) { Record(wmf::SetTextAlign, {align, 0}); }
void WmfWriter::SetPolyFillMode(bool winding) { Record(wmf::SetPolyFillMode, {winding ? 2 : 1, 0}); }
// WMF record parameters run in reverse order, so y comes before x here and bottom/right come
// before top/left below.
void WmfWriter::SetWindowOrg(int x, int y) { Record(wmf::SetWindowOrg, {y, x}); }
void WmfWriter::SetWindowExt(int w, int h) { Record(wmf::SetWindowExt, {h, w}); }
void WmfWriter::SaveDc() { Record(wmf::SaveDc, {}); }
void WmfWriter::RestoreDc(int relative) { Record(wmf::RestoreDc, {relative}); }
void WmfWriter::IntersectClipRect(int l, int t, int r, int b) { Record(wmf::IntersectClipRect, {b, r, t, l}); }

void WmfWriter::Rectangle(int l, int t, int r, int b) { Record(wmf::Rectangle, {b, r, t, l}); }
void WmfWriter::RoundRect(int l, int t, int r, int b, int cw, int ch) { Record(wmf::RoundRect, {ch, cw, b, r, t, l}); }
void WmfWriter::Ellipse(int l, int t, int r, int b) { Record(wmf::Ellipse, {b, r, t, l}); }
void WmfWriter::Pie(int l, int t, int r, int b, MetaPoint s, MetaPoint e)
{
    Record(wmf::Pie, {e.y, e.x, s.y, s.x, b, r, t, l});
}

namespace {

// A point count followed by the points, as polygons and polylines carry them.
std::vector<int> CountedPoints(const std::vector<MetaPoint>& points)
{
    // Gives the count and then the x, y pairs: two points produce {2, x0, y0, x1, y1}.
    std::vector<int> w{int(points.size())};
    for (const MetaPoint& p : points) {
        w.push_back(p.x);
        w.push_back(p.y);
    }
    return w;
}

}  // namespace

void WmfWriter::Polygon(const std::vector<MetaPoint>& points) { Record(wmf::Polygon, CountedPoints(points)); }

void WmfWriter::Polyline(const std::vector<MetaPoint>& points) { Record(wmf::Polyline, CountedPoints(points)); }

void WmfWriter::PolyPolygon(const std::vector<std::vector<MetaPoint>>& polygons)
{
    // Gives the polygon count, then every polygon's point count, then all the points in one flat
    // run.
    std::vector<int> w{int(polygons.size())};
    for (const auto& poly : polygons) w.push_back(int(poly.size()));
    for (const auto& poly : polygons)
        for (const MetaPoint& p : poly) {
            w.push_back(p.x);
            w.push_back(p.y);
        }
    Record(wmf::PolyPolygon, w);
}

void WmfWriter::MoveTo(int x, int y) { Record(wmf::MoveTo, {y, x}); }
void WmfWriter::LineTo(int x, int y) { Record(wmf::LineTo, {y, x}); }

void WmfWriter::TextOut(int x, int y, const std::string& text)
{
    Bytes p;
    // The byte length comes first, then the text padded to an even size, and the y, x position
    // last: "abc" gives 2 + 3 = 5 bytes, padded to 6.
    Append16(p, uint16_t(text.size()));
    p.insert(p.end(), text.begin(), text.end());
    if (p.size() % 2)
        p.push_back(0);
    Append16(p, uint16_t(y));
    Append16(p, uint16_t(x));
    RecordBytes(wmf::TextOut, p);
}

void WmfWriter::ExtTextOut(int x, int y, const std::string& text) { ExtTextOut(x, y, text, 0, {}, {}); }

void WmfWriter::ExtTextOut(
    int x, int y, const std::string& text, uint16_t options, const TextBox& box, const std::vector<int>& advances)
{
    Bytes p;
    Append16(p, uint16_t(y));
    Append16(p, uint16_t(x));
    Append16(p, uint16_t(text.size()));
    Append16(p, options);
    // The four-value box is included only when bit 2 or bit 4 of options is set.
    if (options & 6)
        for (int v : box) Append16(p, uint16_t(v));
    p.insert(p.end(), text.begin(), text.end());
    if (!advances.empty()) {
        // The advances must start on a word boundary, so an odd-length string is padded here;
        // without advances, RecordBytes pads instead.
        if (p.size() % 2)
            p.push_back(0);
        for (int a : advances) Append16(p, uint16_t(a));
    }
    RecordBytes(wmf::ExtTextOut, p);
}

void WmfWriter::StretchDib(int l, int t, int r, int b, int width, int height, const std::vector<uint32_t>& pixels)
{
    Bytes bits;
    // The pointers passed on point into info and bits, which stay alive until the inner call has
    // copied them.
    const Bytes info = MakeDib(width, height, pixels, bits);
    // Converts the corners to a width and height, and uses the whole bitmap as the source.
    StretchDib(l, t, r - l, b - t, 0, 0, width, height,
        DibBytes{info.data(), uint32_t(info.size()), bits.data(), uint32_t(bits.size())});
}

void WmfWriter::StretchDib(int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, const DibBytes& dib)
{
    Bytes p;
    Append32(p, rop::SrcCopy);
    Append16(p, 0);  // colours are RGB values
    // These eight values go in reverse order, with the source size first and the destination x
    // last.
    for (int v : {cySrc, cxSrc, ySrc, xSrc, cy, cx, y, x}) Append16(p, uint16_t(v));
    p.insert(p.end(), dib.info, dib.info + dib.infoSize);
    p.insert(p.end(), dib.bits, dib.bits + dib.bitsSize);
    RecordBytes(wmf::StretchDib, p);
}

// Writes any object-creating record and hands back the slot the player will assign to it.
int WmfWriter::CreateObject(uint16_t function, const std::vector<int>& words)
{
    Record(function, words);
    return NewSlot();
}

int WmfWriter::CreateFont(const LogFont& font)
{
    Bytes p;
    for (int v : {font.height, font.width, font.escapement, font.orientation, font.weight}) Append16(p, uint16_t(v));
    p.insert(p.end(), font.flags.begin(), font.flags.end());
    for (size_t i = 0; i < font.face.size() && i < 31; ++i)
        p.push_back(font.face[i] < 0x100 ? uint8_t(font.face[i]) : uint8_t('?'));
    p.push_back(0);
    RecordBytes(wmf::CreateFontIndirect, p);
    return NewSlot();
}

void WmfWriter::FillRect(int l, int t, int r, int b, MetaColour colour)
{
    // The brush and pen are deleted in reverse order of creation after the draw, so their slots
    // are free for the next call.
    const int brush = CreateBrush(colour);
    const int pen = CreateNullPen();
    Select(brush);
    Select(pen);
    Rectangle(l, t, r + 1, b + 1);  // a null pen leaves the right and bottom edge out
    Delete(pen);
    Delete(brush);
}

Bytes WmfWriter::FinishPlain() const
{
    Bytes out;
    // The total counts the 9-word header, the record words (records_ always has an even size), and
    // the 3-word end record.
    const uint32_t words = uint32_t(9 + records_.size() / 2 + 3);
    Append16(out, 1);
    Append16(out, 9);
    Append16(out, wmf::kVersion3);
    Append32(out, words);
    // The object count is at least 1, even when nothing was created.
    Append16(out, uint16_t(std::max<size_t>(slots_.size(), 1)));
    Append32(out, maxRecordWords_);
    Append16(out, 0);
    out.insert(out.end(), records_.begin(), records_.end());
    Append32(out, 3);
    Append16(out, wmf::Eof);
    return out;
}

Bytes WmfWriter::Finish() const
{
    // The placeable bounds are cast to int16_t, so sizes above 32767 wrap.
    Bytes out = MakePlaceableHeader(0, 0, int16_t(width_), int16_t(height_), unitsPerInch_);
    Bytes plain = FinishPlain();
    out.insert(out.end(), plain.begin(), plain.end());
    return out;
}

// ---- EMF ----

EmfWriter::EmfWriter(int width, int height) : width_(width), height_(height) { handles_.push_back(true); }

void EmfWriter::Record(uint32_t type, const std::vector<int32_t>& values)
{
    const Bytes record = EmfRecordBytes(type, values);
    records_.insert(records_.end(), record.begin(), record.end());
    ++records_count_;
}

// The payload is not padded here; callers either pass a multiple of 4 bytes or go through Padded.
void EmfWriter::Raw(uint32_t type, const Bytes& params)
{
    Append32(records_, type);
    Append32(records_, uint32_t(8 + params.size()));
    records_.insert(records_.end(), params.begin(), params.end());
    ++records_count_;
}

void EmfWriter::Padded(uint32_t type, Bytes params)
{
    while (params.size() % 4) params.push_back(0);
    Raw(type, params);
}

// Finds the lowest free handle from 1 upward and reuses any freed by Delete.
int EmfWriter::NewHandle() { return Lowest(handles_, 1); }

// Reserves a handle chosen by the caller and grows the table when it is needed; handles 0 and
// below are ignored.
void EmfWriter::UseHandle(int handle)
{
    if (handle <= 0)
        return;
    if (size_t(handle) >= handles_.size())
        handles_.resize(size_t(handle) + 1, false);
    handles_[size_t(handle)] = true;
}

void EmfWriter::CreateObjectAt(uint32_t type, int handle, const std::vector<int32_t>& fields)
{
    UseHandle(handle);
    std::vector<int32_t> values{handle};
    values.insert(values.end(), fields.begin(), fields.end());
    Record(type, values);
}

void EmfWriter::CreateFontAt(int handle, const LogFont& font)
{
    UseHandle(handle);
    Bytes p;
    Append32(p, uint32_t(handle));
    for (int v : {font.height, font.width, font.escapement, font.orientation, font.weight}) Append32(p, uint32_t(v));
    p.insert(p.end(), font.flags.begin(), font.flags.end());
    // The face becomes exactly 32 UTF-16 units: at most 31 characters, then zeros.
    for (size_t i = 0; i < 32; ++i) Append16(p, i < font.face.size() && i < 31 ? font.face[i] : 0);
    Padded(emr::ExtCreateFontIndirectW, p);
}

int EmfWriter::CreateBrush(MetaColour colour, uint32_t style, uint32_t hatch)
{
    // The handle is taken before the record is built because the record carries it as its first
    // value.
    const int h = NewHandle();
    Record(emr::CreateBrushIndirect, {h, int32_t(style), int32_t(colour), int32_t(hatch)});
    return h;
}

int EmfWriter::CreatePen(MetaColour colour, int width, uint32_t style)
{
    const int h = NewHandle();
    Record(emr::CreatePen, {h, int32_t(style), width, 0, int32_t(colour)});
    return h;
}

int EmfWriter::ExtCreatePen(MetaColour colour, int width, uint32_t style)
{
    const int h = NewHandle();
    Record(emr::ExtCreatePen, {h, 0, 0, 0, 0, int32_t(style), width, 0, int32_t(colour), 0, 0});
    return h;
}

int EmfWriter::CreateFont(const std::string& face, int height, int weight, bool italic)
{
    const int h = NewHandle();
    Bytes p;
    // The payload is 4 + 20 + 8 + 64 = 96 bytes, already a multiple of 4, so Raw needs no padding.
    Append32(p, uint32_t(h));
    Append32(p, uint32_t(-height));
    Append32(p, 0);
    Append32(p, 0);
    Append32(p, 0);
    Append32(p, uint32_t(weight));
    p.push_back(italic ? 1 : 0);
    p.push_back(0);
    p.push_back(0);
    p.push_back(0);
    p.push_back(0);
    p.push_back(0);
    p.push_back(4);
    p.push_back(0);
    // Each face byte is widened to a UTF-16 unit without any conversion.
    for (size_t i = 0; i < 32; ++i) Append16(p, i < face.size() && i < 31 ? uint8_t(face[i]) : 0);
    Raw(emr::ExtCreateFontIndirectW, p);
    return h;
}

void EmfWriter::Select(int handle) { Record(emr::SelectObject, {handle}); }
// ORing in kStockObject lets a player tell stock objects apart from created handles.
void EmfWriter::SelectStock(uint32_t stockObject) { Record(emr::SelectObject, {int32_t(kStockObject | stockObject)}); }

void EmfWriter::Delete(int handle)
{
    Record(emr::DeleteObject, {handle});
    // Handle 0 and out-of-range handles still produce a DeleteObject record but change no table
    // entry.
    if (handle > 0 && size_t(handle) < handles_.size())
        handles_[size_t(handle)] = false;
}

void EmfWriter::SetTextColor(MetaColour c) { Record(emr::SetTextColor, {int32_t(c)}); }
void EmfWriter::SetBkMode(bool transparent) { Record(emr::SetBkMode, {transparent ? 1 : 2}); }
void EmfWriter::SetTextAlign(uint32_t align) { Record(emr::SetTextAlign, {int32_t(align)}); }
void EmfWriter::SetMapMode(uint32_t mode) { Record(emr::SetMapMode, {int32_t(mode)}); }
void EmfWriter::SetWindowExt(int w, int h) { Record(emr::SetWindowExtEx, {w, h}); }
void EmfWriter::SetWindowOrg(int x, int y) { Record(emr::SetWindowOrgEx, {x, y}); }
void EmfWriter::SetViewportExt(int w, int h) { Record(emr::SetViewportExtEx, {w, h}); }
void EmfWriter::SetViewportOrg(int x, int y) { Record(emr::SetViewportOrgEx, {x, y}); }
void EmfWriter::SaveDc() { Record(emr::SaveDc, {}); }
void EmfWriter::RestoreDc(int relative) { Record(emr::RestoreDc, {relative}); }
void EmfWriter::IntersectClipRect(int l, int t, int r, int b) { Record(emr::IntersectClipRect, {l, t, r, b}); }

void EmfWriter::SetWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy)
{
    Bytes p;
    // Six floats make 24 bytes, a multiple of 4, so Raw is enough here.
    for (float f : {m11, m12, m21, m22, dx, dy}) AppendFloat(p, f);
    Raw(emr::SetWorldTransform, p);
}

void EmfWriter::Rectangle(int l, int t, int r, int b) { Record(emr::Rectangle, {l, t, r, b}); }
void EmfWriter::Ellipse(int l, int t, int r, int b) { Record(emr::Ellipse, {l, t, r, b}); }
void EmfWriter::RoundRect(int l, int t, int r, int b, int cw, int ch) { Record(emr::RoundRect, {l, t, r, b, cw, ch}); }

// Writes the points' bounding box, then either the plain point count or the polygon count, total
// point count and per-polygon counts, then the points as 16-bit or 32-bit pairs.
void EmfWriter::Bounded(
    uint32_t type, const std::vector<MetaPoint>& points, bool small, const std::vector<uint32_t>& counts)
{
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (const MetaPoint& p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    // An empty list would otherwise leave the INT_MAX/INT_MIN seeds in the box; it is written as
    // all zeros instead.
    if (points.empty())
        l = t = r = b = 0;
    Bytes p;
    Append32(p, uint32_t(l));
    Append32(p, uint32_t(t));
    Append32(p, uint32_t(r));
    Append32(p, uint32_t(b));
    if (!counts.empty()) {
        Append32(p, uint32_t(counts.size()));
        Append32(p, uint32_t(points.size()));
        for (uint32_t c : counts) Append32(p, c);
    } else {
        Append32(p, uint32_t(points.size()));
    }
    for (const MetaPoint& pt : points) {
        if (small) {
            Append16(p, uint16_t(pt.x));
            Append16(p, uint16_t(pt.y));
        } else {
            Append32(p, uint32_t(pt.x));
            Append32(p, uint32_t(pt.y));
        }
    }
    while (p.size() % 4) p.push_back(0);
    Raw(type, p);
}

void EmfWriter::Polygon(const std::vector<MetaPoint>& points) { Bounded(emr::Polygon, points, false, {}); }
void EmfWriter::Polygon16(const std::vector<MetaPoint>& points) { Bounded(emr::Polygon16, points, true, {}); }
void EmfWriter::Polyline16(const std::vector<MetaPoint>& points) { Bounded(emr::Polyline16, points, true, {}); }
void EmfWriter::PolyBezier16(const std::vector<MetaPoint>& points) { Bounded(emr::PolyBezier16, points, true, {}); }

void EmfWriter::PolyPolygon16(const std::vector<std::vector<MetaPoint>>& polygons)
{
    // Flattens the polygons into one point list and keeps each one's size, so Bounded can write
    // the counts.
    std::vector<MetaPoint> all;
    std::vector<uint32_t> counts;
    for (const auto& poly : polygons) {
        counts.push_back(uint32_t(poly.size()));
        all.insert(all.end(), poly.begin(), poly.end());
    }
    Bounded(emr::PolyPolygon16, all, true, counts);
}

void EmfWriter::MoveTo(int x, int y) { Record(emr::MoveToEx, {x, y}); }
void EmfWriter::LineTo(int x, int y) { Record(emr::LineTo, {x, y}); }
void EmfWriter::BeginPath() { Record(emr::BeginPath, {}); }
void EmfWriter::EndPath() { Record(emr::EndPath, {}); }
void EmfWriter::CloseFigure() { Record(emr::CloseFigure, {}); }
// Each path operation claims the whole picture as its bounds.
void EmfWriter::FillPath() { Record(emr::FillPath, {0, 0, width_, height_}); }
void EmfWriter::StrokePath() { Record(emr::StrokePath, {0, 0, width_, height_}); }
void EmfWriter::StrokeAndFillPath() { Record(emr::StrokeAndFillPath, {0, 0, width_, height_}); }

void EmfWriter::ExtTextOutW(int x, int y, const std::u16string& text)
{
    // The box {0, 0, -1, -1} and the option value 0 are passed together.
    ExtTextOutW(x, y, text, 0, {0, 0, -1, -1}, {});
}

void EmfWriter::ExtTextOutW(int x, int y, const std::u16string& text, uint32_t options, const TextBox& box,
    const std::vector<int32_t>& advances)
{
    // The bounds are an estimate: the writer knows no font metrics.
    const int n = int(text.size());
    Bytes p;
    // The bounds assume 8 units per character and a height of 16, so "ab" at (10, 20) gives (10,
    // 20, 26, 36).
    for (int v : {x, y, x + n * 8, y + 16}) Append32(p, uint32_t(v));
    Append32(p, 1);  // compatible graphics mode
    AppendFloat(p, 0);
    AppendFloat(p, 0);
    Append32(p, uint32_t(x));
    Append32(p, uint32_t(y));
    Append32(p, uint32_t(n));
    // 76 is the offset from the record start: the 8-byte record header, 16 for the bounds, 4 for
    // the mode, 8 for the two floats, and 40 for the text fields up to and including the advance
    // offset.
    Append32(p, 76);  // the string follows the fixed part
    Append32(p, options);
    // The box is written whatever options holds, because the record layout is fixed.
    for (int v : box) Append32(p, uint32_t(v));
    const size_t offDxAt = p.size();
    Append32(p, 0);  // no advances: the player measures the text
    for (char16_t c : text) Append16(p, c);
    // Advances are written only when there is one per character; otherwise the offset stays 0.
    if (!advances.empty() && advances.size() == text.size()) {
        while (p.size() % 4) p.push_back(0);
        // p leaves out the 8-byte record header, hence the +8. For "ab", p is 72 bytes, already
        // aligned, so the offset becomes 80.
        Put32(p.data() + offDxAt, uint32_t(8 + p.size()));
        for (int32_t a : advances) Append32(p, uint32_t(a));
    }
    Padded(emr::ExtTextOutW, p);
}

void EmfWriter::StretchDiBits(int l, int t, int r, int b, int width, int height, const std::vector<uint32_t>& pixels)
{
    Bytes bits;
    const Bytes info = MakeDib(width, height, pixels, bits);
    StretchDiBits(l, t, r - l, b - t, 0, 0, width, height,
        DibBytes{info.data(), uint32_t(info.size()), bits.data(), uint32_t(bits.size())});
}

void EmfWriter::StretchDiBits(
    int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, const DibBytes& dib)
{
    Bytes p;
    // Writes the bounds from the corners, then the destination origin and the source rectangle,
    // ten values in all.
    for (int v : {x, y, x + cx, y + cy, x, y, xSrc, ySrc, cxSrc, cySrc}) Append32(p, uint32_t(v));
    // 80 is the 8-byte record header plus 40 bytes of rectangle values plus 32 bytes of the
    // offset, size, usage, raster-op and extent fields; the bits follow the info part directly.
    Append32(p, 80);  // the info part follows the fixed part
    Append32(p, dib.infoSize);
    Append32(p, 80 + dib.infoSize);
    Append32(p, dib.bitsSize);
    Append32(p, 0);  // colours are RGB values
    Append32(p, rop::SrcCopy);
    Append32(p, uint32_t(cx));
    Append32(p, uint32_t(cy));
    p.insert(p.end(), dib.info, dib.info + dib.infoSize);
    p.insert(p.end(), dib.bits, dib.bits + dib.bitsSize);
    Padded(emr::StretchDiBits, p);
}

Bytes EmfWriter::Finish() const
{
    Bytes out;
    const uint32_t headerSize = 108;
    // The total counts the 108-byte header, the records and the 20-byte end record.
    const uint32_t total = uint32_t(headerSize + records_.size() + 20);
    Append32(out, emr::Header);
    Append32(out, headerSize);
    for (int v : {0, 0, width_, height_}) Append32(out, uint32_t(v));
    // Turns units into hundredths of a millimetre at 96 per inch; width 96 gives 2540. The int64_t
    // product avoids overflow on large sizes.
    for (int64_t v : {int64_t(0), int64_t(0), int64_t(width_) * 2540 / 96, int64_t(height_) * 2540 / 96})
        Append32(out, uint32_t(v));
    Append32(out, kEmfSignature);
    Append32(out, 0x10000);
    Append32(out, total);
    // The record count adds 2 for the header and end records.
    Append32(out, uint32_t(records_count_ + 2));
    // The handle count is the table size, including reserved entry 0, truncated to 16 bits.
    Append16(out, uint16_t(handles_.size()));
    Append16(out, 0);
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 1920);
    Append32(out, 1080);
    Append32(out, 508);
    Append32(out, 286);
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 508000);
    Append32(out, 285750);
    out.insert(out.end(), records_.begin(), records_.end());
    Append32(out, emr::Eof);
    // The end record holds its size of 20, no palette entries, an offset of 16, and its size again
    // as the last field.
    Append32(out, 20);
    Append32(out, 0);
    Append32(out, 16);
    Append32(out, 20);
    return out;
}

}  // namespace meta
