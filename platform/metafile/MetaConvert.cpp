#include "MetaConvert.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "MetaPlayer.h"
#include "MetaRecordTables.h"

namespace meta {

namespace {

// ---- building records ----

class EmfBuilder {
public:
    void Rec(uint32_t type, const std::vector<int32_t>& values, int source)
    {
        Bytes p;
        for (int32_t v : values) Append32(p, uint32_t(v));
        Raw(type, p, source);
    }
    void Raw(uint32_t type, Bytes params, int source)
    {
        while (params.size() % 4) params.push_back(0);
        Append32(body_, type);
        Append32(body_, uint32_t(8 + params.size()));
        body_.insert(body_.end(), params.begin(), params.end());
        map_.push_back(source);
    }
    void Handle(uint32_t h) { handles_ = std::max(handles_, h + 1); }
    Bytes Finish(int width, int height, std::vector<int>* map)
    {
        Rec(emr::Eof, {0, 16, 20}, -1);
        Bytes out;
        const uint32_t headerSize = 108;
        Append32(out, emr::Header);
        Append32(out, headerSize);
        for (int v : {0, 0, width, height}) Append32(out, uint32_t(v));
        for (int v : {0, 0, int(int64_t(width) * 2540 / 96), int(int64_t(height) * 2540 / 96)})
            Append32(out, uint32_t(v));
        Append32(out, kEmfSignature);
        Append32(out, 0x10000);
        Append32(out, uint32_t(headerSize + body_.size()));
        Append32(out, uint32_t(map_.size() + 1));
        Append16(out, uint16_t(std::min<uint32_t>(handles_, 0xFFFF)));
        Append16(out, 0);
        for (uint32_t v : {0u, 0u, 0u, 1920u, 1080u, 508u, 286u, 0u, 0u, 0u, 508000u, 285750u}) Append32(out, v);
        out.insert(out.end(), body_.begin(), body_.end());
        if (map)
            *map = map_;
        return out;
    }

private:
    Bytes body_;
    std::vector<int> map_;
    uint32_t handles_ = 1;
};

Bytes BoundsOf(const std::vector<std::pair<int, int>>& pts)
{
    int l = 0, t = 0, r = 0, b = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const auto [x, y] = pts[i];
        if (i == 0 || x < l)
            l = x;
        if (i == 0 || y < t)
            t = y;
        if (i == 0 || x > r)
            r = x;
        if (i == 0 || y > b)
            b = y;
    }
    Bytes out;
    for (int v : {l, t, r, b}) Append32(out, uint32_t(v));
    return out;
}

Bytes Utf16Text(int32_t x, int32_t y, const std::u16string& text, uint32_t options, const int32_t* rect,
    const std::vector<int32_t>& advances = {})
{
    Bytes p;
    for (int v : {x, y, x + int(text.size()) * 8, y + 16}) Append32(p, uint32_t(v));
    Append32(p, 1);
    AppendFloat(p, 0);
    AppendFloat(p, 0);
    Append32(p, uint32_t(x));
    Append32(p, uint32_t(y));
    Append32(p, uint32_t(text.size()));
    Append32(p, 76);
    Append32(p, options);
    for (int i = 0; i < 4; ++i) Append32(p, uint32_t(rect ? rect[i] : (i < 2 ? 0 : -1)));
    const size_t offDxAt = p.size();
    Append32(p, 0);
    for (char16_t c : text) Append16(p, c);
    if (!advances.empty() && advances.size() == text.size()) {
        while (p.size() % 4) p.push_back(0);
        Put32(p.data() + offDxAt, uint32_t(8 + p.size()));
        for (int32_t a : advances) Append32(p, uint32_t(a));
    }
    return p;
}

// Bytes of a DIB's info part (header, masks, colour table), or 0 when it is not one we can carry.
size_t DibInfoSize(const uint8_t* dib, size_t size)
{
    if (size < 40)
        return 0;
    const uint32_t headerSize = Get32(dib);
    if (headerSize < 40 || headerSize > size)
        return 0;
    const int bpp = Get16(dib + 14);
    const uint32_t compression = Get32(dib + 16);
    uint32_t colours = Get32(dib + 32);
    if (bpp <= 8 && colours == 0)
        colours = 1u << bpp;
    if (bpp > 8)
        colours = 0;
    if (colours > 256)
        return 0;
    size_t info = headerSize + size_t(colours) * 4 + (compression == 3 && headerSize == 40 ? 12 : 0);
    return info <= size ? info : 0;
}

}  // namespace

