#include "MetaPlayer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "MetaConvert.h"
#include "MetaRecordTables.h"

namespace meta {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Xform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    CanvasPoint Apply(double x, double y) const { return {x * m11 + y * m21 + dx, x * m12 + y * m22 + dy}; }
    // this then other
    Xform Then(const Xform& o) const
    {
        return {m11 * o.m11 + m12 * o.m21, m11 * o.m12 + m12 * o.m22, m21 * o.m11 + m22 * o.m21,
            m21 * o.m12 + m22 * o.m22, dx * o.m11 + dy * o.m21 + o.dx, dx * o.m12 + dy * o.m22 + o.dy};
    }
};

struct PenInfo {
    uint32_t colour = 0;
    int style = 0;
    double width = 0;  // logical; 0 is one pixel
    bool cosmetic = true;
    int cap = 0, join = 0;
    bool null = false;
};

struct FontInfo {
    int32_t height = -12;
    int32_t weight = 400;
    int32_t escapement = 0;
    bool italic = false, underline = false, strikeOut = false;
    std::string face = "Arial";
};

struct BrushInfo {
    uint32_t colour = 0xFFFFFF;
    int hatch = -1;
    bool null = false;
};

struct Object {
    enum Kind { Brush, Pen, Font, Other } kind = Other;
    BrushInfo brush;
    PenInfo pen;
    FontInfo font;
};

struct DcState {
    BrushInfo brush;
    PenInfo pen;
    FontInfo font;
    uint32_t textColour = 0, bkColour = 0xFFFFFF;
    bool bkOpaque = true;
    uint32_t textAlign = 0;
    bool winding = false;
    int mapMode = 1;
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1;
    double vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    Xform world;
    double curX = 0, curY = 0;
    bool clockwise = false;
    std::vector<CanvasClip> clips;
};

bool Stock(uint32_t index, Object& out)
{
    const uint32_t n = index & ~kStockObject;
    out = {};
    switch (n) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: {
        static const uint32_t greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
        out.kind = Object::Brush;
        out.brush.colour = greys[n];
        return true;
    }
    case 5:
        out.kind = Object::Brush;
        out.brush.null = true;
        return true;
    case 6:
    case 7:
    case 8:
        out.kind = Object::Pen;
        out.pen.colour = n == 6 ? 0xFFFFFF : 0;
        out.pen.null = n == 8;
        return true;
    case 18: out.kind = Object::Brush; return true;
    case 19: out.kind = Object::Pen; return true;
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 16:
    case 17:
        out.kind = Object::Font;
        out.font.face = (n == 10 || n == 11 || n == 16) ? "Courier New" : "Arial";
        return true;
    default: return false;
    }
}

std::vector<CanvasPoint> Bezier(CanvasPoint p0, CanvasPoint p1, CanvasPoint p2, CanvasPoint p3)
{
    std::vector<CanvasPoint> out;
    const int steps = 16;
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps, u = 1 - t;
        out.push_back({u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y});
    }
    return out;
}

class Player {
public:
    Player(const Bytes& data, const EmfFile& file, MetaCanvas& canvas, const PlayRect& target)
        : data_(data),
          file_(file),
          canvas_(canvas)
    {
        const IntRect& b = file.header.bounds;
        const double w = double(std::max<int64_t>(1, b.Width())), h = double(std::max<int64_t>(1, b.Height()));
        toTarget_ = {target.width / w, 0, 0, target.height / h, target.left - b.left * target.width / w,
            target.top - b.top * target.height / h};
        device_ = ReferenceDevice(file.header);
        Update();
    }

    void Play(PlayObserver* observer)
    {
        for (size_t i = 1; i < file_.records.size(); ++i) {
            const EmfRecord& r = file_.records[i];
            const uint8_t* p = data_.data() + r.offset;
            if (observer)
                observer->BeforeRecord(i - 1, r, p, inPath_);
            Record(r, p);
            if (observer)
                observer->AfterRecord(i - 1, r, p, inPath_);
        }
    }

private:
    // ---- coordinates ----
    void Update()
    {
        const PageScale scale = PageScaleOf(s_.mapMode, s_.winExtX, s_.winExtY, s_.vpExtX, s_.vpExtY, device_);
        const double sx = scale.x, sy = scale.y;
        const Xform page{sx, 0, 0, sy, s_.vpOrgX - s_.winOrgX * sx, s_.vpOrgY - s_.winOrgY * sy};
        full_ = s_.world.Then(page).Then(toTarget_);
        scale_ = std::sqrt(std::fabs(full_.m11 * full_.m22 - full_.m12 * full_.m21));
    }
    CanvasPoint Map(double x, double y) const { return full_.Apply(x, y); }

    // ---- reading ----
    bool Has(const EmfRecord& r, size_t bytes) const { return r.size >= bytes; }
    static int32_t I(const uint8_t* p, size_t at) { return GetS32(p + at); }
    static uint32_t U(const uint8_t* p, size_t at) { return Get32(p + at); }

