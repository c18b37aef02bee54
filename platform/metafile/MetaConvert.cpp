// Conversion of Windows metafiles into enhanced metafiles (MetaConvert.h).
#include "MetaConvert.h"

#include <algorithm>
#include <cmath>

#include "MetaRecordTables.h"
#include "MetaRecordView.h"
#include "MetaWriter.h"

namespace meta {

namespace {

// ---- WMF → EMF ----

// Bytes of a DIB's info part (header, masks, colour table), or 0 when it is not one we can carry.
size_t DibInfoSize(const uint8_t* dib, size_t size)
{
    // Returns 0 when the header cannot be read, when the colour table has more than 256 entries,
    // or when the info part is longer than size. Example: a 40-byte header with 256 colours gives
    // 40 + 1024 = 1064. Compression 3 with a 40-byte header adds three 4-byte masks, giving 1076.
    DibHeader head;
    if (!head.Read(dib, size))
        return 0;
    const uint32_t colours = head.TableColours();
    if (colours > 256)
        return 0;
    const size_t info =
        head.headerSize + size_t(colours) * 4 + (head.compression == 3 && head.headerSize == 40 ? 12 : 0);
    return info <= size ? info : 0;
}

std::vector<MetaPoint> WriterPoints(const std::vector<RecordPoint>& points)
{
    std::vector<MetaPoint> out;
    out.reserve(points.size());
    for (const RecordPoint& q : points) out.push_back({q.x, q.y});
    return out;
}

// Writes the EMF records for WMF records one at a time. A WMF object in slot
// s becomes EMF handle s + 1; slots of objects an EMF cannot hold (palettes,
// pattern brushes, regions) stay taken so later objects keep their numbers.
class WmfToEmf {
public:
    WmfToEmf(int width, int height) : out_(width, height) { }

    EmfWriter& Out() { return out_; }

    // Each handler returns true when it recognises the function, so the chain stops at the first
    // one that does. A recognised record with too few parameters is still claimed and simply
    // writes nothing. A function that no handler knows is dropped.
    void Record(uint16_t function, const WmfRecordView& v)
    {
        (void)(State(function, v) || Objects(function, v) || Shapes(function, v) || Text(function, v) ||
            Pictures(function, v));
    }

private:
    enum Slot { Free = 0, Converted = 1, Occupied = 2 };

    // Reuses the lowest free slot, or appends one. Example: slots {Converted, Free, Occupied} give
    // slot 1. This keeps a later record's object index pointing at the slot it means.
    uint32_t NewSlot(Slot kind)
    {
        size_t i = 0;
        while (i < slots_.size() && slots_[i]) ++i;
        if (i == slots_.size())
            slots_.push_back(Free);
        slots_[i] = kind;
        return uint32_t(i);
    }

    // Modes, colours, window, saved states and clipping rectangles.
    bool State(uint16_t function, const WmfRecordView& v)
    {
        switch (function) {
        case wmf::SetWindowOrg:
            // WMF parameters come last-first, so word 1 is x and word 0 is y. The same order is
            // reversed throughout below.
            if (v.HasParams(2))
                out_.SetWindowOrg(v.SWord(1), v.SWord(0));
            return true;
        case wmf::SetWindowExt:
            // Extents with a zero side are not written.
            if (v.HasParams(2) && v.SWord(0) != 0 && v.SWord(1) != 0)
                out_.SetWindowExt(v.SWord(1), v.SWord(0));
            return true;
        case wmf::SetBkMode:
        case wmf::SetPolyFillMode:
            if (v.HasParams(1))
                out_.Fields(function == wmf::SetBkMode ? emr::SetBkMode : emr::SetPolyFillMode, {v.SWord(0)});
            return true;
        case wmf::SetTextAlign:
            if (v.HasParams(1))
                out_.SetTextAlign(v.Word(0));
            return true;
        case wmf::SetTextColor:
        case wmf::SetBkColor:
            // Only the low 24 bits of the colour are kept.
            if (v.HasParams(2))
                out_.Fields(function == wmf::SetTextColor ? emr::SetTextColor : emr::SetBkColor,
                    {int32_t(v.Long(0) & 0xFFFFFF)});
            return true;
        case wmf::SaveDc: out_.SaveDc(); return true;
        case wmf::RestoreDc:
            // A negative level is relative and is passed on. Zero or a positive level becomes -1,
            // the most recently saved state.
            if (v.HasParams(1))
                out_.RestoreDc(v.SWord(0) < 0 ? v.SWord(0) : -1);
            return true;
        case wmf::IntersectClipRect:
        case wmf::ExcludeClipRect:
            if (v.HasParams(4))
                out_.Fields(function == wmf::IntersectClipRect ? emr::IntersectClipRect : emr::ExcludeClipRect,
                    {v.SWord(3), v.SWord(2), v.SWord(1), v.SWord(0)});
            return true;
        default: return false;
        }
    }

