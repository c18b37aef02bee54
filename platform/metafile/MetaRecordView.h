#pragma once
// Typed views of one metafile record, every read checked against the record's
// own size. EmfRecordView reads fields by byte offset from the record's start
// (type at 0, size at 4, parameters from 8); WmfRecordView reads 16-bit
// parameters by index (parameter 0 at byte 6). A field that does not fit reads
// as zero, so a view never reads outside the bytes it was given; Has() says
// whether a record is long enough for the fields a decoder needs, and Array()
// hands out a run of items only when all of them fit. The typed readers
// (points, counted polygons, strings, bitmaps) return false, and leave their
// output empty, when a count claims more items than the record holds; the
// object readers (pens, brushes, fonts) return false for a record too short
// for the object. Where an object's fields sit in its record is known here
// alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "MetaBytes.h"
#include "MetaFiles.h"
#include "MetaRecordTables.h"

namespace meta {

// A pen of a CREATEPEN or EXTCREATEPEN record.
struct PenRecord {
    uint32_t handle = 0;
    uint32_t style = 0;  // the dash kind; for an extended pen also its caps, joins and geometric bit
    int32_t width = 0;
    uint32_t colour = 0;                // 0x00BBGGRR
    uint32_t brushStyle = kBrushSolid;  // an extended pen's brush; a null brush draws nothing
    bool extended = false;

    uint32_t Dash() const { return style & kPenStyleMask; }
    bool Null() const { return Dash() == kPenNull || brushStyle == kBrushNull; }
    bool Geometric() const { return extended && (style & kPenGeometric); }
    // Caps and joins as 0 round, 1 square or bevel, 2 flat or miter.
    int Cap() const
    {
        return (style & kPenCapMask) == kPenCapSquare ? 1 : (style & kPenCapMask) == kPenCapFlat ? 2 : 0;
    }
    int Join() const
    {
        return (style & kPenJoinMask) == kPenJoinBevel ? 1 : (style & kPenJoinMask) == kPenJoinMiter ? 2 : 0;
    }
};

// A brush of a CREATEBRUSHINDIRECT record.
struct BrushRecord {
    uint32_t handle = 0;
    uint32_t style = kBrushSolid;
    uint32_t colour = 0;  // 0x00BBGGRR
    uint32_t hatch = 0;

    bool Null() const { return style == kBrushNull; }
    // The hatch of a hatched brush, -1 for any other brush or an unknown hatch.
    int Hatch() const { return style == kBrushHatched && hatch <= kHatchLast ? int(hatch) : -1; }
};

// A font of an EXTCREATEFONTINDIRECTW record (its logical font part).
struct FontRecord {
    uint32_t handle = 0;
    int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    // italic, underline, strike-out, character set, output precision,
    // clip precision, quality, pitch and family
    uint8_t flags[8] = {};
    std::u16string face;  // at most 32 characters