    // Points of a record: count points from `at`, 16- or 32-bit pairs.
    bool ReadPoints(const EmfRecord& r, const uint8_t* p, size_t at, uint32_t count, bool small,
        std::vector<CanvasPoint>& out) const
    {
        const size_t each = small ? 4 : 8;
        if (at > r.size || count > (r.size - at) / each)
            return false;
        out.clear();
        out.reserve(count);
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* q = p + at + i * each;
            out.push_back(small ? CanvasPoint{double(GetS16(q)), double(GetS16(q + 2))}
                                : CanvasPoint{double(GetS32(q)), double(GetS32(q + 4))});
        }
        return true;
    }

    // ---- drawing ----
    CanvasPen Pen() const
    {
        CanvasPen pen;
        pen.colour = s_.pen.colour;
        pen.width = s_.pen.cosmetic || s_.pen.width <= 0 ? 1 : std::max(1.0, s_.pen.width * scale_);
        pen.dash = s_.pen.style >= 1 && s_.pen.style <= 4 ? s_.pen.style : 0;
        pen.cap = s_.pen.cap;
        pen.join = s_.pen.join;
        return pen;
    }
    CanvasBrush Brush() const
    {
        CanvasBrush brush;
        brush.colour = s_.brush.colour;
        brush.hatch = s_.brush.hatch;
        brush.background = s_.bkColour;
        brush.opaqueBackground = s_.bkOpaque;
        return brush;
    }

    void FillStroke(const CanvasPath& path, bool fill, bool stroke)
    {
        if (path.empty())
            return;
        if (fill && !s_.brush.null)
            canvas_.Fill(path, Brush(), s_.winding);
        if (stroke && !s_.pen.null)
            canvas_.Stroke(path, Pen());
    }

    // A closed shape given in logical points.
    void Shape(const std::vector<CanvasPoint>& logical, bool closed = true)
    {
        CanvasFigure f;
        f.closed = closed;
        for (const CanvasPoint& q : logical) f.points.push_back(Map(q.x, q.y));
        if (inPath_) {
            path_.push_back(std::move(f));
            figureOpen_ = false;
            return;
        }
        FillStroke({f}, closed, true);
    }

    // A figure continued from the current position (LineTo, PolylineTo ...).
    void Continue(const std::vector<CanvasPoint>& logical)
    {
        if (logical.empty())
            return;
        if (inPath_) {
            if (!figureOpen_ || path_.empty()) {
                path_.push_back({{Map(s_.curX, s_.curY)}, false});
                figureOpen_ = true;
            }
            for (const CanvasPoint& q : logical) path_.back().points.push_back(Map(q.x, q.y));
        } else {
            CanvasFigure f{{Map(s_.curX, s_.curY)}, false};
            for (const CanvasPoint& q : logical) f.points.push_back(Map(q.x, q.y));
            FillStroke({f}, false, true);
        }
        s_.curX = logical.back().x;
        s_.curY = logical.back().y;
    }

    void MoveTo(double x, double y)
    {
        s_.curX = x;
        s_.curY = y;
        figureOpen_ = false;
    }

    std::vector<CanvasPoint> BezierChain(CanvasPoint start, const std::vector<CanvasPoint>& pts) const
    {
        std::vector<CanvasPoint> out;
        for (size_t i = 0; i + 2 < pts.size(); i += 3) {
            auto seg = Bezier(start, pts[i], pts[i + 1], pts[i + 2]);
            out.insert(out.end(), seg.begin(), seg.end());
            start = pts[i + 2];
        }
        return out;
    }

    static double AngleOn(double cx, double cy, double rx, double ry, double x, double y)
    {
        return std::atan2(-(y - cy) / (ry != 0 ? ry : 1), (x - cx) / (rx != 0 ? rx : 1));
    }

    // Points of the arc of the ellipse in (l, t, r, b) from angle a0 through sweep (radians, counter-clockwise).
    static std::vector<CanvasPoint> ArcPoints(double l, double t, double r, double b, double a0, double sweep)
    {
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
        const double want = std::fabs(sweep) * std::max(rx, ry) / 4;  // NaN and huge sizes end at a bound
        const int steps = want >= 256 ? 256 : want >= 8 ? int(want) : 8;
        std::vector<CanvasPoint> out;
        for (int i = 0; i <= steps; ++i) {
            const double a = a0 + sweep * i / steps;
            out.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
        }
        return out;
    }

    std::vector<CanvasPoint> ArcBetween(
        double l, double t, double r, double b, double xs, double ys, double xe, double ye) const
    {
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
        const double a0 = AngleOn(cx, cy, rx, ry, xs, ys), a1 = AngleOn(cx, cy, rx, ry, xe, ye);
        double sweep = a1 - a0;
        if (s_.clockwise) {
            if (sweep >= 0)
                sweep -= 2 * kPi;
        } else if (sweep <= 0) {
            sweep += 2 * kPi;
        }
        return ArcPoints(l, t, r, b, a0, sweep);
    }

    void RoundRect(double l, double t, double r, double b, double cw, double ch)
    {
        cw = std::min(std::fabs(cw), std::fabs(r - l));
        ch = std::min(std::fabs(ch), std::fabs(b - t));
        std::vector<CanvasPoint> pts;
        auto corner = [&](double cl, double ct, double a0) {
            auto arc = ArcPoints(cl, ct, cl + cw, ct + ch, a0, kPi / 2);
            pts.insert(pts.end(), arc.begin(), arc.end());
        };
        corner(r - cw, t, 0);
        corner(l, t, kPi / 2);
        corner(l, b - ch, kPi);
        corner(r - cw, b - ch, 3 * kPi / 2);
        Shape(pts);
    }

    void SetClips() { canvas_.SetClip(s_.clips); }

    CanvasPath RectPath(double l, double t, double r, double b) const
    {
        return {{{Map(l, t), Map(r, t), Map(r, b), Map(l, b)}, true}};
    }

    // ---- pictures ----
    // Decodes a device-independent bitmap into 0x00RRGGBB pixels, top row first.
    bool Dib(const EmfRecord& r, const uint8_t* p, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits,
        int& width, int& height, std::vector<uint32_t>& pixels) const
    {
        if (cbBmi < 40 || offBmi > r.size || cbBmi > r.size - offBmi || offBits > r.size || cbBits > r.size - offBits)
            return false;
        const uint8_t* bmi = p + offBmi;
        const uint32_t headerSize = Get32(bmi);
        if (headerSize < 40 || headerSize > cbBmi)
            return false;
        const int32_t w = GetS32(bmi + 4), hRaw = GetS32(bmi + 8);
        const int bpp = Get16(bmi + 14);
        const uint32_t compression = Get32(bmi + 16);
        uint32_t colours = Get32(bmi + 32);
        if (w <= 0 || hRaw == 0 || hRaw == INT32_MIN || w > 16384 || std::abs(hRaw) > 16384)
            return false;
        if (int64_t(w) * std::abs(int64_t(hRaw)) > (int64_t(1) << 24))  // 16 million pixels at most
            return false;
        const bool topDown = hRaw < 0;
        const int32_t h = std::abs(hRaw);
        if (!(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32))
            return false;
        if (!(compression == 0 || (compression == 3 && (bpp == 16 || bpp == 32))))
            return false;
        uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (bpp == 32)
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        size_t tableAt = headerSize;
        if (compression == 3) {
            if (headerSize == 40) {
                if (cbBmi < 52)
                    return false;
                tableAt = 52;
            }
            for (int i = 0; i < 3; ++i) masks[i] = Get32(bmi + 40 + 4 * i);
        }
        if (bpp <= 8 && colours == 0)
            colours = 1u << bpp;
        if (bpp > 8)
            colours = 0;
        if (colours > 256 || tableAt + size_t(colours) * 4 > cbBmi)
            return false;
        const size_t stride = (size_t(w) * size_t(bpp) + 31) / 32 * 4;
        if (stride * size_t(h) > cbBits)
            return false;
        width = w;
        height = h;
        pixels.assign(size_t(w) * size_t(h), 0);
        auto field = [](uint32_t v, uint32_t mask) {
            if (!mask)
                return 0u;
            int shift = 0;
            while (!((mask >> shift) & 1)) ++shift;
            const uint32_t max = mask >> shift;
            return ((v & mask) >> shift) * 255 / max;
        };
        const uint8_t* bits = p + offBits;
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = bits + size_t(topDown ? y : h - 1 - y) * stride;
            uint32_t* out = pixels.data() + size_t(y) * size_t(w);
            for (int32_t x = 0; x < w; ++x) {
                uint32_t px = 0;
                if (bpp <= 8) {
                    const uint32_t bitAt = uint32_t(x) * uint32_t(bpp);
                    const uint32_t index = (row[bitAt / 8] >> (8 - bpp - bitAt % 8)) & ((1u << bpp) - 1);
                    if (index < colours) {
                        const uint8_t* q = bmi + tableAt + index * 4;
                        px = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
                    }
                } else if (bpp == 24) {
                    const uint8_t* q = row + x * 3;
                    px = uint32_t(q[2]) << 16 | uint32_t(q[1]) << 8 | q[0];
                } else {
                    const uint32_t v = bpp == 16 ? Get16(row + x * 2) : Get32(row + x * 4);
                    px = field(v, masks[0]) << 16 | field(v, masks[1]) << 8 | field(v, masks[2]);
                }
                out[x] = px;
            }
        }
        return true;
    }

    void Picture(double x, double y, double cx, double cy, int width, int height, std::vector<uint32_t>& pixels,
        int32_t xSrc, int32_t ySrc, int32_t cxSrc, int32_t cySrc)
    {
        // Crop to the source rectangle when it is a part of the bitmap (rows counted from the top).
        if (cxSrc > 0 && cySrc > 0 && xSrc >= 0 && ySrc >= 0 && int64_t(xSrc) + cxSrc <= width &&
            int64_t(ySrc) + cySrc <= height && (cxSrc != width || cySrc != height)) {
            std::vector<uint32_t> part(size_t(cxSrc) * size_t(cySrc));
            for (int32_t row = 0; row < cySrc; ++row)
                std::copy_n(pixels.begin() + (size_t(ySrc + row) * size_t(width) + size_t(xSrc)), cxSrc,
                    part.begin() + size_t(row) * size_t(cxSrc));
            pixels.swap(part);
            width = cxSrc;
            height = cySrc;
        }
        canvas_.Picture(Map(x, y), Map(x + cx, y), Map(x, y + cy), width, height, pixels);
    }

    // ---- text ----
    void Text(const EmfRecord& r, const uint8_t* p, bool wide)
    {
        if (!Has(r, 76))
            return;
        const uint32_t chars = U(p, 44), offString = U(p, 48), options = U(p, 52);
        const size_t each = wide ? 2 : 1;
        if (offString > r.size || chars > (r.size - offString) / each)
            return;
        std::u16string text;
        for (uint32_t i = 0; i < chars; ++i)
            text.push_back(wide ? char16_t(Get16(p + offString + 2 * i)) : char16_t(p[offString + i]));
        if (options & 2) {  // opaque rectangle
            const double l = I(p, 56), t = I(p, 60), rr = I(p, 64), b = I(p, 68);
            if (rr > l && b > t) {
                CanvasBrush bk;
                bk.colour = s_.bkColour;
                canvas_.Fill(RectPath(l, t, rr, b), bk, false);
            }
        }
        double x = I(p, 36), y = I(p, 40);
        if (s_.textAlign & 1) {  // update the current position
            x = s_.curX;
            y = s_.curY;
        }
        CanvasText t;
        t.text = std::move(text);
        t.face = s_.font.face.empty() ? "Arial" : s_.font.face;
        const double logical =
            s_.font.height == 0 ? 12 : std::fabs(double(s_.font.height)) / (s_.font.height > 0 ? 1.15 : 1.0);
        const double sy = std::hypot(full_.m21, full_.m22);
        t.pixelHeight = logical * sy;
        t.weight = s_.font.weight;
        t.italic = s_.font.italic;
        t.underline = s_.font.underline;
        t.strikeOut = s_.font.strikeOut;
        t.angle = s_.font.escapement / 10.0;
        t.reference = Map(x, y);
        const uint32_t h = s_.textAlign & 6;
        t.horizontal = h == 6 ? 1 : h == 2 ? 2 : 0;
        const uint32_t v = s_.textAlign & 24;
        t.vertical = v == 24 ? 1 : v == 8 ? 2 : 0;
        // Advances: one per character, or a pair (x, y) per character with the
        // ETO_PDY option, of which the x part is used.
        const uint32_t offDx = U(p, 72);
        const size_t step = (options & 0x2000) ? 8 : 4;
        if (offDx != 0 && offDx <= r.size && chars <= (r.size - offDx) / step) {
            const double sx = std::hypot(full_.m11, full_.m12);
            for (uint32_t i = 0; i < chars; ++i) t.advances.push_back(I(p, offDx + step * i) * sx);
        }
        t.colour = s_.textColour;
        t.opaque = s_.bkOpaque && !(options & 2);
        t.background = s_.bkColour;
        if (!t.text.empty() && t.pixelHeight > 0.5)
            canvas_.Text(t);
    }

    // ---- records ----
    void Record(const EmfRecord& r, const uint8_t* p)
    {
        std::vector<CanvasPoint> pts;
        switch (r.type) {
        case emr::PolyBezier:
        case emr::Polygon:
        case emr::Polyline:
        case emr::PolyBezierTo:
        case emr::PolylineTo:
        case emr::PolyBezier16:
        case emr::Polygon16:
        case emr::Polyline16:
        case emr::PolyBezierTo16:
        case emr::PolylineTo16: {
            if (!Has(r, 28))
                return;
            const bool small = r.type >= emr::PolyBezier16;
            const uint32_t base = small ? r.type - emr::PolyBezier16 + emr::PolyBezier : r.type;
            if (!ReadPoints(r, p, 28, U(p, 24), small, pts) || pts.empty())
                return;
            if (base == emr::Polygon)
                Shape(pts, true);
            else if (base == emr::Polyline)
                Shape(pts, false);
            else if (base == emr::PolyBezier) {
                const CanvasPoint start = pts.front();
                std::vector<CanvasPoint> rest(pts.begin() + 1, pts.end());
                auto curve = BezierChain(start, rest);
                curve.insert(curve.begin(), start);
                Shape(curve, false);
            } else if (base == emr::PolylineTo)
                Continue(pts);
            else
                Continue(BezierChain({s_.curX, s_.curY}, pts));
            return;
        }
        case emr::PolyPolyline:
        case emr::PolyPolygon:
        case emr::PolyPolyline16:
        case emr::PolyPolygon16: {
            if (!Has(r, 32))
                return;
            const bool small = r.type >= emr::PolyPolyline16;
            const bool closed = r.type == emr::PolyPolygon || r.type == emr::PolyPolygon16;
            const uint32_t polys = U(p, 24), total = U(p, 28);
            if (polys > (r.size - 32) / 4)
                return;
            if (!ReadPoints(r, p, 32 + size_t(polys) * 4, total, small, pts))
                return;
            CanvasPath path;
            size_t at = 0;
            for (uint32_t i = 0; i < polys; ++i) {
                const uint32_t n = U(p, 32 + 4 * i);
                if (n > pts.size() - at)
                    return;
                CanvasFigure f;
                f.closed = closed;
                for (uint32_t k = 0; k < n; ++k) f.points.push_back(Map(pts[at + k].x, pts[at + k].y));
                at += n;
                path.push_back(std::move(f));
            }
            if (inPath_) {
                path_.insert(path_.end(), path.begin(), path.end());
                figureOpen_ = false;
            } else {
                FillStroke(path, closed, true);
            }
            return;
        }
        case emr::SetWindowExtEx:
        case emr::SetWindowOrgEx:
        case emr::SetViewportExtEx:
        case emr::SetViewportOrgEx:
            if (!Has(r, 16))
                return;
            if (r.type == emr::SetWindowExtEx) {
                if (I(p, 8) == 0 || I(p, 12) == 0)
                    return;
                s_.winExtX = I(p, 8), s_.winExtY = I(p, 12);
            } else if (r.type == emr::SetWindowOrgEx) {
                s_.winOrgX = I(p, 8), s_.winOrgY = I(p, 12);
            } else if (r.type == emr::SetViewportExtEx) {
                if (I(p, 8) == 0 || I(p, 12) == 0)
                    return;
                s_.vpExtX = I(p, 8), s_.vpExtY = I(p, 12);
            } else {
                s_.vpOrgX = I(p, 8), s_.vpOrgY = I(p, 12);
            }
            Update();
            return;
        case emr::SetMapMode:
            if (Has(r, 12) && U(p, 8) >= 1 && U(p, 8) <= 8) {
                s_.mapMode = int(U(p, 8));
                Update();
            }
            return;
        case emr::SetBkMode:
            if (Has(r, 12))
                s_.bkOpaque = U(p, 8) == 2;
            return;
        case emr::SetPolyFillMode:
            if (Has(r, 12))
                s_.winding = U(p, 8) == 2;
            return;
        case emr::SetTextAlign:
            if (Has(r, 12))
                s_.textAlign = U(p, 8);
            return;
        case emr::SetTextColor:
            if (Has(r, 12))
                s_.textColour = U(p, 8) & 0xFFFFFF;
            return;
        case emr::SetBkColor:
            if (Has(r, 12))
                s_.bkColour = U(p, 8) & 0xFFFFFF;
            return;
        case 57:  // arc direction
            if (Has(r, 12))
                s_.clockwise = U(p, 8) == 2;
            return;
        case emr::MoveToEx:
            if (Has(r, 16))
                MoveTo(I(p, 8), I(p, 12));
            return;
        case emr::LineTo:
            if (Has(r, 16))
                Continue({{double(I(p, 8)), double(I(p, 12))}});
            return;
        case emr::SaveDc: saved_.push_back(s_); return;
        case emr::RestoreDc: {
            if (!Has(r, 12))
                return;
            const int32_t rel = I(p, 8);
            if (rel >= 0 || size_t(-int64_t(rel)) > saved_.size())
                return;
            const size_t keep = saved_.size() - size_t(-int64_t(rel));
            s_ = saved_[keep];
            saved_.resize(keep);
            Update();
            SetClips();
            return;
        }
        case emr::SetWorldTransform:
        case emr::ModifyWorldTransform: {
            if (!Has(r, 32))
                return;
            Xform x{GetFloat(p + 8), GetFloat(p + 12), GetFloat(p + 16), GetFloat(p + 20), GetFloat(p + 24),
                GetFloat(p + 28)};
            for (double v : {x.m11, x.m12, x.m21, x.m22, x.dx, x.dy})
                if (!std::isfinite(v))
                    return;
            uint32_t mode = 4;
            if (r.type == emr::ModifyWorldTransform) {
                if (!Has(r, 36))
                    return;
                mode = U(p, 32);
            }
            if (mode == 1)
                s_.world = Xform{};
            else if (mode == 2)
                s_.world = x.Then(s_.world);
            else if (mode == 3)
                s_.world = s_.world.Then(x);
            else if (mode == 4)
                s_.world = x;
            Update();
            return;
        }
        case emr::SelectObject: {
            if (!Has(r, 12))
                return;
            const uint32_t h = U(p, 8);
            Object o;
            if (h & kStockObject) {
                if (!Stock(h, o))
                    return;
            } else {
                auto it = objects_.find(h);
                if (it == objects_.end())
                    return;
                o = it->second;
            }
            if (o.kind == Object::Brush)
                s_.brush = o.brush;
            else if (o.kind == Object::Pen)
                s_.pen = o.pen;
            else if (o.kind == Object::Font)
                s_.font = o.font;
            return;
        }
        case emr::DeleteObject:
            if (Has(r, 12))
                objects_.erase(U(p, 8));
            return;
        case emr::CreatePen: {
            if (!Has(r, 28))
                return;
            Object o;
            o.kind = Object::Pen;
            const uint32_t style = U(p, 12);
            o.pen.style = int(style & 0xF);
            o.pen.null = (style & 0xF) == kPenNull;
            o.pen.width = I(p, 16);
            o.pen.cosmetic = o.pen.width <= 1;
            o.pen.colour = U(p, 24) & 0xFFFFFF;
            objects_[U(p, 8)] = o;
            return;
        }
        case emr::ExtCreatePen: {
            if (!Has(r, 52))
                return;
            Object o;
            o.kind = Object::Pen;
            const uint32_t style = U(p, 28);
            o.pen.style = int(style & 0xF);
            o.pen.cosmetic = !(style & 0x10000);
            o.pen.cap = (style & 0xF00) == 0x100 ? 1 : (style & 0xF00) == 0x200 ? 2 : 0;
            o.pen.join = (style & 0xF000) == 0x1000 ? 1 : (style & 0xF000) == 0x2000 ? 2 : 0;
            o.pen.width = I(p, 32);
            o.pen.null = (style & 0xF) == kPenNull || U(p, 36) == kBrushNull;
            o.pen.colour = U(p, 40) & 0xFFFFFF;
            objects_[U(p, 8)] = o;
            return;
        }
        case emr::CreateBrushIndirect: {
            if (!Has(r, 24))
                return;
            Object o;
            o.kind = Object::Brush;
            const uint32_t style = U(p, 12);
            o.brush.colour = U(p, 16) & 0xFFFFFF;
            o.brush.null = style == kBrushNull;
            o.brush.hatch = style == kBrushHatched && U(p, 20) <= 5 ? int(U(p, 20)) : -1;
            objects_[U(p, 8)] = o;
            return;
        }
        case 93:
        case 94: {  // pattern brushes: drawn as a mid grey
            if (!Has(r, 12))
                return;
            Object o;
            o.kind = Object::Brush;
            o.brush.colour = 0x808080;
            objects_[U(p, 8)] = o;
            return;
        }
        case emr::ExtCreateFontIndirectW: {
            if (!Has(r, 104))
                return;
            Object o;
            o.kind = Object::Font;
            o.font.height = I(p, 12);
            o.font.escapement = I(p, 20);
            o.font.weight = I(p, 28);
            o.font.italic = p[32] != 0;
            o.font.underline = p[33] != 0;
            o.font.strikeOut = p[34] != 0;
            std::string face;
            for (int i = 0; i < 32; ++i) {
                const uint16_t c = Get16(p + 40 + 2 * i);
                if (!c)
                    break;
                face.push_back(c < 0x80 ? char(c) : '?');
            }
            o.font.face = face;
            objects_[U(p, 8)] = o;
            return;
        }
        case emr::Ellipse:
        case emr::Rectangle:
        case emr::RoundRect: {
            if (!Has(r, r.type == emr::RoundRect ? 32 : 24))
                return;
            const double l = I(p, 8), t = I(p, 12), rr = I(p, 16), b = I(p, 20);
            if (r.type == emr::Rectangle)
                Shape({{l, t}, {rr, t}, {rr, b}, {l, b}});
            else if (r.type == emr::Ellipse)
                Shape(ArcPoints(l, t, rr, b, 0, 2 * kPi));
            else
                RoundRect(l, t, rr, b, I(p, 24), I(p, 28));
            return;
        }
        case emr::Arc:
        case emr::Chord:
        case emr::Pie:
        case emr::ArcTo: {
            if (!Has(r, 40))
                return;
            const double l = I(p, 8), t = I(p, 12), rr = I(p, 16), b = I(p, 20);
            auto arc = ArcBetween(l, t, rr, b, I(p, 24), I(p, 28), I(p, 32), I(p, 36));
            if (r.type == emr::Arc)
                Shape(arc, false);
            else if (r.type == emr::Chord)
                Shape(arc, true);
            else if (r.type == emr::Pie) {
                arc.push_back({(l + rr) / 2, (t + b) / 2});
                Shape(arc, true);
            } else {
                Continue(arc);
            }
            return;
        }
        case emr::AngleArc: {
            if (!Has(r, 28))
                return;
            const double cx = I(p, 8), cy = I(p, 12), radius = U(p, 16);
            const double a0 = GetFloat(p + 20) * kPi / 180, sweep = GetFloat(p + 24) * kPi / 180;
            if (!std::isfinite(a0) || !std::isfinite(sweep) || std::fabs(sweep) > 720 * kPi / 180)
                return;
            Continue(ArcPoints(cx - radius, cy - radius, cx + radius, cy + radius, a0, sweep));
            return;
        }
        case emr::PolyDraw:
        case emr::PolyDraw16: {
            if (!Has(r, 28))
                return;
            const bool small = r.type == emr::PolyDraw16;
            const uint32_t n = U(p, 24);
            if (!ReadPoints(r, p, 28, n, small, pts))
                return;
            const size_t typesAt = 28 + size_t(n) * (small ? 4 : 8);
            if (typesAt + n > r.size)
                return;
            CanvasPath path;
            CanvasPoint cur{s_.curX, s_.curY};
            for (uint32_t i = 0; i < n; ++i) {
                const uint8_t type = p[typesAt + i];
                if ((type & 6) == 6 || path.empty()) {
                    path.push_back(
                        {{Map((type & 6) == 6 ? pts[i].x : cur.x, (type & 6) == 6 ? pts[i].y : cur.y)}, false});
                    if ((type & 6) == 6) {
                        cur = pts[i];
                        continue;
                    }
                }
                if ((type & 6) == 4 && i + 2 < n) {
                    for (const CanvasPoint& q : Bezier(cur, pts[i], pts[i + 1], pts[i + 2]))
                        path.back().points.push_back(Map(q.x, q.y));
                    cur = pts[i + 2];
                    i += 2;
                } else if ((type & 6) == 2) {
                    path.back().points.push_back(Map(pts[i].x, pts[i].y));
                    cur = pts[i];
                }
                if (type & 1)
                    path.back().closed = true;
            }
            s_.curX = cur.x;
            s_.curY = cur.y;
            if (inPath_)
                path_.insert(path_.end(), path.begin(), path.end());
            else
                FillStroke(path, false, true);
            return;
        }
        case emr::BeginPath:
            inPath_ = true;
            path_.clear();
            figureOpen_ = false;
            return;
        case emr::EndPath: inPath_ = false; return;
        case emr::AbortPath:
            inPath_ = false;
            path_.clear();
            return;
        case emr::CloseFigure:
            if (!path_.empty())
                path_.back().closed = true;
            figureOpen_ = false;
            return;
        case emr::FillPath:
        case emr::StrokeAndFillPath:
        case emr::StrokePath: {
            if (inPath_)
                return;
            CanvasPath path = path_;
            if (r.type != emr::StrokePath)
                for (CanvasFigure& f : path) f.closed = true;
            FillStroke(path, r.type != emr::StrokePath, r.type != emr::FillPath);
            path_.clear();
            return;
        }
        case emr::SelectClipPath: {
            if (!Has(r, 12) || inPath_)
                return;
            const uint32_t mode = U(p, 8);
            CanvasPath path = path_;
            for (CanvasFigure& f : path) f.closed = true;
            if (mode == 5)
                s_.clips.clear();
            if (mode == 1 || mode == 5)
                s_.clips.push_back({path, s_.winding});
            path_.clear();
            SetClips();
            return;
        }
        case emr::IntersectClipRect:
        case emr::ExcludeClipRect: {
            if (!Has(r, 24))
                return;
            CanvasPath path = RectPath(I(p, 8), I(p, 12), I(p, 16), I(p, 20));
            if (r.type == emr::ExcludeClipRect)
                path.insert(path.begin(), CanvasFigure{{{-1e6, -1e6}, {1e6, -1e6}, {1e6, 1e6}, {-1e6, 1e6}}, true});
            s_.clips.push_back({path, false});
            SetClips();
            return;
        }
        case emr::ExtSelectClipRgn: {
            if (!Has(r, 16))
                return;
            const uint32_t bytes = U(p, 8), mode = U(p, 12);
            if (mode == 5 && bytes == 0) {
                s_.clips.clear();
                SetClips();
                return;
            }
            if (bytes < 32 || bytes > r.size - 16 || (mode != 1 && mode != 5))
                return;
            const uint32_t count = U(p, 24);
            if (count > (bytes - 32) / 16)
                return;
            CanvasPath path;
            for (uint32_t i = 0; i < count; ++i) {
                const uint8_t* q = p + 48 + 16 * i;
                // Region rectangles are in device units of the reference device.
                auto dev = [&](double x, double y) { return toTarget_.Apply(x, y); };
                path.push_back({{dev(GetS32(q), GetS32(q + 4)), dev(GetS32(q + 8), GetS32(q + 4)),
                                    dev(GetS32(q + 8), GetS32(q + 12)), dev(GetS32(q), GetS32(q + 12))},
                    true});
            }
            if (mode == 5)
                s_.clips.clear();
            s_.clips.push_back({path, true});
            SetClips();
            return;
        }
        case emr::ExtTextOutA:
        case emr::ExtTextOutW: Text(r, p, r.type == emr::ExtTextOutW); return;
        case emr::StretchDiBits: {
            if (!Has(r, 80))
                return;
            int w = 0, h = 0;
            std::vector<uint32_t> pixels;
            if (!Dib(r, p, U(p, 48), U(p, 52), U(p, 56), U(p, 60), w, h, pixels))
                return;
            Picture(I(p, 24), I(p, 28), I(p, 72), I(p, 76), w, h, pixels, I(p, 32), I(p, 36), I(p, 40), I(p, 44));
            return;
        }
        case 80: {  // SETDIBITSTODEVICE
            if (!Has(r, 76))
                return;
            int w = 0, h = 0;
            std::vector<uint32_t> pixels;
            if (!Dib(r, p, U(p, 48), U(p, 52), U(p, 56), U(p, 60), w, h, pixels))
                return;
            Picture(I(p, 24), I(p, 28), I(p, 40), I(p, 44), w, h, pixels, I(p, 32), I(p, 36), I(p, 40), I(p, 44));
            return;
        }
        case 76:    // BITBLT
        case 77: {  // STRETCHBLT
            if (!Has(r, r.type == 77 ? 108 : 100))
                return;
            const double x = I(p, 24), y = I(p, 28), cx = I(p, 32), cy = I(p, 36);
            const uint32_t rop = U(p, 40);
            if (U(p, 88) == 0) {  // no source: a fill with the brush or a fixed colour
                CanvasBrush brush = Brush();
                if (rop == 0x00000042)
                    brush = {0, -1, 0, true};
                else if (rop == 0x00FF0062)
                    brush = {0xFFFFFF, -1, 0, true};
                else if (rop != 0x00F00021 || s_.brush.null)
                    return;
                canvas_.Fill(RectPath(x, y, x + cx, y + cy), brush, false);
                return;
            }
            int w = 0, h = 0;
            std::vector<uint32_t> pixels;
            if (!Dib(r, p, U(p, 84), U(p, 88), U(p, 92), U(p, 96), w, h, pixels))
                return;
            const int32_t cxSrc = r.type == 77 ? I(p, 100) : int32_t(cx),
                          cySrc = r.type == 77 ? I(p, 104) : int32_t(cy);
            Picture(x, y, cx, cy, w, h, pixels, I(p, 44), I(p, 48), cxSrc, cySrc);
            return;
        }
        default: return;
        }
    }

    const Bytes& data_;
    const EmfFile& file_;
    MetaCanvas& canvas_;
    Xform toTarget_, full_;
    double scale_ = 1;
    DeviceScale device_;
    DcState s_;
    std::vector<DcState> saved_;
    std::unordered_map<uint32_t, Object> objects_;
    bool inPath_ = false;
    bool figureOpen_ = false;
    CanvasPath path_;
};

}  // namespace