    bool Objects(uint16_t function, const WmfRecordView& v)
    {
        switch (function) {
        case wmf::CreatePenIndirect: {
            // The slot is taken before the length check, so even a short record keeps the
            // numbering. It then creates an all-zero pen, so the handle still exists for later
            // selects and deletes.
            const int h = int(NewSlot(Converted)) + 1;
            if (v.HasParams(5))
                out_.CreateObjectAt(emr::CreatePen, h, {v.Word(0), v.SWord(1), 0, int32_t(v.Long(3) & 0xFFFFFF)});
            else
                out_.CreateObjectAt(emr::CreatePen, h, {0, 0, 0, 0});
            return true;
        }
        case wmf::CreateBrushIndirect: {
            const int h = int(NewSlot(Converted)) + 1;
            if (v.HasParams(4))
                out_.CreateObjectAt(emr::CreateBrushIndirect, h, {v.Word(0), int32_t(v.Long(1) & 0xFFFFFF), v.Word(3)});
            else
                out_.CreateObjectAt(emr::CreateBrushIndirect, h, {0, 0xFFFFFF, 0});
            return true;
        }
        case wmf::CreateFontIndirect: {
            const int h = int(NewSlot(Converted)) + 1;
            // The first five words are copied as signed values, eight flag bytes come from byte
            // 10, and the face comes from byte 18. The face is read up to 31 bytes or a zero byte,
            // each byte widened to one char16_t with no code-page conversion.
            LogFont f{v.SWord(0), v.SWord(1), v.SWord(2), v.SWord(3), v.SWord(4), {}, {}};
            for (size_t i = 0; i < 8; ++i) f.flags[i] = v.Byte(10 + i);
            for (size_t i = 0; i < 31 && v.Byte(18 + i); ++i) f.face.push_back(char16_t(v.Byte(18 + i)));
            out_.CreateFontAt(h, f);
            return true;
        }
        case wmf::CreatePalette:
        case wmf::CreatePatternBrush:
        case wmf::DibCreatePatternBrush:
        case wmf::CreateRegion:  // objects not converted, whose slots stay taken
            // Nothing is written for these; they only hold their slot until a DeleteObject frees
            // it.
            NewSlot(Occupied);
            return true;
        case wmf::SelectObject:
            // Selecting a free or unconverted slot, or an index past the table, writes nothing.
            if (v.HasParams(1) && v.Word(0) < slots_.size() && slots_[v.Word(0)] == Converted)
                out_.Select(v.Word(0) + 1);
            return true;
        case wmf::DeleteObject:
            // The slot is freed whatever it held, but an EMF delete is written only for converted
            // objects.
            if (v.HasParams(1) && v.Word(0) < slots_.size()) {
                if (slots_[v.Word(0)] == Converted)
                    out_.Delete(v.Word(0) + 1);
                slots_[v.Word(0)] = Free;
            }
            return true;
        default: return false;
        }
    }

    bool Shapes(uint16_t function, const WmfRecordView& v)
    {
        std::vector<RecordPoint> points;
        switch (function) {
        case wmf::MoveTo:
        case wmf::LineTo:
            if (v.HasParams(2))
                (function == wmf::MoveTo ? out_.MoveTo(v.SWord(1), v.SWord(0)) : out_.LineTo(v.SWord(1), v.SWord(0)));
            return true;
        case wmf::Rectangle:
        case wmf::Ellipse:
            if (v.HasParams(4))
                out_.Fields(function == wmf::Rectangle ? emr::Rectangle : emr::Ellipse,
                    {v.SWord(3), v.SWord(2), v.SWord(1), v.SWord(0)});
            return true;
        case wmf::RoundRect:
            if (v.HasParams(6))
                out_.RoundRect(v.SWord(5), v.SWord(4), v.SWord(3), v.SWord(2), v.SWord(1), v.SWord(0));
            return true;
        case wmf::Arc:
        case wmf::Pie:
        case wmf::Chord:
            if (v.HasParams(8))
                out_.Fields(function == wmf::Arc ? emr::Arc
                        : function == wmf::Pie   ? emr::Pie
                                                 : emr::Chord,
                    {v.SWord(7), v.SWord(6), v.SWord(5), v.SWord(4), v.SWord(3), v.SWord(2), v.SWord(1), v.SWord(0)});
            return true;
        case wmf::Polygon:
        case wmf::Polyline:
            // Points that do not fit the record write nothing.
            if (v.CountedPoints(points))
                (function == wmf::Polygon ? out_.Polygon16(WriterPoints(points))
                                          : out_.Polyline16(WriterPoints(points)));
            return true;
        case wmf::PolyPolygon: {
            std::vector<uint32_t> counts;
            if (!v.CountedFigures(counts, points))
                return true;
            std::vector<std::vector<MetaPoint>> figures;
            size_t at = 0;
            // The points arrive as one flat list; at walks through it, figure by figure, in the
            // order of counts.
            for (const uint32_t n : counts) {
                figures.emplace_back();
                for (uint32_t k = 0; k < n; ++k, ++at) figures.back().push_back({points[at].x, points[at].y});
            }
            out_.PolyPolygon16(figures);
            return true;
        }
        default: return false;
        }
    }