    bool Italic() const { return flags[0] != 0; }
    bool Underline() const { return flags[1] != 0; }
    bool StrikeOut() const { return flags[2] != 0; }
};

// What a stock object's handle (high bit set) stands for.
struct StockObject {
    enum Kind { Brush, Pen, Font } kind = Brush;
    uint32_t colour = 0;  // of brushes and pens
    bool null = false;
    bool dc = false;          // the device context's own brush or pen, in its default colour
    bool fixedPitch = false;  // of fonts
};

// The stock object a handle names; false for a handle without the high bit
// and for stock objects that are neither brush, pen nor font.
inline bool StockObjectOf(uint32_t handle, StockObject& out)
{
    out = {};
    if (!(handle & kStockObject))
        return false;
    const uint32_t n = handle & ~kStockObject;
    static constexpr uint32_t kGreys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    switch (n) {
    case stock::WhiteBrush:
    case stock::LtGrayBrush:
    case stock::GrayBrush:
    case stock::DkGrayBrush:
    case stock::BlackBrush: out.colour = kGreys[n]; return true;
    case stock::NullBrush: out.null = true; return true;
    case stock::DcBrush:
        out.colour = 0xFFFFFF;
        out.dc = true;
        return true;
    case stock::WhitePen:
    case stock::BlackPen:
    case stock::NullPen:
        out.kind = StockObject::Pen;
        out.colour = n == stock::WhitePen ? 0xFFFFFF : 0;
        out.null = n == stock::NullPen;
        return true;
    case stock::DcPen:
        out.kind = StockObject::Pen;
        out.dc = true;
        return true;
    case stock::OemFixedFont:
    case stock::AnsiFixedFont:
    case stock::AnsiVarFont:
    case stock::SystemFont:
    case stock::DeviceDefaultFont:
    case stock::SystemFixedFont:
    case stock::DefaultGuiFont:
        out.kind = StockObject::Font;
        out.fixedPitch = n == stock::OemFixedFont || n == stock::AnsiFixedFont || n == stock::SystemFixedFont;
        return true;
    default: return false;
    }
}

// Where the colour a record sets or creates sits, in bytes from the record's
// start: the text colour of SETTEXTCOLOR, the colour of a pen or a brush;
// 0 for records without one. A recolouring patches the bytes there.
constexpr size_t EmfColourAt(uint32_t type)
{
    switch (type) {
    case emr::SetTextColor: return 8;
    case emr::CreateBrushIndirect: return 16;
    case emr::CreatePen: return 24;
    case emr::ExtCreatePen: return 40;
    default: return 0;
    }
}
constexpr size_t WmfColourAt(uint16_t function)
{
    switch (function) {
    case wmf::SetTextColor: return 6;
    case wmf::CreateBrushIndirect: return 8;
    case wmf::CreatePenIndirect: return 12;
    default: return 0;
    }
}
// Where an EMF object record (creation, selection, deletion) keeps its handle.
constexpr size_t kEmfHandleAt = 8;

// A point as a record stores it, 16- or 32-bit coordinates widened.
struct RecordPoint {
    int32_t x = 0, y = 0;
    bool operator==(const RecordPoint&) const = default;
};

// A device-independent bitmap inside a record: its info part (header, masks,
// colour table) and its pixel rows, both within the record's bytes.
struct DibBytes {
    const uint8_t* info = nullptr;
    uint32_t infoSize = 0;
    const uint8_t* bits = nullptr;
    uint32_t bitsSize = 0;
};

// The fields of a bitmap info header that the player and the converters use.
// Read() refuses an info part shorter than the 40-byte header or than the
// header's own size.
struct DibHeader {
    uint32_t headerSize = 0;
    int32_t width = 0, height = 0;  // height below zero: rows top down
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;

    bool Read(const uint8_t* info, size_t size)
    {
        if (size < 40 || Get32(info) < 40 || Get32(info) > size)
            return false;
        headerSize = Get32(info);
        width = GetS32(info + 4);
        height = GetS32(info + 8);
        bitsPerPixel = Get16(info + 14);
        compression = Get32(info + 16);
        coloursUsed = Get32(info + 32);
        return true;
    }
    // Entries of the colour table: the count given, or all 2^bpp of a
    // palette picture when it gives none; none above 8 bits per pixel.
    uint32_t TableColours() const
    {
        if (bitsPerPixel > 8)
            return 0;
        return coloursUsed == 0 ? 1u << bitsPerPixel : coloursUsed;
    }
};

class EmfRecordView {
public:
    EmfRecordView(const uint8_t* bytes, uint32_t size) : p_(bytes), size_(size) { }
    EmfRecordView(const Bytes& file, const EmfRecord& record) : p_(file.data() + record.offset), size_(record.size) { }

    uint32_t Size() const { return size_; }
    bool Has(size_t bytes) const { return size_ >= bytes; }

    uint32_t U32(size_t at) const { return Fits(at, 4) ? Get32(p_ + at) : 0; }
    int32_t S32(size_t at) const { return Fits(at, 4) ? GetS32(p_ + at) : 0; }
    uint16_t U16(size_t at) const { return Fits(at, 2) ? Get16(p_ + at) : 0; }
    int16_t S16(size_t at) const { return Fits(at, 2) ? GetS16(p_ + at) : 0; }
    float Float(size_t at) const { return Fits(at, 4) ? GetFloat(p_ + at) : 0.0f; }
    uint8_t U8(size_t at) const { return at < size_ ? p_[at] : 0; }
    // A colour field (0x00BBGGRR) without its flag byte.
    uint32_t Colour(size_t at) const { return U32(at) & 0xFFFFFF; }
    RecordPoint Point(size_t at) const { return {S32(at), S32(at + 4)}; }
    IntRect Rect(size_t at) const { return {S32(at), S32(at + 4), S32(at + 8), S32(at + 12)}; }
    // `count` items of `each` bytes from `at`, or null when they do not all fit.
    const uint8_t* Array(size_t at, uint64_t count, size_t each) const
    {
        if (at > size_ || each == 0 || count > (size_ - at) / each)
            return nullptr;
        return p_ + at;
    }