DeviceScale ReferenceDevice(const EmfHeader& header)
{
    DeviceScale d;
    if (header.mmWidth > 0 && header.deviceWidth > 0)
        d.perMmX = double(header.deviceWidth) / header.mmWidth;
    if (header.mmHeight > 0 && header.deviceHeight > 0)
        d.perMmY = double(header.deviceHeight) / header.mmHeight;
    return d;
}

PageScale PageScaleOf(int mapMode, double winExtX, double winExtY, double vpExtX, double vpExtY, DeviceScale device)
{
    // Logical unit in millimetres of the metric and English modes (2 to 6).
    static constexpr double kUnitMm[] = {0.1, 0.01, 0.254, 0.0254, 25.4 / 1440};
    PageScale s;
    if (mapMode >= 2 && mapMode <= 6) {
        s.x = kUnitMm[mapMode - 2] * device.perMmX;
        s.y = -kUnitMm[mapMode - 2] * device.perMmY;
    } else if (mapMode == 7 || mapMode == 8) {
        s.x = winExtX != 0 ? vpExtX / winExtX : 1;
        s.y = winExtY != 0 ? vpExtY / winExtY : 1;
        if (mapMode == 7) {
            const double m = std::min(std::fabs(s.x), std::fabs(s.y));
            s.x = s.x < 0 ? -m : m;
            s.y = s.y < 0 ? -m : m;
        }
    }
    return s;
}