    bool Text(uint16_t function, const WmfRecordView& v)
    {
        std::u16string text;
        if (function == wmf::TextOut) {
            // Count, the string padded to whole words, then y and x.
            const size_t n = v.Word(0), after = 1 + (n + 1) / 2;
            if (v.HasParams(1) && v.HasParams(after + 2) && v.Chars(1, n, text))
                out_.ExtTextOutW(v.SWord(after + 1), v.SWord(after), text, 0, {0, 0, -1, -1}, {});
            return true;
        }
        if (function != wmf::ExtTextOut)
            return false;
        // y, x, count, options, the rectangle when the options need one, the string, the advances.
        if (!v.HasParams(4))
            return true;
        const uint32_t n = v.Word(2), options = v.Word(3);
        size_t at = 4;
        TextBox box{0, 0, -1, -1};
        // Only bits 2 and 4 of the options are looked at and forwarded. Either bit means a
        // rectangle in words 4..7, which moves the string to word 8.
        if (options & 6) {
            if (!v.HasParams(8))
                return true;
            box = {v.SWord(4), v.SWord(5), v.SWord(6), v.SWord(7)};
            at = 8;
        }
        if (!v.Chars(at, n, text))
            return true;
        std::vector<int32_t> advances;
        // The advances start after the string, padded to whole words. They are used only when all
        // n fit in the record; otherwise the list stays empty.
        const size_t dxAt = at + (n + 1) / 2;
        if (v.Array(dxAt, n, 2))
            for (uint32_t i = 0; i < n; ++i) advances.push_back(v.SWord(dxAt + i));
        out_.ExtTextOutW(v.SWord(1), v.SWord(0), text, options & 6, box, advances);
        return true;
    }

    bool Pictures(uint16_t function, const WmfRecordView& v)
    {
        switch (function) {
        case wmf::StretchDib:
        case wmf::DibStretchBlt:
        case wmf::DibBitBlt: Blit(function, v); return true;
        // Words 2..5 are height, width, y and x. The first 32-bit parameter goes into the ninth
        // field. The other fields of the 23-field record stay zero, the source part included.
        case wmf::PatBlt: {  // a rectangle filled with the brush
            if (!v.HasParams(6))
                return true;
            const int32_t h = v.SWord(2), w = v.SWord(3), y = v.SWord(4), x = v.SWord(5);
            std::vector<int32_t> fields{x, y, x + w, y + h, x, y, w, h, int32_t(v.Long(0))};
            fields.resize(23, 0);
            out_.Fields(emr::BitBlt, fields);  // without a source bitmap
            return true;
        }
        default: return false;
        }
    }

    void Blit(uint16_t function, const WmfRecordView& v)
    {
        // The bitmap follows the fixed parameters, whose number differs by record.
        const size_t dibAt = function == wmf::StretchDib ? 11 : function == wmf::DibStretchBlt ? 10 : 8;
        const size_t bytes = v.BytesFrom(dibAt);
        if (bytes <= 40)
            return;
        int32_t xd, yd, wd, hd, xs, ys, ws, hs;
        if (function == wmf::StretchDib) {
            hs = v.SWord(3), ws = v.SWord(4), ys = v.SWord(5), xs = v.SWord(6);
            hd = v.SWord(7), wd = v.SWord(8), yd = v.SWord(9), xd = v.SWord(10);
        } else if (function == wmf::DibStretchBlt) {
            hs = v.SWord(2), ws = v.SWord(3), ys = v.SWord(4), xs = v.SWord(5);
            hd = v.SWord(6), wd = v.SWord(7), yd = v.SWord(8), xd = v.SWord(9);
        } else {
            // This record has one width and height, used for both source and destination.
            ys = v.SWord(2), xs = v.SWord(3), hs = hd = v.SWord(4), ws = wd = v.SWord(5), yd = v.SWord(6),
            xd = v.SWord(7);
        }
        const uint8_t* dib = v.Array(dibAt, bytes, 1);
        // The bitmap is split into its info part and its pixel bits. A bitmap DibInfoSize cannot
        // carry writes nothing.
        const size_t info = DibInfoSize(dib, bytes);
        if (!info)
            return;
        out_.StretchDiBits(
            xd, yd, wd, hd, xs, ys, ws, hs, DibBytes{dib, uint32_t(info), dib + info, uint32_t(bytes - info)});
    }