    // `count` points from `at`, pairs of 16-bit (small) or 32-bit coordinates.
    bool Points(size_t at, uint64_t count, bool small, std::vector<RecordPoint>& out) const
    {
        out.clear();
        const size_t each = small ? 4 : 8;
        const uint8_t* q = Array(at, count, each);
        if (!q)
            return false;
        out.reserve(size_t(count));
        for (uint64_t i = 0; i < count; ++i, q += each)
            out.push_back(small ? RecordPoint{GetS16(q), GetS16(q + 2)} : RecordPoint{GetS32(q), GetS32(q + 4)});
        return true;
    }
    // The points of a one-figure record (polygon, polyline, Bézier and their
    // 16-bit forms): bounds at 8, count at 24, points from 28.
    bool CountedPoints(bool small, std::vector<RecordPoint>& out) const
    {
        out.clear();
        return Has(28) && Points(28, U32(24), small, out);
    }
    // The figures of a poly-polygon or poly-polyline record: figure count at
    // 24, point total at 28, one count per figure from 32, then the points.
    // Refused when the figures' counts add up to more than the points given.
    bool CountedFigures(bool small, std::vector<uint32_t>& counts, std::vector<RecordPoint>& points) const
    {
        counts.clear();
        points.clear();
        if (!Has(32))
            return false;
        const uint32_t figures = U32(24);
        if (!Array(32, figures, 4) || !Points(32 + size_t(figures) * 4, U32(28), small, points))
            return false;
        uint64_t used = 0;
        for (uint32_t i = 0; i < figures; ++i) {
            counts.push_back(U32(32 + 4 * size_t(i)));
            used += counts.back();
        }
        if (used > points.size()) {
            counts.clear();
            points.clear();
            return false;
        }
        return true;
    }
    // `count` characters from `at`, 16-bit (wide) or 8-bit ones widened.
    bool Chars(size_t at, uint64_t count, bool wide, std::u16string& out) const
    {
        out.clear();
        const uint8_t* q = Array(at, count, wide ? 2 : 1);
        if (!q)
            return false;
        for (uint64_t i = 0; i < count; ++i) out.push_back(wide ? char16_t(Get16(q + 2 * i)) : char16_t(q[i]));
        return true;
    }
    // A zero-ended 16-bit string of at most `most` characters from `at` (a font's face name).
    std::u16string Utf16z(size_t at, size_t most) const
    {
        std::u16string out;
        for (size_t i = 0; i < most; ++i) {
            const uint16_t c = U16(at + 2 * i);
            if (!c)
                break;
            out.push_back(char16_t(c));
        }
        return out;
    }
    // The string of a text-output record (EXTTEXTOUTA/W): count at 44,
    // offset at 48, within a record of at least 76 bytes.
    bool TextString(bool wide, std::u16string& out) const
    {
        out.clear();
        return Has(76) && Chars(U32(48), U32(44), wide, out);
    }
    // The advances of a text-output record's `count` characters: offset at 72,
    // one 32-bit value per character, or an (x, y) pair with the option bit
    // 0x2000, of which x is kept. None when the offset is 0.
    bool TextAdvances(uint32_t count, std::vector<int32_t>& out) const
    {
        out.clear();
        const uint32_t at = U32(72);
        const size_t step = (U32(52) & 0x2000) ? 8 : 4;
        if (at == 0 || !Array(at, count, step))
            return false;
        for (uint32_t i = 0; i < count; ++i) out.push_back(S32(at + step * i));
        return true;
    }
    // A bitmap whose info offset, info size, bits offset and bits size are the
    // four 32-bit fields from `fieldsAt`; refused when either part lies outside
    // the record or the info part is shorter than a bitmap info header.
    bool Dib(size_t fieldsAt, DibBytes& out) const
    {
        out = {};
        const uint32_t offInfo = U32(fieldsAt), infoSize = U32(fieldsAt + 4);
        const uint32_t offBits = U32(fieldsAt + 8), bitsSize = U32(fieldsAt + 12);
        if (!Has(fieldsAt + 16) || infoSize < 40 || !Array(offInfo, infoSize, 1) || !Array(offBits, bitsSize, 1))
            return false;
        out = {p_ + offInfo, infoSize, p_ + offBits, bitsSize};
        return true;
    }