void WmfPictureSize(const Bytes& data, const WmfFile& file, int& width, int& height)
{
    width = height = 0;
    if (file.placeable) {
        const PlaceableHeader& p = file.place;
        const uint32_t extentX = uint32_t(std::abs(p.right - p.left)) * 2540u / p.unitsPerInch;
        const uint32_t extentY = uint32_t(std::abs(p.bottom - p.top)) * 2540u / p.unitsPerInch;
        width = int((extentX * 96 + 1270) / 2540);
        height = int((extentY * 96 + 1270) / 2540);
        return;
    }
    for (const WmfRecord& r : file.records)
        if (r.function == wmf::SetWindowExt && r.size >= 10 && r.offset + 10 <= data.size()) {
            height = std::abs(GetS16(data.data() + r.offset + 6));
            width = std::abs(GetS16(data.data() + r.offset + 8));
            return;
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
    if (file.placeable) {
        orgX = file.place.left;
        orgY = file.place.top;
        extX = file.place.right - file.place.left;
        extY = file.place.bottom - file.place.top;
    } else {
        for (const WmfRecord& r : file.records)
            if (r.function == wmf::SetWindowOrg && r.size >= 10) {
                orgY = GetS16(wmf.data() + r.offset + 6);
                orgX = GetS16(wmf.data() + r.offset + 8);
                break;
            }
    }
    EmfBuilder out;
    out.Rec(emr::SetMapMode, {8}, -1);
    out.Rec(emr::SetWindowOrgEx, {orgX, orgY}, -1);
    out.Rec(emr::SetWindowExtEx, {extX ? extX : 1, extY ? extY : 1}, -1);
    out.Rec(emr::SetViewportOrgEx, {0, 0}, -1);
    out.Rec(emr::SetViewportExtEx, {width, height}, -1);

    std::vector<int> slots;  // slot -> 1 converted object, 2 occupied without an EMF object, 0 free
    auto newSlot = [&](int kind) {
        size_t i = 0;
        while (i < slots.size() && slots[i]) ++i;
        if (i == slots.size())
            slots.push_back(0);
        slots[i] = kind;
        return uint32_t(i);
    };

    for (size_t index = 0; index < file.records.size(); ++index) {
        const WmfRecord& r = file.records[index];
        const uint8_t* p = wmf.data() + r.offset;
        const int src = int(index);
        auto S = [&](size_t at) -> int32_t { return at + 2 <= r.size ? GetS16(p + at) : 0; };
        auto has = [&](size_t bytes) { return r.size >= bytes; };
        switch (r.function) {
        case wmf::SetWindowOrg:
            if (has(10))
                out.Rec(emr::SetWindowOrgEx, {S(8), S(6)}, src);
            break;
        case wmf::SetWindowExt:
            if (has(10) && S(6) != 0 && S(8) != 0)
                out.Rec(emr::SetWindowExtEx, {S(8), S(6)}, src);
            break;
        case wmf::SetBkMode:
            if (has(8))
                out.Rec(emr::SetBkMode, {S(6)}, src);
            break;
        case wmf::SetPolyFillMode:
            if (has(8))
                out.Rec(emr::SetPolyFillMode, {S(6)}, src);
            break;
        case wmf::SetTextAlign:
            if (has(8))
                out.Rec(emr::SetTextAlign, {int32_t(Get16(p + 6))}, src);
            break;
        case wmf::SetTextColor:
            if (has(10))
                out.Rec(emr::SetTextColor, {int32_t(Get32(p + 6) & 0xFFFFFF)}, src);
            break;
        case wmf::SetBkColor:
            if (has(10))
                out.Rec(emr::SetBkColor, {int32_t(Get32(p + 6) & 0xFFFFFF)}, src);
            break;
        case wmf::SaveDc: out.Rec(emr::SaveDc, {}, src); break;
        case wmf::RestoreDc:
            if (has(8))
                out.Rec(emr::RestoreDc, {S(6) < 0 ? S(6) : -1}, src);
            break;
        case wmf::IntersectClipRect:
        case 0x0415:  // exclude clip rectangle
            if (has(14))
                out.Rec(r.function == wmf::IntersectClipRect ? emr::IntersectClipRect : emr::ExcludeClipRect,
                    {S(12), S(10), S(8), S(6)}, src);
            break;
        case wmf::CreatePenIndirect: {
            const uint32_t h = newSlot(1) + 1;
            out.Handle(h);
            if (has(16))
                out.Rec(emr::CreatePen, {int32_t(h), int32_t(Get16(p + 6)), S(8), 0, int32_t(Get32(p + 12) & 0xFFFFFF)},
                    src);
            else
                out.Rec(emr::CreatePen, {int32_t(h), 0, 0, 0, 0}, src);
            break;
        }
        case wmf::CreateBrushIndirect: {
            const uint32_t h = newSlot(1) + 1;
            out.Handle(h);
            if (has(14))
                out.Rec(emr::CreateBrushIndirect,
                    {int32_t(h), int32_t(Get16(p + 6)), int32_t(Get32(p + 8) & 0xFFFFFF), int32_t(Get16(p + 12))}, src);
            else
                out.Rec(emr::CreateBrushIndirect, {int32_t(h), 0, 0xFFFFFF, 0}, src);
            break;
        }
        case wmf::CreateFontIndirect: {
            const uint32_t h = newSlot(1) + 1;
            out.Handle(h);
            Bytes f;
            Append32(f, h);
            Append32(f, uint32_t(S(6)));
            Append32(f, uint32_t(S(8)));
            Append32(f, uint32_t(S(10)));
            Append32(f, uint32_t(S(12)));
            Append32(f, uint32_t(S(14)));
            for (size_t i = 16; i < 24; ++i) f.push_back(i < r.size ? p[i] : 0);
            bool ended = false;
            for (size_t i = 0; i < 32; ++i) {
                const size_t at = 24 + i;
                uint8_t c = !ended && at < r.size && i < 31 ? p[at] : 0;
                if (!c)
                    ended = true;
                Append16(f, c);
            }
            out.Raw(emr::ExtCreateFontIndirectW, f, src);
            break;
        }
        case 0x00F7:  // palette
        case 0x01F9:  // pattern brush
        case 0x0142:  // DIB pattern brush
        case 0x06FF:  // region
            newSlot(2);
            break;
        case wmf::SelectObject:
            if (has(8) && size_t(Get16(p + 6)) < slots.size() && slots[Get16(p + 6)] == 1)
                out.Rec(emr::SelectObject, {int32_t(Get16(p + 6)) + 1}, src);
            break;
        case wmf::DeleteObject:
            if (has(8) && size_t(Get16(p + 6)) < slots.size()) {
                if (slots[Get16(p + 6)] == 1)
                    out.Rec(emr::DeleteObject, {int32_t(Get16(p + 6)) + 1}, src);
                slots[Get16(p + 6)] = 0;
            }
            break;
        case wmf::MoveTo:
            if (has(10))
                out.Rec(emr::MoveToEx, {S(8), S(6)}, src);
            break;
        case wmf::LineTo:
            if (has(10))
                out.Rec(emr::LineTo, {S(8), S(6)}, src);
            break;
        case wmf::Rectangle:
        case wmf::Ellipse:
            if (has(14))
                out.Rec(r.function == wmf::Rectangle ? emr::Rectangle : emr::Ellipse, {S(12), S(10), S(8), S(6)}, src);
            break;
        case wmf::RoundRect:
            if (has(18))
                out.Rec(emr::RoundRect, {S(16), S(14), S(12), S(10), S(8), S(6)}, src);
            break;
        case wmf::Arc:
        case wmf::Pie:
        case wmf::Chord:
            if (has(22))
                out.Rec(r.function == wmf::Arc   ? emr::Arc
                        : r.function == wmf::Pie ? emr::Pie
                                                 : emr::Chord,
                    {S(20), S(18), S(16), S(14), S(12), S(10), S(8), S(6)}, src);
            break;
        case wmf::Polygon:
        case wmf::Polyline: {
            if (!has(8))
                break;
            const uint32_t n = Get16(p + 6);
            if (8 + size_t(n) * 4 > r.size)
                break;
            std::vector<std::pair<int, int>> pts;
            for (uint32_t i = 0; i < n; ++i) pts.push_back({S(8 + 4 * i), S(10 + 4 * i)});
            Bytes b = BoundsOf(pts);
            Append32(b, n);
            for (auto [x, y] : pts) {
                Append16(b, uint16_t(x));
                Append16(b, uint16_t(y));
            }
            out.Raw(r.function == wmf::Polygon ? emr::Polygon16 : emr::Polyline16, b, src);
            break;
        }
        case wmf::PolyPolygon: {
            if (!has(8))
                break;
            const uint32_t polys = Get16(p + 6);
            if (8 + size_t(polys) * 2 > r.size)
                break;
            size_t total = 0;
            for (uint32_t i = 0; i < polys; ++i) total += Get16(p + 8 + 2 * i);
            const size_t at = 8 + size_t(polys) * 2;
            if (at + total * 4 > r.size)
                break;
            std::vector<std::pair<int, int>> pts;
            for (size_t i = 0; i < total; ++i) pts.push_back({S(at + 4 * i), S(at + 4 * i + 2)});
            Bytes b = BoundsOf(pts);
            Append32(b, polys);
            Append32(b, uint32_t(total));
            for (uint32_t i = 0; i < polys; ++i) Append32(b, Get16(p + 8 + 2 * i));
            for (auto [x, y] : pts) {
                Append16(b, uint16_t(x));
                Append16(b, uint16_t(y));
            }
            out.Raw(emr::PolyPolygon16, b, src);
            break;
        }
        case wmf::TextOut: {
            if (!has(8))
                break;
            const uint32_t n = Get16(p + 6);
            const size_t after = 8 + ((n + 1) & ~1u);
            if (after + 4 > r.size)
                break;
            std::u16string text;
            for (uint32_t i = 0; i < n; ++i) text.push_back(char16_t(p[8 + i]));
            out.Raw(emr::ExtTextOutW, Utf16Text(S(after + 2), S(after), text, 0, nullptr), src);
            break;
        }
        case wmf::ExtTextOut: {
            if (!has(14))
                break;
            const int32_t y = S(6), x = S(8);
            const uint32_t n = Get16(p + 10), options = Get16(p + 12);
            size_t at = 14;
            int32_t rect[4] = {0, 0, -1, -1};
            if (options & 6) {
                if (!has(22))
                    break;
                rect[0] = S(14), rect[1] = S(16), rect[2] = S(18), rect[3] = S(20);
                at = 22;
            }
            if (at + n > r.size)
                break;
            std::u16string text;
            for (uint32_t i = 0; i < n; ++i) text.push_back(char16_t(p[at + i]));
            std::vector<int32_t> advances;
            const size_t dxAt = at + ((n + 1) & ~1u);
            if (dxAt + size_t(n) * 2 <= r.size)
                for (uint32_t i = 0; i < n; ++i) advances.push_back(S(dxAt + 2 * i));
            out.Raw(emr::ExtTextOutW, Utf16Text(x, y, text, options & 6, rect, advances), src);
            break;
        }
        case wmf::StretchDib:
        case 0x0B41:    // DIB stretch blit
        case 0x0940: {  // DIB bit blit
            size_t dibAt = r.function == wmf::StretchDib ? 28 : r.function == 0x0B41 ? 26 : 22;
            if (r.size <= dibAt + 40)
                break;
            int32_t xd, yd, wd, hd, xs, ys, ws, hs;
            if (r.function == wmf::StretchDib) {
                hs = S(12), ws = S(14), ys = S(16), xs = S(18), hd = S(20), wd = S(22), yd = S(24), xd = S(26);
            } else if (r.function == 0x0B41) {
                hs = S(10), ws = S(12), ys = S(14), xs = S(16), hd = S(18), wd = S(20), yd = S(22), xd = S(24);
            } else {
                ys = S(10), xs = S(12), hs = hd = S(14), ws = wd = S(16), yd = S(18), xd = S(20);
            }
            const size_t info = DibInfoSize(p + dibAt, r.size - dibAt);
            if (!info)
                break;
            const size_t bits = r.size - dibAt - info;
            Bytes b;
            for (int v : {xd, yd, xd + wd, yd + hd, xd, yd, xs, ys, ws, hs}) Append32(b, uint32_t(v));
            Append32(b, 80);
            Append32(b, uint32_t(info));
            Append32(b, uint32_t(80 + info));
            Append32(b, uint32_t(bits));
            Append32(b, 0);
            Append32(b, 0x00CC0020);
            Append32(b, uint32_t(wd));
            Append32(b, uint32_t(hd));
            b.insert(b.end(), p + dibAt, p + r.size);
            out.Raw(emr::StretchDiBits, b, src);
            break;
        }
        case 0x061D: {  // pattern blit: a rectangle filled with the brush
            if (!has(18))
                break;
            const int32_t h = S(10), w = S(12), y = S(14), x = S(16);
            std::vector<int32_t> v{x, y, x + w, y + h, x, y, w, h, int32_t(Get32(p + 6))};
            v.resize(23, 0);
            out.Rec(76, v, src);
            break;
        }
        default: break;
        }
    }
    emf = out.Finish(width, height, emfToWmf);
    return FileResult::Success();
}

// ---- EMF → WMF ----

namespace {

struct Mapping {
    int mapMode = 1;
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1, vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    double w11 = 1, w12 = 0, w21 = 0, w22 = 1, wdx = 0, wdy = 0;
};

class WmfBuilder {
public:
    void Rec(uint16_t function, const std::vector<int>& words, int emfIndex)
    {
        Bytes p;
        for (int w : words) Append16(p, uint16_t(std::clamp(w, -32768, 65535)));
        Raw(function, p, emfIndex);
    }
    void Raw(uint16_t function, Bytes params, int emfIndex)
    {
        if (params.size() % 2)
            params.push_back(0);
        const uint32_t words = uint32_t(3 + params.size() / 2);
        Append32(body_, words);
        Append16(body_, function);
        body_.insert(body_.end(), params.begin(), params.end());
        maxWords_ = std::max(maxWords_, words);
        if (emfIndex >= 0 && size_t(emfIndex) < first_.size() && first_[size_t(emfIndex)] < 0)
            first_[size_t(emfIndex)] = count_;
        ++count_;
    }
    int NewSlot()
    {
        size_t i = 0;
        while (i < slots_.size() && slots_[i]) ++i;
        if (i == slots_.size())
            slots_.push_back(false);
        slots_[i] = true;
        objects_ = std::max(objects_, uint32_t(i + 1));
        return int(i);
    }
    void Free(int slot)
    {
        if (slot >= 0 && size_t(slot) < slots_.size())
            slots_[size_t(slot)] = false;
    }
    std::vector<int> first_;
    Bytes Finish(int width, int height, int k)
    {
        Append32(body_, 3);
        Append16(body_, wmf::Eof);
        Bytes out = MakePlaceableHeader(
            0, 0, int16_t(std::min(width * k, 32767)), int16_t(std::min(height * k, 32767)), uint16_t(96 * k));
        Append16(out, 1);
        Append16(out, 9);
        Append16(out, 0x0300);
        Append32(out, uint32_t(9 + body_.size() / 2));
        Append16(out, uint16_t(std::max<uint32_t>(objects_, 1)));
        Append32(out, maxWords_);
        Append16(out, 0);
        out.insert(out.end(), body_.begin(), body_.end());
        return out;
    }

private:
    Bytes body_;
    std::vector<bool> slots_;
    uint32_t objects_ = 0;
    uint32_t maxWords_ = 3;
    int count_ = 0;
};

Bytes Latin1(const std::u16string& text)
{
    Bytes b;
    for (char16_t c : text) b.push_back(c < 0x100 ? uint8_t(c) : uint8_t('?'));
    return b;
}

}  // namespace

FileResult ConvertEmfToWmf(const Bytes& emf, Bytes& wmfOut, std::vector<int>* emfToWmf)
{
    wmfOut.clear();
    EmfFile file;
    FileResult read = ReadEmf(emf, file);
    if (!read)
        return read;
    const IntRect& bounds = file.header.bounds;
    const PictureExtent size = EmfPictureSize(file.header);
    const int width = int(std::clamp<int64_t>(size.width, 1, 1 << 24)),
              height = int(std::clamp<int64_t>(size.height, 1, 1 << 24));
    // Device units (the bounds) to pixels of the picture's size.
    const double fx = width / double(std::max<int64_t>(1, bounds.Width())),
                 fy = height / double(std::max<int64_t>(1, bounds.Height()));
    const DeviceScale device = ReferenceDevice(file.header);

    // Units per pixel: 3 (288 units per inch), fewer when 3 would not fit the 16-bit box.
    const int unitsPerPixel = std::clamp(32767 / std::max(width, height), 1, 3);
    WmfBuilder out;
    out.first_.assign(file.records.size(), -1);
    out.Rec(wmf::SetWindowOrg, {0, 0}, -1);
    out.Rec(wmf::SetWindowExt, {std::min(height * unitsPerPixel, 32767), std::min(width * unitsPerPixel, 32767)}, -1);

    Mapping m;
    std::vector<Mapping> saved;
    double sx = 3, sy = 3, tx = 0, ty = 0, txy = 0, tyx = 0;  // logical -> WMF units
    auto update = [&] {
        const PageScale page = PageScaleOf(m.mapMode, m.winExtX, m.winExtY, m.vpExtX, m.vpExtY, device);
        const double px = page.x, py = page.y;
        // world, then page (scale px/py about the window and viewport origins), then ×3 from the bounds
        sx = unitsPerPixel * fx * m.w11 * px;
        txy = unitsPerPixel * fx * m.w21 * px;
        tx = unitsPerPixel * fx * ((m.wdx - m.winOrgX) * px + m.vpOrgX - bounds.left);
        tyx = unitsPerPixel * fy * m.w12 * py;
        sy = unitsPerPixel * fy * m.w22 * py;
        ty = unitsPerPixel * fy * ((m.wdy - m.winOrgY) * py + m.vpOrgY - bounds.top);
    };
    update();
    auto X = [&](double x, double y) { return int(std::lround(std::clamp(x * sx + y * txy + tx, -32768.0, 32767.0))); };
    auto Y = [&](double x, double y) { return int(std::lround(std::clamp(x * tyx + y * sy + ty, -32768.0, 32767.0))); };
    auto len = [&](double v) {
        return int(std::lround(std::min(std::fabs(v) * std::sqrt(std::fabs(sx * sy - txy * tyx)), 32767.0)));
    };

    std::map<uint32_t, int> slotOf;     // EMF handle -> WMF slot
    std::map<uint32_t, int> stockSlot;  // stock object -> WMF slot
    int penSlot = -1;                   // WMF slot of the selected pen, -1 the default one
    int nullPenSlot = -1;
    double curX = 0, curY = 0;
    bool inPath = false;
    std::vector<std::vector<std::pair<double, double>>>
        path;  // logical points at the time they were added, already in WMF units
    std::vector<bool> pathClosed;

    auto selectPen = [&](int slot, int index) {
        if (slot >= 0)
            out.Rec(wmf::SelectObject, {slot}, index);
    };
    auto polyWords = [&](const std::vector<std::pair<int, int>>& pts) {
        std::vector<int> w{int(pts.size())};
        for (auto [x, y] : pts) {
            w.push_back(x);
            w.push_back(y);
        }
        return w;
    };
    auto pathPoint = [&](double x, double y) -> std::pair<double, double> { return {X(x, y), Y(x, y)}; };
    auto ensureFigure = [&] {
        if (path.empty() || pathClosed.back()) {
            path.push_back({pathPoint(curX, curY)});
            pathClosed.push_back(false);
        }
    };
    auto bezier = [](std::pair<double, double> p0, std::pair<double, double> p1, std::pair<double, double> p2,
                      std::pair<double, double> p3) {
        std::vector<std::pair<double, double>> points;
        for (int i = 1; i <= 16; ++i) {
            const double t = i / 16.0, u = 1 - t;
            points.push_back({u * u * u * p0.first + 3 * u * u * t * p1.first + 3 * u * t * t * p2.first +
                    t * t * t * p3.first,
                u * u * u * p0.second + 3 * u * u * t * p1.second + 3 * u * t * t * p2.second + t * t * t * p3.second});
        }
        return points;
    };

    for (size_t i = 1; i < file.records.size(); ++i) {
        const EmfRecord& r = file.records[i];
        const uint8_t* p = emf.data() + r.offset;
        const int idx = int(i - 1);
        auto I = [&](size_t at) { return GetS32(p + at); };
        auto has = [&](size_t bytes) { return r.size >= bytes; };
        auto readPoints = [&](size_t at, uint32_t n, bool small, std::vector<std::pair<double, double>>& pts) {
            const size_t each = small ? 4 : 8;
            if (at > r.size || n > (r.size - at) / each)
                return false;
            pts.clear();
            for (uint32_t k = 0; k < n; ++k) {
                const uint8_t* q = p + at + k * each;
                pts.push_back(small ? std::pair<double, double>{GetS16(q), GetS16(q + 2)}
                                    : std::pair<double, double>{GetS32(q), GetS32(q + 4)});
            }
            return true;
        };
        std::vector<std::pair<double, double>> pts;
        switch (r.type) {
        case emr::SetMapMode:
            if (has(12) && Get32(p + 8) >= 1 && Get32(p + 8) <= 8)
                m.mapMode = I(8), update();
            break;
        case emr::SetWindowExtEx:
            if (has(16) && I(8) && I(12))
                m.winExtX = I(8), m.winExtY = I(12), update();
            break;
        case emr::SetWindowOrgEx:
            if (has(16))
                m.winOrgX = I(8), m.winOrgY = I(12), update();
            break;
        case emr::SetViewportExtEx:
            if (has(16) && I(8) && I(12))
                m.vpExtX = I(8), m.vpExtY = I(12), update();
            break;
        case emr::SetViewportOrgEx:
            if (has(16))
                m.vpOrgX = I(8), m.vpOrgY = I(12), update();
            break;
        case emr::SetWorldTransform:
        case emr::ModifyWorldTransform: {
            if (!has(r.type == emr::SetWorldTransform ? 32 : 36))
                break;
            double x[6];
            bool finite = true;
            for (int k = 0; k < 6; ++k) {
                x[k] = GetFloat(p + 8 + 4 * k);
                finite = finite && std::isfinite(x[k]);
            }
            if (!finite)
                break;
            const uint32_t mode = r.type == emr::SetWorldTransform ? 4 : Get32(p + 32);
            auto set = [&](double a, double b, double c, double d, double e, double f) {
                m.w11 = a, m.w12 = b, m.w21 = c, m.w22 = d, m.wdx = e, m.wdy = f;
            };
            const double a = m.w11, b = m.w12, c = m.w21, d = m.w22, e = m.wdx, f = m.wdy;
            if (mode == 1)
                set(1, 0, 0, 1, 0, 0);
            else if (mode == 4)
                set(x[0], x[1], x[2], x[3], x[4], x[5]);
            else if (mode == 2)  // new · old
                set(x[0] * a + x[1] * c, x[0] * b + x[1] * d, x[2] * a + x[3] * c, x[2] * b + x[3] * d,
                    x[4] * a + x[5] * c + e, x[4] * b + x[5] * d + f);
            else if (mode == 3)  // old · new
                set(a * x[0] + b * x[2], a * x[1] + b * x[3], c * x[0] + d * x[2], c * x[1] + d * x[3],
                    e * x[0] + f * x[2] + x[4], e * x[1] + f * x[3] + x[5]);
            update();
            break;
        }
        case emr::SaveDc:
            saved.push_back(m);
            out.Rec(wmf::SaveDc, {}, idx);
            break;
        case emr::RestoreDc:
            if (has(12) && I(8) < 0 && size_t(-int64_t(I(8))) <= saved.size()) {
                const size_t keep = saved.size() - size_t(-int64_t(I(8)));
                m = saved[keep];
                saved.resize(keep);
                update();
                out.Rec(wmf::RestoreDc, {I(8)}, idx);
            }
            break;
        case emr::SetBkMode:
        case emr::SetPolyFillMode:
        case emr::SetTextAlign:
            if (has(12))
                out.Rec(r.type == emr::SetBkMode         ? wmf::SetBkMode
                        : r.type == emr::SetPolyFillMode ? wmf::SetPolyFillMode
                                                         : wmf::SetTextAlign,
                    {I(8) & 0xFFFF, 0}, idx);
            break;
        case emr::SetTextColor:
        case emr::SetBkColor:
            if (has(12))
                out.Rec(r.type == emr::SetTextColor ? wmf::SetTextColor : wmf::SetBkColor,
                    {int(Get16(p + 8)), int(Get16(p + 10) & 0xFF)}, idx);
            break;
        case emr::CreateBrushIndirect:
        case emr::CreatePen:
        case emr::ExtCreatePen:
        case emr::ExtCreateFontIndirectW: {
            const size_t need = r.type == emr::CreateBrushIndirect ? 24
                : r.type == emr::CreatePen                         ? 28
                : r.type == emr::ExtCreatePen                      ? 52
                                                                   : 104;
            if (!has(need))
                break;
            const uint32_t handle = Get32(p + 8);
            if (auto it = slotOf.find(handle); it != slotOf.end()) {
                out.Rec(wmf::DeleteObject, {it->second}, -1);
                out.Free(it->second);
                slotOf.erase(it);
            }
            if (r.type == emr::CreateBrushIndirect) {
                const uint32_t c = Get32(p + 16) & 0xFFFFFF;
                out.Rec(wmf::CreateBrushIndirect,
                    {int(Get32(p + 12) & 0xFFFF), int(c & 0xFFFF), int(c >> 16), int(Get32(p + 20) & 0xFFFF)}, idx);
            } else if (r.type == emr::CreatePen) {
                const uint32_t c = Get32(p + 24) & 0xFFFFFF;
                out.Rec(wmf::CreatePenIndirect,
                    {int(Get32(p + 12) & 0xF), len(I(16)), 0, int(c & 0xFFFF), int(c >> 16)}, idx);
            } else if (r.type == emr::ExtCreatePen) {
                const uint32_t c = Get32(p + 40) & 0xFFFFFF, style = Get32(p + 28);
                const int wmfStyle = Get32(p + 36) == kBrushNull ? 5 : int(style & 0xF);
                const int w = (style & 0x10000) ? len(I(32)) : 0;
                out.Rec(wmf::CreatePenIndirect, {wmfStyle, w, 0, int(c & 0xFFFF), int(c >> 16)}, idx);
            } else {
                Bytes f;
                Append16(f, uint16_t(int16_t(std::clamp(I(12) < 0 ? -len(I(12)) : len(I(12)), -32768, 32767))));
                Append16(f, uint16_t(len(I(16))));
                Append16(f, uint16_t(I(20)));
                Append16(f, uint16_t(I(24)));
                Append16(f, uint16_t(I(28)));
                f.insert(f.end(), p + 32, p + 40);
                for (int k = 0; k < 31; ++k) {
                    const uint16_t ch = Get16(p + 40 + 2 * k);
                    if (!ch)
                        break;
                    f.push_back(ch < 0x100 ? uint8_t(ch) : uint8_t('?'));
                }
                f.push_back(0);
                out.Raw(wmf::CreateFontIndirect, f, idx);
            }
            slotOf[handle] = out.NewSlot();
            break;
        }
        case emr::SelectObject: {
            if (!has(12))
                break;
            const uint32_t h = Get32(p + 8);
            int slot = -1;
            bool pen = false;
            if (h & kStockObject) {
                const uint32_t n = h & ~kStockObject;
                if (auto it = stockSlot.find(n); it != stockSlot.end()) {
                    slot = it->second;
                } else if (n <= 8) {
                    static const uint32_t greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
                    if (n <= 4)
                        out.Rec(wmf::CreateBrushIndirect, {0, int(greys[n] & 0xFFFF), int(greys[n] >> 16), 0}, -1);
                    else if (n == 5)
                        out.Rec(wmf::CreateBrushIndirect, {1, 0, 0, 0}, -1);
                    else
                        out.Rec(
                            wmf::CreatePenIndirect, {n == 8 ? 5 : 0, 0, 0, n == 6 ? 0xFFFF : 0, n == 6 ? 0xFF : 0}, -1);
                    slot = out.NewSlot();
                    stockSlot[n] = slot;
                }
                pen = n >= 6 && n <= 8;
            } else if (auto it = slotOf.find(h); it != slotOf.end()) {
                slot = it->second;
                // A pen's creation record is CREATEPEN or EXTCREATEPEN: find which by the record that made it.
                for (size_t k = i; k-- > 1;) {
                    const EmfRecord& c = file.records[k];
                    if ((c.type == emr::CreatePen || c.type == emr::ExtCreatePen ||
                            c.type == emr::CreateBrushIndirect || c.type == emr::ExtCreateFontIndirectW) &&
                        c.size >= 12 && Get32(emf.data() + c.offset + 8) == h) {
                        pen = c.type == emr::CreatePen || c.type == emr::ExtCreatePen;
                        break;
                    }
                }
            }
            if (slot >= 0) {
                out.Rec(wmf::SelectObject, {slot}, idx);
                if (pen)
                    penSlot = slot;
            }
            break;
        }
        case emr::DeleteObject:
            if (has(12)) {
                if (auto it = slotOf.find(Get32(p + 8)); it != slotOf.end()) {
                    out.Rec(wmf::DeleteObject, {it->second}, idx);
                    out.Free(it->second);
                    if (penSlot == it->second)
                        penSlot = -1;
                    slotOf.erase(it);
                }
            }
            break;
        case emr::IntersectClipRect:
        case emr::ExcludeClipRect:
            if (has(24))
                out.Rec(r.type == emr::IntersectClipRect ? wmf::IntersectClipRect : 0x0415,
                    {Y(I(16), I(20)), X(I(16), I(20)), Y(I(8), I(12)), X(I(8), I(12))}, idx);
            break;
        case emr::MoveToEx:
            if (has(16)) {
                curX = I(8), curY = I(12);
                if (inPath) {
                    path.push_back({pathPoint(curX, curY)});
                    pathClosed.push_back(false);
                } else {
                    out.Rec(wmf::MoveTo, {Y(curX, curY), X(curX, curY)}, idx);
                }
            }
            break;
        case emr::LineTo:
            if (has(16)) {
                if (inPath) {
                    ensureFigure();
                    path.back().push_back(pathPoint(I(8), I(12)));
                } else {
                    out.Rec(wmf::LineTo, {Y(I(8), I(12)), X(I(8), I(12))}, idx);
                }
                curX = I(8), curY = I(12);
            }
            break;
        case emr::Rectangle:
        case emr::Ellipse:
        case emr::RoundRect:
            if (has(r.type == emr::RoundRect ? 32 : 24)) {
                const int l = X(I(8), I(12)), t = Y(I(8), I(12)), rr = X(I(16), I(20)), b = Y(I(16), I(20));
                if (inPath) {
                    std::vector<std::pair<double, double>> fig;
                    if (r.type == emr::Ellipse) {
                        for (int k = 0; k < 64; ++k) {
                            const double a = k * 2 * 3.14159265358979 / 64;
                            fig.push_back({(l + rr) / 2.0 + (rr - l) / 2.0 * std::cos(a),
                                (t + b) / 2.0 - (b - t) / 2.0 * std::sin(a)});
                        }
                    } else {
                        fig = {{l, t}, {rr, t}, {rr, b}, {l, b}};
                    }
                    path.push_back(fig);
                    pathClosed.push_back(true);
                } else if (r.type == emr::RoundRect) {
                    out.Rec(wmf::RoundRect, {len(I(28)), len(I(24)), b, rr, t, l}, idx);
                } else {
                    out.Rec(r.type == emr::Rectangle ? wmf::Rectangle : wmf::Ellipse, {b, rr, t, l}, idx);
                }
            }
            break;
        case emr::Arc:
        case emr::Chord:
        case emr::Pie:
            if (has(40))
                out.Rec(r.type == emr::Arc     ? wmf::Arc
                        : r.type == emr::Chord ? wmf::Chord
                                               : wmf::Pie,
                    {Y(I(32), I(36)), X(I(32), I(36)), Y(I(24), I(28)), X(I(24), I(28)), Y(I(16), I(20)),
                        X(I(16), I(20)), Y(I(8), I(12)), X(I(8), I(12))},
                    idx);
            break;
        case emr::Polygon:
        case emr::Polyline:
        case emr::PolyBezier:
        case emr::PolylineTo:
        case emr::PolyBezierTo:
        case emr::Polygon16:
        case emr::Polyline16:
        case emr::PolyBezier16:
        case emr::PolylineTo16:
        case emr::PolyBezierTo16: {
            if (!has(28))
                break;
            const bool small = r.type >= emr::PolyBezier16;
            const uint32_t base = small ? r.type - emr::PolyBezier16 + emr::PolyBezier : r.type;
            if (!readPoints(28, Get32(p + 24), small, pts) || pts.empty() || pts.size() > 16000)
                break;
            std::vector<std::pair<double, double>> dev;  // WMF units
            if (base == emr::PolylineTo || base == emr::PolyBezierTo)
                dev.push_back(pathPoint(curX, curY));
            if (base == emr::PolyBezier || base == emr::PolyBezierTo) {
                std::vector<std::pair<double, double>> ctl;
                for (auto [x, y] : pts) ctl.push_back(pathPoint(x, y));
                std::pair<double, double> start = base == emr::PolyBezier ? ctl.front() : dev.front();
                if (base == emr::PolyBezier)
                    dev.push_back(start);
                for (size_t k = base == emr::PolyBezier ? 1 : 0; k + 2 < ctl.size(); k += 3) {
                    auto seg = bezier(start, ctl[k], ctl[k + 1], ctl[k + 2]);
                    dev.insert(dev.end(), seg.begin(), seg.end());
                    start = ctl[k + 2];
                }
            } else {
                for (auto [x, y] : pts) dev.push_back(pathPoint(x, y));
            }
            const bool to = base == emr::PolylineTo || base == emr::PolyBezierTo;
            if (to)
                curX = pts.back().first, curY = pts.back().second;
            if (inPath) {
                if (to) {
                    ensureFigure();
                    path.back().insert(path.back().end(), dev.begin() + 1, dev.end());
                } else {
                    path.push_back(dev);
                    pathClosed.push_back(base == emr::Polygon);
                }
                break;
            }
            std::vector<std::pair<int, int>> ipts;
            for (auto [x, y] : dev) ipts.push_back({int(std::lround(x)), int(std::lround(y))});
            out.Rec(base == emr::Polygon ? wmf::Polygon : wmf::Polyline, polyWords(ipts), idx);
            if (to)
                out.Rec(wmf::MoveTo, {ipts.back().second, ipts.back().first}, -1);
            break;
        }
        case emr::PolyPolygon:
        case emr::PolyPolygon16:
        case emr::PolyPolyline:
        case emr::PolyPolyline16: {
            if (!has(32))
                break;
            const bool small = r.type == emr::PolyPolygon16 || r.type == emr::PolyPolyline16;
            const bool closed = r.type == emr::PolyPolygon || r.type == emr::PolyPolygon16;
            const uint32_t polys = Get32(p + 24);
            if (polys > (r.size - 32) / 4 || !readPoints(32 + size_t(polys) * 4, Get32(p + 28), small, pts) ||
                pts.size() > 16000)
                break;
            std::vector<std::vector<std::pair<int, int>>> figs;
            size_t at = 0;
            bool ok = true;
            for (uint32_t k = 0; k < polys && ok; ++k) {
                const uint32_t n = Get32(p + 32 + 4 * k);
                if (n > pts.size() - at) {
                    ok = false;
                    break;
                }
                std::vector<std::pair<int, int>> fig;
                for (uint32_t q = 0; q < n; ++q)
                    fig.push_back({X(pts[at + q].first, pts[at + q].second), Y(pts[at + q].first, pts[at + q].second)});
                at += n;
                figs.push_back(fig);
            }
            if (!ok)
                break;
            if (inPath) {
                for (auto& fig : figs) {
                    std::vector<std::pair<double, double>> d(fig.begin(), fig.end());
                    path.push_back(d);
                    pathClosed.push_back(closed);
                }
                break;
            }
            if (closed) {
                std::vector<int> w{int(figs.size())};
                for (auto& fig : figs) w.push_back(int(fig.size()));
                for (auto& fig : figs)
                    for (auto [x, y] : fig) {
                        w.push_back(x);
                        w.push_back(y);
                    }
                out.Rec(wmf::PolyPolygon, w, idx);
            } else {
                for (auto& fig : figs) out.Rec(wmf::Polyline, polyWords(fig), idx);
            }
            break;
        }
        case emr::BeginPath:
            inPath = true;
            path.clear();
            pathClosed.clear();
            break;
        case emr::EndPath: inPath = false; break;
        case emr::AbortPath:
            inPath = false;
            path.clear();
            pathClosed.clear();
            break;
        case emr::CloseFigure:
            if (!pathClosed.empty())
                pathClosed.back() = true;
            break;
        case emr::FillPath:
        case emr::StrokeAndFillPath:
        case emr::StrokePath: {
            if (inPath || path.empty())
                break;
            if (r.type == emr::StrokePath) {
                for (size_t k = 0; k < path.size(); ++k) {
                    std::vector<std::pair<int, int>> fig;
                    for (auto [x, y] : path[k]) fig.push_back({int(std::lround(x)), int(std::lround(y))});
                    if (pathClosed[k] && !fig.empty())
                        fig.push_back(fig.front());
                    out.Rec(wmf::Polyline, polyWords(fig), idx);
                }
            } else {
                if (r.type == emr::FillPath) {
                    if (nullPenSlot < 0) {
                        out.Rec(wmf::CreatePenIndirect, {5, 0, 0, 0, 0}, -1);
                        nullPenSlot = out.NewSlot();
                    }
                    out.Rec(wmf::SelectObject, {nullPenSlot}, -1);
                }
                std::vector<int> w{int(path.size())};
                for (auto& fig : path) w.push_back(int(fig.size()));
                for (auto& fig : path)
                    for (auto [x, y] : fig) {
                        w.push_back(int(std::lround(x)));
                        w.push_back(int(std::lround(y)));
                    }
                out.Rec(wmf::PolyPolygon, w, idx);
                if (r.type == emr::FillPath) {
                    if (penSlot >= 0) {
                        selectPen(penSlot, -1);
                    } else {
                        // back to the default black pen
                        auto it = stockSlot.find(7);
                        if (it == stockSlot.end()) {
                            out.Rec(wmf::CreatePenIndirect, {0, 0, 0, 0, 0}, -1);
                            it = stockSlot.emplace(7, out.NewSlot()).first;
                        }
                        out.Rec(wmf::SelectObject, {it->second}, -1);
                    }
                }
            }
            path.clear();
            pathClosed.clear();
            break;
        }
        case emr::ExtTextOutA:
        case emr::ExtTextOutW: {
            if (!has(76))
                break;
            const bool wide = r.type == emr::ExtTextOutW;
            const uint32_t n = Get32(p + 44), off = Get32(p + 48), options = Get32(p + 52) & 6;
            if (off > r.size || n > (r.size - off) / (wide ? 2 : 1) || n > 8000)
                break;
            std::u16string text;
            for (uint32_t k = 0; k < n; ++k)
                text.push_back(wide ? char16_t(Get16(p + off + 2 * k)) : char16_t(p[off + k]));
            Bytes b;
            const int x = X(I(36), I(40)), y = Y(I(36), I(40));
            Append16(b, uint16_t(y));
            Append16(b, uint16_t(x));
            Append16(b, uint16_t(n));
            Append16(b, uint16_t(options));
            if (options) {
                Append16(b, uint16_t(X(I(56), I(60))));
                Append16(b, uint16_t(Y(I(56), I(60))));
                Append16(b, uint16_t(X(I(64), I(68))));
                Append16(b, uint16_t(Y(I(64), I(68))));
            }
            Bytes t = Latin1(text);
            b.insert(b.end(), t.begin(), t.end());
            const uint32_t offDx = Get32(p + 72);
            const size_t step = (Get32(p + 52) & 0x2000) ? 8 : 4;
            if (offDx != 0 && offDx <= r.size && n <= (r.size - offDx) / step) {
                if (b.size() % 2)
                    b.push_back(0);
                for (uint32_t k = 0; k < n; ++k) Append16(b, uint16_t(len(I(offDx + step * k))));
            }
            out.Raw(wmf::ExtTextOut, b, idx);
            break;
        }
        case emr::StretchDiBits: {
            if (!has(80))
                break;
            const uint32_t offBmi = Get32(p + 48), cbBmi = Get32(p + 52), offBits = Get32(p + 56),
                           cbBits = Get32(p + 60);
            if (offBmi > r.size || cbBmi > r.size - offBmi || offBits > r.size || cbBits > r.size - offBits ||
                cbBmi < 40)
                break;
            if (size_t(cbBmi) + cbBits > 0xFFFFFF)
                break;
            const int x = X(I(24), I(28)), y = Y(I(24), I(28));
            const int x2 = X(double(I(24)) + I(72), double(I(28)) + I(76)),
                      y2 = Y(double(I(24)) + I(72), double(I(28)) + I(76));
            Bytes b;
            Append32(b, 0x00CC0020);
            Append16(b, 0);
            for (int v : {I(44), I(40), I(36), I(32), y2 - y, x2 - x, y, x}) Append16(b, uint16_t(v));
            b.insert(b.end(), p + offBmi, p + offBmi + cbBmi);
            b.insert(b.end(), p + offBits, p + offBits + cbBits);
            out.Raw(wmf::StretchDib, b, idx);
            break;
        }
        default: break;
        }
    }
    wmfOut = out.Finish(width, height, unitsPerPixel);
    if (emfToWmf)
        emfToWmf->assign(out.first_.begin(), out.first_.end() - (out.first_.empty() ? 0 : 1));
    return FileResult::Success();
}

}  // namespace meta