    EmfWriter out_;
    std::vector<Slot> slots_;
};

}  // namespace

void WmfPictureSize(const Bytes& data, const WmfFile& file, int& width, int& height)
{
    width = height = 0;
    // Placeable extents go from file units to hundredths of a millimetre (2540 per inch), then to
    // pixels at 96 per inch, rounded by adding half. Example: 1440 units at 1440 per inch give
    // 2540, then (243840 + 1270) / 2540 = 96 pixels.
    if (file.placeable) {
        const PlaceableHeader& p = file.place;
        const uint32_t extentX = uint32_t(std::abs(p.right - p.left)) * 2540u / p.unitsPerInch;
        const uint32_t extentY = uint32_t(std::abs(p.bottom - p.top)) * 2540u / p.unitsPerInch;
        width = int((extentX * 96 + 1270) / 2540);
        height = int((extentY * 96 + 1270) / 2540);
        return;
    }
    // Without a placeable header, the first SetWindowExt record that fits in data and has two
    // parameters gives the size, as absolute values. With none, the size stays 0 and conversion
    // fails.
    for (const WmfRecord& r : file.records) {
        if (r.function != wmf::SetWindowExt || r.offset + r.size > data.size())
            continue;
        if (const WmfRecordView v(data, r); v.HasParams(2)) {
            height = std::abs(v.SWord(0));
            width = std::abs(v.SWord(1));
            return;
        }
    }
}

FileResult ConvertWmfToEmf(const Bytes& wmf, Bytes& emf, std::vector<int>* emfToWmf)
{
    emf.clear();
    WmfFile file;
    FileResult read = ReadWmf(wmf, file);
    if (!read)
        return read;
    int width = 0, height = 0;
    WmfPictureSize(wmf, file, width, height);
    if (width <= 0 || height <= 0)
        return FileResult::Failure("Windows metafile gives no picture size");
    int orgX = 0, orgY = 0, extX = width, extY = height;
    // A placeable file's window is its bounding box. Otherwise the origin comes from the first
    // SetWindowOrg with two parameters, and the extents are the picture size.
    if (file.placeable) {
        orgX = file.place.left;
        orgY = file.place.top;
        extX = file.place.right - file.place.left;
        extY = file.place.bottom - file.place.top;
    } else {
        for (const WmfRecord& r : file.records)
            if (const WmfRecordView v(wmf, r); r.function == wmf::SetWindowOrg && v.HasParams(2)) {
                orgY = v.SWord(0);
                orgX = v.SWord(1);
                break;
            }
    }
    WmfToEmf convert(width, height);
    EmfWriter& out = convert.Out();
    // The file's window is mapped onto a width × height pixel viewport at the origin. A zero
    // window extent becomes 1.
    out.SetMapMode(8);
    out.SetWindowOrg(orgX, orgY);
    out.SetWindowExt(extX ? extX : 1, extY ? extY : 1);
    out.SetViewportOrg(0, 0);
    out.SetViewportExt(width, height);
    // The WMF record each EMF record after the header came from (-1: none).
    std::vector<int> source(size_t(out.RecordCount() - 2), -1);
    for (size_t index = 0; index < file.records.size(); ++index) {
        convert.Record(file.records[index].function, WmfRecordView(wmf, file.records[index]));
        // Only grows the list, tagging each EMF record this WMF record added with its index.
        // Example: size 5, and a record that writes two makes entries 5 and 6 equal its index. A
        // record that writes nothing adds none.
        source.resize(size_t(out.RecordCount() - 2), int(index));
    }
    // Finish appends the end-of-file record, so one more -1 keeps source the same length as the
    // EMF's records after the header.
    source.push_back(-1);  // the end-of-file record
    emf = out.Finish();
    if (emfToWmf)
        *emfToWmf = source;
    return FileResult::Success();
}

}  // namespace meta