    // The handle of an object record (creation, selection, deletion).
    bool Handle(uint32_t& out) const
    {
        out = U32(kEmfHandleAt);
        return Has(kEmfHandleAt + 4);
    }
    // The pen of a CREATEPEN (28 bytes) or EXTCREATEPEN (52 bytes, its
    // style-entry array not read) record.
    bool Pen(PenRecord& out) const
    {
        out = {};
        const uint32_t type = U32(0);
        if (type == emr::CreatePen && Has(28)) {
            out = {U32(8), U32(12), S32(16), Colour(EmfColourAt(type)), kBrushSolid, false};
            return true;
        }
        if (type == emr::ExtCreatePen && Has(52)) {
            out = {U32(8), U32(28), S32(32), Colour(EmfColourAt(type)), U32(36), true};
            return true;
        }
        return false;
    }
    // The brush of a CREATEBRUSHINDIRECT record (24 bytes).
    bool Brush(BrushRecord& out) const
    {
        out = {};
        if (U32(0) != emr::CreateBrushIndirect || !Has(24))
            return false;
        out = {U32(8), U32(12), Colour(EmfColourAt(emr::CreateBrushIndirect)), U32(20)};
        return true;
    }
    // The font of an EXTCREATEFONTINDIRECTW record (at least 104 bytes).
    bool Font(FontRecord& out) const
    {
        out = {};
        if (U32(0) != emr::ExtCreateFontIndirectW || !Has(104))
            return false;
        out.handle = U32(8);
        out.height = S32(12);
        out.width = S32(16);
        out.escapement = S32(20);
        out.orientation = S32(24);
        out.weight = S32(28);
        for (size_t k = 0; k < 8; ++k) out.flags[k] = U8(32 + k);
        out.face = Utf16z(40, 32);
        return true;
    }

private:
    bool Fits(size_t at, size_t bytes) const { return at <= size_ && bytes <= size_ - at; }

    const uint8_t* p_;
    uint32_t size_;
};

class WmfRecordView {
public:
    static constexpr size_t kHeaderBytes = 6;  // size in words (4 bytes), function (2 bytes)

    WmfRecordView(const uint8_t* bytes, size_t sizeBytes) : p_(bytes), size_(sizeBytes) { }
    WmfRecordView(const Bytes& file, const WmfRecord& record) : p_(file.data() + record.offset), size_(record.size) { }

    // The number of 16-bit parameters after the record's header.
    size_t Params() const { return size_ < kHeaderBytes ? 0 : (size_ - kHeaderBytes) / 2; }
    bool HasParams(size_t count) const { return Params() >= count; }

    uint16_t Word(size_t index) const { return index < Params() ? Get16(p_ + kHeaderBytes + 2 * index) : 0; }
    int16_t SWord(size_t index) const { return int16_t(Word(index)); }
    // Two parameters as one 32-bit value, low word first (colours, sizes).
    uint32_t Long(size_t index) const { return uint32_t(Word(index)) | (uint32_t(Word(index + 1)) << 16); }
    // The byte `at` bytes into the parameters (a font's flags and face name).
    uint8_t Byte(size_t at) const { return at < size_ - std::min(size_, kHeaderBytes) ? p_[kHeaderBytes + at] : 0; }
    // `count` items of `each` bytes from parameter `index`, or null when they do not all fit.
    const uint8_t* Array(size_t index, uint64_t count, size_t each) const
    {
        const size_t at = kHeaderBytes + 2 * index;
        if (at > size_ || each == 0 || count > (size_ - at) / each)
            return nullptr;
        return p_ + at;
    }
    // The bytes from parameter `index` to the record's end.
    size_t BytesFrom(size_t index) const
    {
        const size_t at = kHeaderBytes + 2 * index;
        return at < size_ ? size_ - at : 0;
    }

    // `count` points (x, y pairs of 16-bit parameters) from parameter `index`.
    bool Points(size_t index, uint64_t count, std::vector<RecordPoint>& out) const
    {
        out.clear();
        const uint8_t* q = Array(index, count, 4);
        if (!q)
            return false;
        out.reserve(size_t(count));
        for (uint64_t i = 0; i < count; ++i, q += 4) out.push_back({GetS16(q), GetS16(q + 2)});
        return true;
    }
    // The points of a polygon or polyline record: count, then the points.
    bool CountedPoints(std::vector<RecordPoint>& out) const
    {
        out.clear();
        return HasParams(1) && Points(1, Word(0), out);
    }
    // The figures of a poly-polygon record: figure count, one count per
    // figure, then all the points.
    bool CountedFigures(std::vector<uint32_t>& counts, std::vector<RecordPoint>& points) const
    {
        counts.clear();
        points.clear();
        const size_t figures = Word(0);
        if (!HasParams(1) || !Array(1, figures, 2))
            return false;
        uint64_t total = 0;
        for (size_t i = 0; i < figures; ++i) {
            counts.push_back(Word(1 + i));
            total += counts.back();
        }
        if (!Points(1 + figures, total, points)) {
            counts.clear();
            return false;
        }
        return true;
    }
    // `count` 8-bit characters from parameter `index`, widened.
    bool Chars(size_t index, uint64_t count, std::u16string& out) const
    {
        out.clear();
        const uint8_t* q = Array(index, count, 1);
        if (!q)
            return false;
        for (uint64_t i = 0; i < count; ++i) out.push_back(char16_t(q[i]));
        return true;
    }

private:
    const uint8_t* p_;
    size_t size_;
};

}  // namespace meta