FileResult PlayEmf(const Bytes& emf, MetaCanvas& canvas, const PlayRect& target, PlayObserver* observer)
{
    EmfFile file;
    FileResult read = ReadEmf(emf, file);
    if (!read)
        return read;
    if (file.records.size() > 2000000)
        return FileResult::Failure("enhanced metafile has too many records to play");
    Player player(emf, file, canvas, target);
    player.Play(observer);
    canvas.SetClip({});
    return FileResult::Success();
}

FileResult PlayMetafile(const Bytes& data, MetaCanvas& canvas, const PlayRect& target)
{
    if (data.size() >= 4 && Get32(data.data()) == emr::Header)
        return PlayEmf(data, canvas, target);
    Bytes emf;
    FileResult converted = ConvertWmfToEmf(data, emf, nullptr);
    if (!converted)
        return converted;
    return PlayEmf(emf, canvas, target);
}

FileResult PictureSize(const Bytes& data, int& width, int& height)
{
    width = height = 0;
    if (data.size() >= 4 && Get32(data.data()) == emr::Header) {
        EmfFile file;
        FileResult read = ReadEmf(data, file);
        if (!read)
            return read;
        const PictureExtent size = EmfPictureSize(file.header);
        if (size.width > (1 << 24) || size.height > (1 << 24))
            return FileResult::Failure("enhanced metafile picture size is too large");
        width = int(size.width);
        height = int(size.height);
    } else {
        WmfFile file;
        FileResult read = ReadWmf(data, file);
        if (!read)
            return read;
        WmfPictureSize(data, file, width, height);
    }
    if (width <= 0 || height <= 0)
        return FileResult::Failure("metafile has an empty picture size");
    return FileResult::Success();
}

}  // namespace meta
