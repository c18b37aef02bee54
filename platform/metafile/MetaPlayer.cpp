/*
 * Plays an enhanced metafile onto a MetaCanvas. PlayEmf reads the records with ReadEmf and hands
 * them to a Player, which walks them in file order after the header and passes each through a
 * chain of handlers, one per family of records. The handlers change a device-context state (pen,
 * brush, font, colours, mapping, clips) that SaveDc and RestoreDc copy to and from a stack. They
 * keep created objects in a table keyed by handle and either draw through the canvas or, between
 * BeginPath and EndPath, collect figures for a later fill, stroke or clip. Every logical point
 * goes through the world transform, then the page scale of the mapping mode, then the fit of the
 * header's bounds to the target rectangle.
 */
#include "MetaPlayer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "MetaConvert.h"
#include "MetaRecordTables.h"
#include "MetaRecordView.h"

namespace meta {

namespace {

constexpr double kPi = 3.14159265358979323846;

// An affine transform in row-vector form: x' = x * m11 + y * m21 + dx and y' = x * m12 + y * m22 +
// dy.
struct Xform {
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
    CanvasPoint Apply(double x, double y) const { return {x * m11 + y * m21 + dx, x * m12 + y * m22 + dy}; }
    // this then other
    Xform Then(const Xform& o) const
    {
        // The product of the two matrices, so the result applies this transform first and o
        // second. A shift by dx 10 followed by a scale of 2 gives dx 20, taking x 0 to 20.
        return {m11 * o.m11 + m12 * o.m21, m11 * o.m12 + m12 * o.m22, m21 * o.m11 + m22 * o.m21,
            m21 * o.m12 + m22 * o.m22, dx * o.m11 + dy * o.m21 + o.dx, dx * o.m12 + dy * o.m22 + o.dy};
    }
};

// A pen as created or selected; origin carries the selected handle and the creating record, which
// are handed to the observer through PlayState.
struct PenInfo {
    uint32_t colour = 0;
    int style = 0;
    double width = 0;  // logical; 0 is one pixel
    bool cosmetic = true;
    int cap = 0, join = 0;
    bool null = false;
    PlayedObject origin;
};

// The font used until a font is selected; Text reads a negative height as the height itself and
// divides a positive one by 1.15.
struct FontInfo {
    int32_t height = -12;
    int32_t weight = 400;
    int32_t escapement = 0;
    bool italic = false, underline = false, strikeOut = false;
    std::string face = "Arial";
};

// A hatch of -1 is the default and the value the fixed-colour fills of BlockTransfer use.
struct BrushInfo {
    uint32_t colour = 0xFFFFFF;
    int hatch = -1;
    bool null = false;
    PlayedObject origin;
};

// One entry of the object table; kind says which of the three infos holds the object, and the
// other two keep their defaults.
struct Object {
    enum Kind { Brush, Pen, Font, Other } kind = Other;
    BrushInfo brush;
    PenInfo pen;
    FontInfo font;
};

// Everything SaveDc copies and RestoreDc brings back, including the world transform, the current
// position and the clip list. textColourAt is the index of the record that last set the text
// colour, -1 before any.
struct DcState {
    BrushInfo brush;
    PenInfo pen;
    FontInfo font;
    uint32_t textColour = 0, bkColour = 0xFFFFFF;
    int textColourAt = -1;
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

// Builds an Object for a stock handle from StockObjectOf; false for a handle it does not know. A
// stock font only chooses the face by pitch and keeps every other default.
bool Stock(uint32_t handle, Object& out)
{
    out = {};
    StockObject stock;
    if (!StockObjectOf(handle, stock))
        return false;
    switch (stock.kind) {
    case StockObject::Brush:
        out.kind = Object::Brush;
        out.brush.colour = stock.colour;
        out.brush.null = stock.null;
        break;
    case StockObject::Pen:
        out.kind = Object::Pen;
        out.pen.colour = stock.colour;
        out.pen.null = stock.null;
        break;
    case StockObject::Font:
        out.kind = Object::Font;
        out.font.face = stock.fixedPitch ? "Courier New" : "Arial";
        break;
    }
    return true;
}

// Samples a cubic Bézier at 16 even steps from t = 1/16 to t = 1; the start point is left out so
// that chained segments do not repeat it, and the last sample equals p3 exactly.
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
    // Fits the header's bounds to the target: x is scaled by target width over bounds width and
    // shifted so bounds.left lands on target.left, and likewise for y. With bounds left 100, width
    // 200 and a target at left 0, width 400, the scale is 2 and dx is -200, so x 100 goes to 0 and
    // x 300 to 400. Empty or inverted bounds count as size 1, which keeps the division finite.
    Player(const Bytes& data, const EmfFile& file, MetaCanvas& canvas, const PlayRect& target)
        : data_(data),
          file_(file),
          canvas_(canvas)
    {
        const IntRect& b = file.header.bounds;
        const double w = double(std::max<int64_t>(1, WideWidth(b))), h = double(std::max<int64_t>(1, WideHeight(b)));
        toTarget_ = {target.width / w, 0, 0, target.height / h, target.left - b.left * target.width / w,
            target.top - b.top * target.height / h};
        // The reference device is set before the first Update, which needs it for the metric and
        // English mapping modes.
        device_ = ReferenceDevice(file.header);
        Update();
    }

    void Play(PlayObserver* observer)
    {
        // Starts at 1 because ReadEmf puts the header at records[0]; the observer and index_
        // number the records after it from 0.
        for (size_t i = 1; i < file_.records.size(); ++i) {
            const EmfRecord& r = file_.records[i];
            const uint8_t* p = data_.data() + r.offset;
            index_ = int(i - 1);
            if (observer)
                observer->BeforeRecord(i - 1, r, p, State());
            Record(r, p);
            if (observer)
                observer->AfterRecord(i - 1, r, p, State());
        }
    }

private:
    // A snapshot for the observer: the selected object's origin with the colour and null flag it
    // draws with now.
    PlayState State() const
    {
        PlayState state;
        state.pen = s_.pen.origin;
        state.pen.colour = s_.pen.colour;
        state.pen.null = s_.pen.null;
        state.brush = s_.brush.origin;
        state.brush.colour = s_.brush.colour;
        state.brush.null = s_.brush.null;
        state.textColour = s_.textColour;
        state.textColourAt = s_.textColourAt;
        state.inPath = inPath_;
        return state;
    }

    // ---- coordinates ----
    void Update()
    {
        // Composes world, then page, then target. The page part maps the window origin onto the
        // viewport origin: x * sx + vpOrgX - winOrgX * sx. scale_ is the square root of the
        // absolute determinant, the mean linear scale; axis scales 2 and -3 give about 2.449.
        // Every change to mapping state or the world transform must call this.
        const PageScale scale = PageScaleOf(s_.mapMode, s_.winExtX, s_.winExtY, s_.vpExtX, s_.vpExtY, device_);
        const double sx = scale.x, sy = scale.y;
        const Xform page{sx, 0, 0, sy, s_.vpOrgX - s_.winOrgX * sx, s_.vpOrgY - s_.winOrgY * sy};
        full_ = s_.world.Then(page).Then(toTarget_);
        scale_ = std::sqrt(std::fabs(full_.m11 * full_.m22 - full_.m12 * full_.m21));
    }
    CanvasPoint Map(double x, double y) const { return full_.Apply(x, y); }

    // ---- reading ----
    static std::vector<CanvasPoint> Logical(const std::vector<RecordPoint>& points)
    {
        std::vector<CanvasPoint> out;
        out.reserve(points.size());
        for (const RecordPoint& q : points) out.push_back({double(q.x), double(q.y)});
        return out;
    }

    // ---- drawing ----
    CanvasPen Pen() const
    {
        CanvasPen pen;
        pen.colour = s_.pen.colour;
        // Cosmetic pens and widths of 0 or less draw one pixel wide; geometric widths are scaled
        // by scale_ and kept at least 1, so width 10 at scale_ 0.05 gives 0.5 and then 1. Styles 1
        // to 4 are passed as dashes and any other style draws solid.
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
        // The background colour and mode travel with every brush, so the canvas receives them with
        // each fill.
        brush.background = s_.bkColour;
        brush.opaqueBackground = s_.bkOpaque;
        return brush;
    }

    void FillStroke(const CanvasPath& path, bool fill, bool stroke)
    {
        // Nothing is drawn for an empty path; a null brush skips the fill and a null pen the
        // stroke, and the fill rule follows the polygon fill mode.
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
        // Inside a path bracket the figure is stored and figureOpen_ cleared, so a following
        // LineTo starts a new figure at the current position. Outside, a closed shape is filled
        // and stroked, an open one only stroked. The current position is never moved here.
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
        // An empty list draws nothing and leaves the current position where it was.
        if (logical.empty())
            return;
        if (inPath_) {
            // The first continuation in a bracket starts a figure at the current position; later
            // ones extend it until MoveTo, CloseFigure or a Shape clears figureOpen_.
            if (!figureOpen_ || path_.empty()) {
                path_.push_back({{Map(s_.curX, s_.curY)}, false});
                figureOpen_ = true;
            }
            for (const CanvasPoint& q : logical) path_.back().points.push_back(Map(q.x, q.y));
        } else {
            // Outside a bracket every call strokes its own open line from the current position.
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

    // Takes the points three at a time, each segment starting where the last one ended, and
    // ignores one or two points left over. Seven points give two segments, from indices 0 and 3,
    // and 32 samples, with the start point not included.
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
        // The y difference is negated so angles run counter-clockwise on a y-down page, and
        // dividing by the radii gives the ellipse's parametric angle; a zero radius is replaced by
        // 1 so the division stays finite.
        return std::atan2(-(y - cy) / (ry != 0 ? ry : 1), (x - cx) / (rx != 0 ? rx : 1));
    }

    // Points of the arc of the ellipse in (l, t, r, b) from angle a0 through sweep (radians, counter-clockwise).
    static std::vector<CanvasPoint> ArcPoints(double l, double t, double r, double b, double a0, double sweep)
    {
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = std::fabs(r - l) / 2, ry = std::fabs(b - t) / 2;
        const double want = std::fabs(sweep) * std::max(rx, ry) / 4;  // NaN and huge sizes end at a bound
        // The point count grows with the arc's length over 4, kept between 8 and 256: a full
        // circle of radius 40 gives 2 * pi * 40 / 4, about 62.8, so 62 steps and 63 points.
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
        // The sweep is turned to the direction set by SetArcDirection, and equal start and end
        // angles give a full turn: +2 pi counter-clockwise, -2 pi clockwise.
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
        // The corner ellipse is at most as large as the box itself, so the quarter arcs cannot
        // cross each other.
        cw = std::min(std::fabs(cw), std::fabs(r - l));
        ch = std::min(std::fabs(ch), std::fabs(b - t));
        std::vector<CanvasPoint> pts;
        auto corner = [&](double cl, double ct, double a0) {
            auto arc = ArcPoints(cl, ct, cl + cw, ct + ch, a0, kPi / 2);
            pts.insert(pts.end(), arc.begin(), arc.end());
        };
        // Four quarter arcs of the corner ellipse, counter-clockwise from the top-right corner;
        // Shape joins the end of each to the start of the next with a straight side.
        corner(r - cw, t, 0);
        corner(l, t, kPi / 2);
        corner(l, b - ch, kPi);
        corner(r - cw, b - ch, 3 * kPi / 2);
        Shape(pts);
    }

    // The canvas is handed the whole clip list each time, never a change to it.
    void SetClips() { canvas_.SetClip(s_.clips); }

    CanvasPath RectPath(double l, double t, double r, double b) const
    {
        // All four corners are mapped separately, so a rotated or sheared transform gives the
        // matching parallelogram.
        return {{{Map(l, t), Map(r, t), Map(r, b), Map(l, b)}, true}};
    }

    // ---- pictures ----
    // Decodes a device-independent bitmap into 0x00RRGGBB pixels, top row first.
    static bool Dib(const DibBytes& dib, int& width, int& height, std::vector<uint32_t>& pixels)
    {
        DibHeader head;
        if (!head.Read(dib.info, dib.infoSize))
            return false;
        const int32_t w = head.width, hRaw = head.height;
        const int bpp = head.bitsPerPixel;
        const uint32_t compression = head.compression;
        // Sides must be positive and at most 16384, with 2^24 pixels at most in all; INT32_MIN is
        // refused because its absolute value does not fit in 32 bits. A negative height means the
        // rows are stored top row first.
        if (w <= 0 || hRaw == 0 || hRaw == INT32_MIN || w > 16384 || std::abs(hRaw) > 16384)
            return false;
        if (int64_t(w) * std::abs(int64_t(hRaw)) > (int64_t(1) << 24))  // 16 million pixels at most
            return false;
        const bool topDown = hRaw < 0;
        const int32_t h = std::abs(hRaw);
        if (!(bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32))
            return false;
        // Only uncompressed data, or bit fields with 16 or 32 bits per pixel, are decoded; the
        // default masks are 5-5-5 for 16 bits and 8-8-8 for 32.
        if (!(compression == 0 || (compression == 3 && (bpp == 16 || bpp == 32))))
            return false;
        uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (bpp == 32)
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        size_t tableAt = head.headerSize;
        if (compression == 3) {
            // The three masks follow the 40-byte header; they must lie inside the info part.
            if (dib.infoSize < 52)
                return false;
            // With a 40-byte header the three 4-byte masks push the colour table to offset 52.
            if (head.headerSize == 40)
                tableAt = 52;
            for (int i = 0; i < 3; ++i) masks[i] = Get32(dib.info + 40 + 4 * i);
        }
        const uint32_t colours = head.TableColours();
        // At most 256 table entries, and all of them must lie inside the info part.
        if (colours > 256 || tableAt + size_t(colours) * 4 > dib.infoSize)
            return false;
        // Rows are padded to whole 32-bit words: 3 pixels of 24 bits take 72 bits, (72 + 31) / 32
        // * 4 = 12 bytes.
        const size_t stride = (size_t(w) * size_t(bpp) + 31) / 32 * 4;
        if (stride * size_t(h) > dib.bitsSize)
            return false;
        width = w;
        height = h;
        pixels.assign(size_t(w) * size_t(h), 0);
        // Shifts a masked channel down to its lowest set bit and scales it to 0..255. With mask
        // 0x7C00, value 0x4000 gives 16 * 255 / 31 = 131; a zero mask returns 0 before the loop,
        // which would not end.
        auto field = [](uint32_t v, uint32_t mask) {
            if (!mask)
                return 0u;
            int shift = 0;
            while (!((mask >> shift) & 1)) ++shift;
            const uint32_t max = mask >> shift;
            return ((v & mask) >> shift) * 255 / max;
        };
        for (int32_t y = 0; y < h; ++y) {
            // Bottom-up data keeps the last image row first, so output row y reads stored row h -
            // 1 - y.
            const uint8_t* row = dib.bits + size_t(topDown ? y : h - 1 - y) * stride;
            uint32_t* out = pixels.data() + size_t(y) * size_t(w);
            for (int32_t x = 0; x < w; ++x) {
                uint32_t px = 0;
                if (bpp <= 8) {
                    const uint32_t bitAt = uint32_t(x) * uint32_t(bpp);
                    // Packed indices take the highest bits first: at 4 bits per pixel, pixel 0 is
                    // the high nibble (shift 4) and pixel 1 the low one (shift 0). An index past
                    // the table leaves the pixel black.
                    const uint32_t index = (row[bitAt / 8] >> (8 - bpp - bitAt % 8)) & ((1u << bpp) - 1);
                    if (index < colours) {
                        const uint8_t* q = dib.info + tableAt + index * 4;
                        px = bytes::Le24(q);
                    }
                } else if (bpp == 24) {
                    const uint8_t* q = row + x * 3;
                    px = bytes::Le24(q);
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
        // The canvas gets the mapped origin and the mapped ends of both edges, so the picture
        // follows any rotation or shear of the transform.
        canvas_.Picture(Map(x, y), Map(x + cx, y), Map(x, y + cy), width, height, pixels);
    }

    // ---- text ----
    void Text(const EmfRecordView& v, bool wide)
    {
        std::u16string text;
        if (!v.TextString(wide, text))
            return;
        const uint32_t options = v.U32(52);
        // The opaque rectangle is filled with the background colour before the text, and then the
        // text is not drawn opaque itself.
        if (options & 2) {  // opaque rectangle
            const IntRect box = v.Rect(56);
            if (box.right > box.left && box.bottom > box.top) {
                CanvasBrush bk;
                bk.colour = s_.bkColour;
                canvas_.Fill(RectPath(box.left, box.top, box.right, box.bottom), bk, false);
            }
        }
        double x = v.S32(36), y = v.S32(40);
        // In GDI's text-alignment flags bit 1 asks for the current position instead of the
        // record's reference point.
        if (s_.textAlign & 1) {  // update the current position
            x = s_.curX;
            y = s_.curY;
        }
        CanvasText t;
        const uint32_t chars = uint32_t(text.size());
        t.text = std::move(text);
        t.face = s_.font.face.empty() ? "Arial" : s_.font.face;
        // A height of 0 gives 12 logical units; a positive height is divided by 1.15 and a
        // negative one used as it is, so 23 gives 20. The height is then scaled by the mapped
        // length of a logical y unit.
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
        // The GDI values 6 (centre) and 2 (right) become 1 and 2, left 0; for the vertical bits,
        // 24 (baseline) and 8 (bottom) become 1 and 2, top 0.
        const uint32_t h = s_.textAlign & 6;
        t.horizontal = h == 6 ? 1 : h == 2 ? 2 : 0;
        const uint32_t va = s_.textAlign & 24;
        t.vertical = va == 24 ? 1 : va == 8 ? 2 : 0;
        std::vector<int32_t> advances;
        // Advances from the record are scaled by the mapped length of a logical x unit.
        if (v.TextAdvances(chars, advances)) {
            const double sx = std::hypot(full_.m11, full_.m12);
            for (const int32_t a : advances) t.advances.push_back(a * sx);
        }
        t.colour = s_.textColour;
        t.opaque = s_.bkOpaque && !(options & 2);
        t.background = s_.bkColour;
        // Empty text and text under half a pixel high are not drawn.
        if (!t.text.empty() && t.pixelHeight > 0.5)
            canvas_.Text(t);
    }

    // ---- records ----
    // Each family of records has its own reader; each says whether the record was one of its own.
    void Record(const EmfRecord& r, const uint8_t* p)
    {
        // The families are tried in order and the first that claims the type ends the chain; a
        // type none claims is ignored. A handler claims its types even when the record is too
        // short to use, so a truncated record is skipped and never passed on.
        const EmfRecordView v(p, r.size);
        const uint32_t type = r.type;
        (void)(Mapping(type, v) || DcSettings(type, v) || Objects(type, v) || Figures(type, v) || Shapes(type, v) ||
            Paths(type, v) || Clipping(type, v) || Pictures(type, v) || TextRecord(type, v));
    }

    // Window, viewport, mapping mode and world transform.
    bool Mapping(uint32_t type, const EmfRecordView& v)
    {
        switch (type) {
        case emr::SetWindowExtEx:
        case emr::SetWindowOrgEx:
        case emr::SetViewportExtEx:
        case emr::SetViewportOrgEx: {
            // Type, size and one point need 16 bytes; a zero extent is ignored so the page scale
            // stays finite.
            if (!v.Has(16))
                return true;
            const RecordPoint q = v.Point(8);
            if (type == emr::SetWindowExtEx) {
                if (q.x == 0 || q.y == 0)
                    return true;
                s_.winExtX = q.x, s_.winExtY = q.y;
            } else if (type == emr::SetWindowOrgEx) {
                s_.winOrgX = q.x, s_.winOrgY = q.y;
            } else if (type == emr::SetViewportExtEx) {
                if (q.x == 0 || q.y == 0)
                    return true;
                s_.vpExtX = q.x, s_.vpExtY = q.y;
            } else {
                s_.vpOrgX = q.x, s_.vpOrgY = q.y;
            }
            Update();
            return true;
        }
        case emr::SetMapMode:
            // Only modes 1 to 8 are taken; any other value keeps the current mode.
            if (v.Has(12) && v.U32(8) >= 1 && v.U32(8) <= 8) {
                s_.mapMode = int(v.U32(8));
                Update();
            }
            return true;
        case emr::SetWorldTransform:
        case emr::ModifyWorldTransform: {
            if (!v.Has(32))
                return true;
            Xform x{v.Float(8), v.Float(12), v.Float(16), v.Float(20), v.Float(24), v.Float(28)};
            // A transform with any non-finite element is ignored.
            for (double f : {x.m11, x.m12, x.m21, x.m22, x.dx, x.dy})
                if (!std::isfinite(f))
                    return true;
            uint32_t mode = 4;
            if (type == emr::ModifyWorldTransform) {
                if (!v.Has(36))
                    return true;
                mode = v.U32(32);
            }
            // Modes 2 and 3 multiply the record's matrix on the left and on the right of the
            // current one; any mode outside 1 to 4 leaves the world unchanged.
            if (mode == 1)
                s_.world = Xform{};
            else if (mode == 2)
                s_.world = x.Then(s_.world);
            else if (mode == 3)
                s_.world = s_.world.Then(x);
            else if (mode == 4)
                s_.world = x;
            Update();
            return true;
        }
        default: return false;
        }
    }

    // Modes and colours of the device context, the current position, saved states.
    bool DcSettings(uint32_t type, const EmfRecordView& v)
    {
        // True when the record has at least one 32-bit parameter after its type and size.
        const bool one = v.Has(12);
        switch (type) {
        case emr::SetBkMode:
            if (one)
                s_.bkOpaque = v.U32(8) == 2;
            return true;
        case emr::SetPolyFillMode:
            if (one)
                s_.winding = v.U32(8) == 2;
            return true;
        case emr::SetTextAlign:
            if (one)
                s_.textAlign = v.U32(8);
            return true;
        case emr::SetTextColor:
            if (one) {
                s_.textColour = v.Colour(EmfColourAt(type));
                s_.textColourAt = index_;
            }
            return true;
        case emr::SetBkColor:
            if (one)
                s_.bkColour = v.Colour(8);
            return true;
        case emr::SetArcDirection:
            if (one)
                s_.clockwise = v.U32(8) == 2;
            return true;
        case emr::MoveToEx:
            if (v.Has(16))
                MoveTo(v.S32(8), v.S32(12));
            return true;
        // The copy includes the clip list and the current position.
        case emr::SaveDc: saved_.push_back(s_); return true;
        case emr::RestoreDc: {
            if (!one)
                return true;
            const int32_t rel = v.S32(8);
            // Only negative values count back from the last save, and one deeper than the stack is
            // ignored. With 3 saved states, -2 keeps 1: state 1 becomes current and the stack
            // shrinks to one entry. The mapping and clips are pushed again because both may have
            // changed.
            if (rel >= 0 || size_t(-int64_t(rel)) > saved_.size())
                return true;
            const size_t keep = saved_.size() - size_t(-int64_t(rel));
            s_ = saved_[keep];
            saved_.resize(keep);
            Update();
            SetClips();
            return true;
        }
        default: return false;
        }
    }

    // Creating, selecting and deleting pens, brushes and fonts.
    bool Objects(uint32_t type, const EmfRecordView& v)
    {
        switch (type) {
        case emr::SelectObject: Select(v); return true;
        case emr::DeleteObject:
            // Selected state holds copies, so deleting a selected object does not change what is
            // drawn with.
            if (uint32_t h = 0; v.Handle(h))
                objects_.erase(h);
            return true;
        case emr::CreatePen:
        case emr::ExtCreatePen:
        case emr::CreateBrushIndirect:
        case emr::CreateMonoBrush:
        case emr::CreateDibPatternBrushPt:  // pattern brushes: drawn as a mid grey
        case emr::ExtCreateFontIndirectW: Create(type, v); return true;
        default: return false;
        }
    }

    // Stock handles, marked by kStockObject, are built by Stock; other handles must be in the
    // table. An unknown handle changes nothing. A font keeps no origin.
    void Select(const EmfRecordView& v)
    {
        uint32_t h = 0;
        if (!v.Handle(h))
            return;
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
        if (o.kind == Object::Brush) {
            s_.brush = o.brush;
            s_.brush.origin.handle = h;
        } else if (o.kind == Object::Pen) {
            s_.pen = o.pen;
            s_.pen.origin.handle = h;
        } else if (o.kind == Object::Font) {
            s_.font = o.font;
        }
    }

    // The pen, brush and font decoders are tried in that order, and the first that accepts the
    // record decides the kind; a handle already in the table is replaced. Records none of them
    // accepts leave the table as it was.
    void Create(uint32_t type, const EmfRecordView& v)
    {
        uint32_t handle = 0;
        Object o;
        PenRecord pen;
        BrushRecord brush;
        FontRecord font;
        if (v.Pen(pen)) {
            handle = pen.handle;
            o.kind = Object::Pen;
            o.pen.style = int(pen.Dash());
            o.pen.null = pen.Null();
            o.pen.width = pen.width;
            // An extended pen is cosmetic unless it is geometric; a plain pen is cosmetic up to
            // width 1.
            o.pen.cosmetic = pen.extended ? !pen.Geometric() : pen.width <= 1;
            o.pen.cap = pen.Cap();
            o.pen.join = pen.Join();
            o.pen.colour = pen.colour;
        } else if (v.Brush(brush)) {
            handle = brush.handle;
            o.kind = Object::Brush;
            o.brush.colour = brush.colour;
            o.brush.null = brush.Null();
            o.brush.hatch = brush.Hatch();
        } else if (v.Font(font)) {
            handle = font.handle;
            o.kind = Object::Font;
            o.font.height = font.height;
            o.font.escapement = font.escapement;
            o.font.weight = font.weight;
            o.font.italic = font.Italic();
            o.font.underline = font.Underline();
            o.font.strikeOut = font.StrikeOut();
            std::string face;
            // Characters outside ASCII become '?'.
            for (char16_t c : font.face) face.push_back(c < 0x80 ? char(c) : '?');
            o.font.face = face;
        } else if ((type == emr::CreateMonoBrush || type == emr::CreateDibPatternBrushPt) && v.Handle(handle)) {
            o.kind = Object::Brush;
            o.brush.colour = 0x808080;
        } else {
            return;
        }
        // Both origins are stamped whatever the kind; only the one matching kind is ever selected
        // into the state.
        o.pen.origin.madeAt = o.brush.origin.madeAt = index_;
        o.pen.origin.madeBy = o.brush.origin.madeBy = type;
        objects_[handle] = o;
    }

    // Records made of counted points: polygons, polylines, Béziers and poly-polygons.
    bool Figures(uint32_t type, const EmfRecordView& v)
    {
        switch (type) {
        case emr::PolyBezier:
        case emr::Polygon:
        case emr::Polyline:
        case emr::PolyBezierTo:
        case emr::PolylineTo:
        case emr::PolyBezier16:
        case emr::Polygon16:
        case emr::Polyline16:
        case emr::PolyBezierTo16:
        case emr::PolylineTo16: OneFigure(type, v); return true;
        case emr::PolyPolyline:
        case emr::PolyPolygon:
        case emr::PolyPolyline16:
        case emr::PolyPolygon16: ManyFigures(type, v); return true;
        case emr::PolyDraw:
        case emr::PolyDraw16: PolyDraw(type, v); return true;
        default: return false;
        }
    }

    void OneFigure(uint32_t type, const EmfRecordView& v)
    {
        // WideTwinOf maps a 16-bit type to its 32-bit twin, so one branch serves both point sizes.
        const bool small = emr::HasSmallPoints(type);
        const uint32_t base = emr::WideTwinOf(type);
        std::vector<RecordPoint> read;
        if (!v.CountedPoints(small, read) || read.empty())
            return;
        const std::vector<CanvasPoint> pts = Logical(read);
        // Polygon, Polyline and PolyBezier leave the current position alone; PolylineTo and
        // PolyBezierTo start from it and move it.
        if (base == emr::Polygon)
            Shape(pts, true);
        else if (base == emr::Polyline)
            Shape(pts, false);
        else if (base == emr::PolyBezier) {
            // The first point of a PolyBezier is its start, and every following three make one
            // segment.
            const CanvasPoint start = pts.front();
            std::vector<CanvasPoint> rest(pts.begin() + 1, pts.end());
            auto curve = BezierChain(start, rest);
            curve.insert(curve.begin(), start);
            Shape(curve, false);
        } else if (base == emr::PolylineTo)
            Continue(pts);
        else
            Continue(BezierChain({s_.curX, s_.curY}, pts));
    }

    void ManyFigures(uint32_t type, const EmfRecordView& v)
    {
        // Relies on the 16-bit poly-poly types having higher numbers than the 32-bit ones.
        const bool small = type >= emr::PolyPolyline16;
        const bool closed = type == emr::PolyPolygon || type == emr::PolyPolygon16;
        std::vector<uint32_t> counts;
        std::vector<RecordPoint> pts;
        if (!v.CountedFigures(small, counts, pts))
            return;
        CanvasPath path;
        size_t at = 0;
        // Each count becomes one figure of a single path, so overlapping polygons of one record
        // are filled together under the current fill mode.
        for (const uint32_t n : counts) {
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
    }

    void PolyDraw(uint32_t type, const EmfRecordView& v)
    {
        if (!v.Has(28))
            return;
        const bool small = type == emr::PolyDraw16;
        const uint32_t n = v.U32(24);
        std::vector<RecordPoint> read;
        if (!v.Points(28, n, small, read))
            return;
        // The n one-byte point types follow the n points, which take 8 bytes each, or 4 in the
        // 16-bit form.
        const uint8_t* types = v.Array(28 + size_t(n) * (small ? 4 : 8), n, 1);
        if (!types)
            return;
        const std::vector<CanvasPoint> pts = Logical(read);
        CanvasPath path;
        CanvasPoint cur{s_.curX, s_.curY};
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t kind = types[i];
            // The GDI point types: 6 is a move, 2 a line, 4 a Bézier and bit 1 closes the figure.
            // A move starts a figure at its point; the first point that is not a move starts one
            // at the current position.
            if ((kind & 6) == 6 || path.empty()) {
                path.push_back({{Map((kind & 6) == 6 ? pts[i].x : cur.x, (kind & 6) == 6 ? pts[i].y : cur.y)}, false});
                if ((kind & 6) == 6) {
                    cur = pts[i];
                    continue;
                }
            }
            // A Bézier takes this point and the next two as one segment; with fewer than three
            // left, the point adds nothing.
            if ((kind & 6) == 4 && i + 2 < n) {
                for (const CanvasPoint& q : Bezier(cur, pts[i], pts[i + 1], pts[i + 2]))
                    path.back().points.push_back(Map(q.x, q.y));
                cur = pts[i + 2];
                i += 2;
            } else if ((kind & 6) == 2) {
                path.back().points.push_back(Map(pts[i].x, pts[i].y));
                cur = pts[i];
            }
            if (kind & 1)
                path.back().closed = true;
        }
        s_.curX = cur.x;
        s_.curY = cur.y;
        if (inPath_)
            path_.insert(path_.end(), path.begin(), path.end());
        else
            FillStroke(path, false, true);
    }

    // Lines, rectangles, ellipses and arcs given by corners and end points.
    bool Shapes(uint32_t type, const EmfRecordView& v)
    {
        switch (type) {
        case emr::LineTo:
            if (v.Has(16))
                Continue({{double(v.S32(8)), double(v.S32(12))}});
            return true;
        case emr::Ellipse:
        case emr::Rectangle:
        case emr::RoundRect: {
            // The box takes 16 bytes after type and size; RoundRect adds the corner width and
            // height at 24 and 28.
            if (!v.Has(type == emr::RoundRect ? 32 : 24))
                return true;
            const IntRect box = v.Rect(8);
            const double l = box.left, t = box.top, rr = box.right, b = box.bottom;
            if (type == emr::Rectangle)
                Shape({{l, t}, {rr, t}, {rr, b}, {l, b}});
            else if (type == emr::Ellipse)
                Shape(ArcPoints(l, t, rr, b, 0, 2 * kPi));
            else
                RoundRect(l, t, rr, b, v.S32(24), v.S32(28));
            return true;
        }
        case emr::Arc:
        case emr::Chord:
        case emr::Pie:
        case emr::ArcTo: {
            if (!v.Has(40))
                return true;
            const IntRect box = v.Rect(8);
            const double l = box.left, t = box.top, rr = box.right, b = box.bottom;
            // The radial start and end points follow the box; ArcTo starts from the current
            // position, so a line joins it to the arc's start, and it moves the current position
            // to the arc's end.
            const RecordPoint from = v.Point(24), to = v.Point(32);
            auto arc = ArcBetween(l, t, rr, b, from.x, from.y, to.x, to.y);
            if (type == emr::Arc)
                Shape(arc, false);
            else if (type == emr::Chord)
                Shape(arc, true);
            else if (type == emr::Pie) {
                // The pie adds the centre, so closing the figure draws both radii.
                arc.push_back({(l + rr) / 2, (t + b) / 2});
                Shape(arc, true);
            } else {
                Continue(arc);
            }
            return true;
        }
        case emr::AngleArc: {
            if (!v.Has(28))
                return true;
            const double cx = v.S32(8), cy = v.S32(12), radius = v.U32(16);
            const double a0 = v.Float(20) * kPi / 180, sweep = v.Float(24) * kPi / 180;
            // The sweep is kept within two full turns, and angles that are not finite are ignored.
            if (!std::isfinite(a0) || !std::isfinite(sweep) || std::fabs(sweep) > 720 * kPi / 180)
                return true;
            Continue(ArcPoints(cx - radius, cy - radius, cx + radius, cy + radius, a0, sweep));
            return true;
        }
        default: return false;
        }
    }

    // Path brackets and drawing the path.
    bool Paths(uint32_t type, const EmfRecordView&)
    {
        switch (type) {
        // A new bracket drops any figures left from an earlier one.
        case emr::BeginPath:
            inPath_ = true;
            path_.clear();
            figureOpen_ = false;
            return true;
        // The figures stay in path_ for a later fill, stroke or clip.
        case emr::EndPath: inPath_ = false; return true;
        case emr::AbortPath:
            inPath_ = false;
            path_.clear();
            return true;
        case emr::CloseFigure:
            if (!path_.empty())
                path_.back().closed = true;
            figureOpen_ = false;
            return true;
        case emr::FillPath:
        case emr::StrokeAndFillPath:
        case emr::StrokePath: {
            // Ignored while the bracket is still open; the fill variants close every figure, and
            // the path is used up afterwards.
            if (inPath_)
                return true;
            CanvasPath path = path_;
            if (type != emr::StrokePath)
                for (CanvasFigure& f : path) f.closed = true;
            FillStroke(path, type != emr::StrokePath, type != emr::FillPath);
            path_.clear();
            return true;
        }
        default: return false;
        }
    }

    // Clipping to the path, to rectangles and to regions.
    bool Clipping(uint32_t type, const EmfRecordView& v)
    {
        switch (type) {
        case emr::SelectClipPath: {
            if (!v.Has(12) || inPath_)
                return true;
            const uint32_t mode = v.U32(8);
            CanvasPath path = path_;
            for (CanvasFigure& f : path) f.closed = true;
            // Mode 5 (copy) starts the clip list afresh and mode 1 (and) adds to it; any other
            // mode only uses up the path. The clip takes the current fill mode.
            if (mode == 5)
                s_.clips.clear();
            if (mode == 1 || mode == 5)
                s_.clips.push_back({path, s_.winding});
            path_.clear();
            SetClips();
            return true;
        }
        case emr::IntersectClipRect:
        case emr::ExcludeClipRect: {
            if (!v.Has(24))
                return true;
            const IntRect box = v.Rect(8);
            CanvasPath path = RectPath(box.left, box.top, box.right, box.bottom);
            if (type == emr::ExcludeClipRect)
                path.insert(path.begin(), CanvasFigure{{{-1e6, -1e6}, {1e6, -1e6}, {1e6, 1e6}, {-1e6, 1e6}}, true});
            s_.clips.push_back({path, false});
            SetClips();
            return true;
        }
        case emr::ExtSelectClipRgn: ClipRegion(v); return true;
        default: return false;
        }
    }

    void ClipRegion(const EmfRecordView& v)
    {
        if (!v.Has(16))
            return;
        const uint32_t bytes = v.U32(8), mode = v.U32(12);
        // Mode 5 with no region data removes all clipping.
        if (mode == 5 && bytes == 0) {
            s_.clips.clear();
            SetClips();
            return;
        }
        // The region: a 32-byte header (rectangle count at 8) and its rectangles, within `bytes`.
        if (bytes < 32 || bytes > v.Size() - 16 || (mode != 1 && mode != 5))
            return;
        // The region data starts at 16, so its rectangle count sits at 24 and its rectangles at
        // 48, 16 bytes each; 64 bytes of data allow at most 2 rectangles.
        const uint32_t count = v.U32(24);
        if (count > (bytes - 32) / 16)
            return;
        CanvasPath path;
        // Region rectangles are in device units of the reference device.
        auto dev = [&](double x, double y) { return toTarget_.Apply(x, y); };
        for (uint32_t i = 0; i < count; ++i) {
            const IntRect q = v.Rect(48 + 16 * size_t(i));
            path.push_back(
                {{dev(q.left, q.top), dev(q.right, q.top), dev(q.right, q.bottom), dev(q.left, q.bottom)}, true});
        }
        if (mode == 5)
            s_.clips.clear();
        // The nonzero rule lets overlapping rectangles add up to their union.
        s_.clips.push_back({path, true});
        SetClips();
    }

    // Bitmaps and block transfers.
    bool Pictures(uint32_t type, const EmfRecordView& v)
    {
        int w = 0, h = 0;
        std::vector<uint32_t> pixels;
        DibBytes dib;
        switch (type) {
        case emr::StretchDiBits:
            // StretchDIBits gives the destination position at 24, the source rectangle at 32 to 44
            // and the destination size at 72 and 76.
            if (v.Has(80) && v.Dib(48, dib) && Dib(dib, w, h, pixels))
                Picture(v.S32(24), v.S32(28), v.S32(72), v.S32(76), w, h, pixels, v.S32(32), v.S32(36), v.S32(40),
                    v.S32(44));
            return true;
        case emr::SetDiBitsToDevice:
            // SetDIBitsToDevice has no destination size of its own, so the source size is used for
            // both.
            if (v.Has(76) && v.Dib(48, dib) && Dib(dib, w, h, pixels))
                Picture(v.S32(24), v.S32(28), v.S32(40), v.S32(44), w, h, pixels, v.S32(32), v.S32(36), v.S32(40),
                    v.S32(44));
            return true;
        case emr::BitBlt:
        case emr::StretchBlt: BlockTransfer(type, v); return true;
        default: return false;
        }
    }

    void BlockTransfer(uint32_t type, const EmfRecordView& v)
    {
        if (!v.Has(type == emr::StretchBlt ? 108 : 100))
            return;
        const double x = v.S32(24), y = v.S32(28), cx = v.S32(32), cy = v.S32(36);
        const uint32_t rop = v.U32(40);
        if (v.U32(88) == 0) {  // no source: a fill with the brush or a fixed colour
            CanvasBrush brush = Brush();
            // Without a source only BLACKNESS, WHITENESS and PATCOPY draw; PATCOPY fills with the
            // current brush unless it is null, and other raster operations draw nothing.
            if (rop == rop::Blackness)
                brush = {0, -1, 0, true};
            else if (rop == rop::Whiteness)
                brush = {0xFFFFFF, -1, 0, true};
            else if (rop != rop::PatCopy || s_.brush.null)
                return;
            canvas_.Fill(RectPath(x, y, x + cx, y + cy), brush, false);
            return;
        }
        int w = 0, h = 0;
        std::vector<uint32_t> pixels;
        DibBytes dib;
        if (!v.Dib(84, dib) || !Dib(dib, w, h, pixels))
            return;
        const bool stretched = type == emr::StretchBlt;
        // BitBlt copies at the destination size; only StretchBlt carries a source size, at 100 and
        // 104.
        const int32_t cxSrc = stretched ? v.S32(100) : int32_t(cx), cySrc = stretched ? v.S32(104) : int32_t(cy);
        Picture(x, y, cx, cy, w, h, pixels, v.S32(44), v.S32(48), cxSrc, cySrc);
    }

    bool TextRecord(uint32_t type, const EmfRecordView& v)
    {
        if (type != emr::ExtTextOutA && type != emr::ExtTextOutW)
            return false;
        Text(v, type == emr::ExtTextOutW);
        return true;
    }
    // The data and the file must outlive the Player, as they do in PlayEmf.
    const Bytes& data_;
    const EmfFile& file_;
    MetaCanvas& canvas_;
    // toTarget_ is fixed by the constructor; full_ and scale_ are rebuilt by Update.
    Xform toTarget_, full_;
    double scale_ = 1;
    DeviceScale device_;
    DcState s_;
    std::vector<DcState> saved_;
    std::unordered_map<uint32_t, Object> objects_;
    int index_ = -1;  // of the record being played
    bool inPath_ = false;
    bool figureOpen_ = false;
    // Figures of the current or last path bracket, kept until a fill, stroke, clip or new bracket
    // uses them.
    CanvasPath path_;
};

}  // namespace

DeviceScale ReferenceDevice(const EmfHeader& header)
{
    DeviceScale d;
    // Pixels per millimetre of the reference device: 1920 pixels over 508 mm give about 3.78. A
    // size that is not positive leaves DeviceScale's own value.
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
    // Modes 2 to 6 are the GDI metric and English modes: 0.1 mm, 0.01 mm, 0.01 inch, 0.001 inch
    // and 1/1440 inch. Their y scale is negative because y grows upward; mode 2 at 3.78 pixels per
    // mm gives 0.378 and -0.378.
    if (mapMode >= 2 && mapMode <= 6) {
        s.x = kUnitMm[mapMode - 2] * device.perMmX;
        s.y = -kUnitMm[mapMode - 2] * device.perMmY;
    } else if (mapMode == 7 || mapMode == 8) {
        s.x = winExtX != 0 ? vpExtX / winExtX : 1;
        s.y = winExtY != 0 ? vpExtY / winExtY : 1;
        // Mode 7 keeps both signs but uses the smaller magnitude on both axes: ratios 2 and -3
        // become 2 and -2. Mode 1 and any other mode keep PageScale's own values.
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
    // Files of more than two million records are refused before anything is drawn.
    if (file.records.size() > 2000000)
        return FileResult::Failure("enhanced metafile has too many records to play");
    Player player(emf, file, canvas, target);
    player.Play(observer);
    // The clip is reset so a clip left by the metafile does not reach later drawing on the canvas.
    canvas.SetClip({});
    return FileResult::Success();
}

FileResult PlayMetafile(const Bytes& data, MetaCanvas& canvas, const PlayRect& target)
{
    // Anything that does not start with an enhanced header record is treated as a Windows metafile
    // and converted before playing; a failed conversion is returned as it is.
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
    // Zeroed first, so every failure leaves both sizes at 0.
    width = height = 0;
    if (data.size() >= 4 && Get32(data.data()) == emr::Header) {
        EmfFile file;
        FileResult read = ReadEmf(data, file);
        if (!read)
            return read;
        const PictureExtent size = EmfPictureSize(file.header);
        // The cap keeps both values inside int before the conversion.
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
