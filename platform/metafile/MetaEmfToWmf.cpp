// Conversion of enhanced metafiles into Windows metafiles (MetaConvert.h).
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "MetaConvert.h"
#include "MetaPlayer.h"
#include "MetaRecordTables.h"
#include "MetaRecordView.h"
#include "MetaWriter.h"

namespace meta {
// ---- EMF → WMF ----

namespace {

// Mapping state of the EMF device context: a map mode accepted only in the range 1 to 8, the
// window and viewport origins and extents, and the world transform (w11, w12, w21, w22, wdx, wdy).
// The extents start at 1 and are only replaced by non-zero values. SaveDc pushes a copy of it and
// RestoreDc brings a copy back.
struct Mapping {
    int mapMode = 1;
    double winOrgX = 0, winOrgY = 0, winExtX = 1, winExtY = 1, vpOrgX = 0, vpOrgY = 0, vpExtX = 1, vpExtY = 1;
    double w11 = 1, w12 = 0, w21 = 0, w22 = 1, wdx = 0, wdy = 0;
};

using Point2 = std::pair<double, double>;

// Samples the cubic at t = 1/16 … 16/16, so it gives 16 points that leave out p0 and end exactly
// on p3 (u = 0 at t = 1). Callers push the start point themselves and chain segments end to start.
std::vector<Point2> Bezier16(Point2 p0, Point2 p1, Point2 p2, Point2 p3)
{
    std::vector<Point2> points;
    for (int i = 1; i <= 16; ++i) {
        const double t = i / 16.0, u = 1 - t;
        points.push_back(
            {u * u * u * p0.first + 3 * u * u * t * p1.first + 3 * u * t * t * p2.first + t * t * t * p3.first,
                u * u * u * p0.second + 3 * u * u * t * p1.second + 3 * u * t * t * p2.second + t * t * t * p3.second});
    }
    return points;
}

// Lays out a WMF point list as its count followed by x, y pairs: {(1, 2), (3, 4)} becomes {2, 1,
// 2, 3, 4}.
std::vector<int> PolyWords(const std::vector<std::pair<int, int>>& pts)
{
    std::vector<int> w{int(pts.size())};
    for (auto [x, y] : pts) {
        w.push_back(x);
        w.push_back(y);
    }
    return w;
}

std::vector<std::pair<int, int>> Rounded(const std::vector<Point2>& points)
{
    std::vector<std::pair<int, int>> out;
    for (auto [x, y] : points) out.push_back({int(std::lround(x)), int(std::lround(y))});
    return out;
}

// Writes the WMF records for EMF records one at a time, in WMF units: the
// EMF's mapping mode, window, viewport and world transform are applied to
// every coordinate, and paths are gathered and written as polygons.
class EmfToWmf {
public:
    // The placeable box is width × unitsPerPixel by height × unitsPerPixel, capped at 32767, at 96
    // × unitsPerPixel units per inch (288 for 3). fx_ and fy_ turn bounds units into picture
    // pixels. For example, a width of 800 over bounds 1600 wide gives 0.5. A degenerate bounds
    // counts as 1 wide.
    EmfToWmf(const Bytes& emf, const EmfFile& file, int width, int height, int unitsPerPixel)
        : emf_(emf),
          file_(file),
          out_(std::min(width * unitsPerPixel, 32767), std::min(height * unitsPerPixel, 32767),
              uint16_t(96 * unitsPerPixel)),
          bounds_(file.header.bounds),
          device_(ReferenceDevice(file.header)),
          unitsPerPixel_(unitsPerPixel),
          // Device units (the bounds) to pixels of the picture's size.
          fx_(width / double(std::max<int64_t>(1, WideWidth(bounds_)))),
          fy_(height / double(std::max<int64_t>(1, WideHeight(bounds_))))
    {
        // One slot per EMF record, all -1, so a record that writes nothing maps to no WMF record.
        // Update must run here so that the coefficients reflect the default mapping rather than
        // the member defaults.
        first_.assign(file.records.size(), -1);
        Update();
    }

    void Record(size_t i)
    {
        const EmfRecord& r = file_.records[i];
        const EmfRecordView v(emf_, r);
        // Record 0 is the header, so idx_ counts from the first record after it. This is the
        // numbering used by first_ and by the map that Finish reports.
        idx_ = int(i - 1);
        // The handlers are tried in order, and the first one that claims the type stops the chain.
        // A type that no handler claims writes nothing.
        index_ = i;
        (void)(MappingRecord(r.type, v) || DcState(r.type, v) || Objects(r.type, v) || Shapes(r.type, v) ||
            Figures(r.type, v) || Paths(r.type) || Text(r.type, v) || Pictures(r.type, v));
    }

    // Record i tags first_[i − 1], so the last slot of first_ can never be set. Dropping it leaves
    // one entry for each record after the header. The empty check keeps end() − 1 from going
    // before begin().
    Bytes Finish(std::vector<int>* emfToWmf) const
    {
        if (emfToWmf)
            emfToWmf->assign(first_.begin(), first_.end() - (first_.empty() ? 0 : 1));
        return out_.Finish();
    }

private:
    // ---- coordinates ----
    void Update()
    {
        // The result is a fixed affine map from logical coordinates to WMF units. X = k·fx·((w11·x
        // + w21·y + wdx − winOrgX)·px + vpOrgX − bounds.left), and Y is the same with w12, w22,
        // wdy, py and fy. Taking px = fx = 1, k = 3 and bounds.left = 10 as an example, x = 20
        // maps to 30.
        const PageScale page = PageScaleOf(m_.mapMode, m_.winExtX, m_.winExtY, m_.vpExtX, m_.vpExtY, device_);
        const double px = page.x, py = page.y, k = unitsPerPixel_;
        // world, then page (scale px/py about the window and viewport origins), then ×3 from the bounds
        sx_ = k * fx_ * m_.w11 * px;
        txy_ = k * fx_ * m_.w21 * px;
        tx_ = k * fx_ * ((m_.wdx - m_.winOrgX) * px + m_.vpOrgX - bounds_.left);
        tyx_ = k * fy_ * m_.w12 * py;
        sy_ = k * fy_ * m_.w22 * py;
        ty_ = k * fy_ * ((m_.wdy - m_.winOrgY) * py + m_.vpOrgY - bounds_.top);
    }
    int X(double x, double y) const
    {
        // The value is clamped to the signed 16-bit range before rounding, so far-off points stick
        // to the edge instead of wrapping.
        return int(std::lround(std::clamp(x * sx_ + y * txy_ + tx_, -32768.0, 32767.0)));
    }
    int Y(double x, double y) const
    {
        return int(std::lround(std::clamp(x * tyx_ + y * sy_ + ty_, -32768.0, 32767.0)));
    }
    int X(RecordPoint q) const { return X(q.x, q.y); }
    int Y(RecordPoint q) const { return Y(q.x, q.y); }
    int Len(double v) const
    {
        // Scales a length by the square root of the transform's absolute determinant, which is the
        // geometric mean of the two axis scales: sx = 3 and sy = 12 give 6. The sign is dropped
        // and the result is capped at 32767, so callers that need a sign put it back.
        return int(std::lround(std::min(std::fabs(v) * std::sqrt(std::fabs(sx_ * sy_ - txy_ * tyx_)), 32767.0)));
    }
    Point2 PathPoint(double x, double y) const { return {X(x, y), Y(x, y)}; }

    // ---- writing ----
    // Notes the first WMF record written for the EMF record being converted.
    void Tag(int index)
    {
        // Only the first WMF record written for an EMF record is kept, and index -1 tags nothing.
        // Helper records such as stock objects, the null pen and trailing MoveTo records therefore
        // never become the mapped record. Tag runs before the write, so RecordCount is the index
        // the coming record will get.
        if (index >= 0 && size_t(index) < first_.size() && first_[size_t(index)] < 0)
            first_[size_t(index)] = out_.RecordCount();
    }
    // A record of 16-bit parameters; values outside 16 bits are clamped first.
    void Rec(uint16_t function, std::vector<int> words, int index)
    {
        // The range −32768 to 65535 lets both signed coordinates and unsigned 16-bit fields pass
        // unchanged.
        for (int& w : words) w = std::clamp(w, -32768, 65535);
        Tag(index);
        out_.Fields(function, words);
    }
    int NewObject(uint16_t function, const std::vector<int>& words, int index)
    {
        Tag(index);
        return out_.CreateObject(function, words);
    }
    void Select(int slot, int index) { Rec(wmf::SelectObject, {slot}, index); }

    // ---- records ----
    bool MappingRecord(uint32_t type, const EmfRecordView& v)
    {
        // Every mapping record is consumed, even when it is too short or has zero extents. None of
        // them writes a WMF record, because the mapping is already folded into each converted
        // coordinate.
        const RecordPoint q = v.Point(8);
        switch (type) {
        case emr::SetMapMode:
            if (v.Has(12) && v.U32(8) >= 1 && v.U32(8) <= 8)
                m_.mapMode = v.S32(8), Update();
            return true;
        case emr::SetWindowExtEx:
            if (v.Has(16) && q.x && q.y)
                m_.winExtX = q.x, m_.winExtY = q.y, Update();
            return true;
        case emr::SetWindowOrgEx:
            if (v.Has(16))
                m_.winOrgX = q.x, m_.winOrgY = q.y, Update();
            return true;
        case emr::SetViewportExtEx:
            if (v.Has(16) && q.x && q.y)
                m_.vpExtX = q.x, m_.vpExtY = q.y, Update();
            return true;
        case emr::SetViewportOrgEx:
            if (v.Has(16))
                m_.vpOrgX = q.x, m_.vpOrgY = q.y, Update();
            return true;
        case emr::SetWorldTransform:
        case emr::ModifyWorldTransform: WorldTransform(type, v); return true;
        default: return false;
        }
    }

    void WorldTransform(uint32_t type, const EmfRecordView& v)
    {
        // ModifyWorldTransform carries its mode after the six floats at offset 32, so it needs 4
        // more bytes. A non-finite element makes the whole record be ignored.
        if (!v.Has(type == emr::SetWorldTransform ? 32 : 36))
            return;
        double x[6];
        for (int k = 0; k < 6; ++k) {
            x[k] = v.Float(8 + 4 * size_t(k));
            if (!std::isfinite(x[k]))
                return;
        }
        // Mode 1 resets to identity and mode 4 replaces the transform. Mode 2 multiplies the new
        // matrix in on the left and mode 3 multiplies it in on the right. Any other mode leaves
        // the transform as it is, but Update still runs.
        const uint32_t mode = type == emr::SetWorldTransform ? 4 : v.U32(32);
        auto set = [&](double a, double b, double c, double d, double e, double f) {
            m_.w11 = a, m_.w12 = b, m_.w21 = c, m_.w22 = d, m_.wdx = e, m_.wdy = f;
        };
        const double a = m_.w11, b = m_.w12, c = m_.w21, d = m_.w22, e = m_.wdx, f = m_.wdy;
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
        Update();
    }

    // Saved states, modes, colours and clipping rectangles.
    bool DcState(uint32_t type, const EmfRecordView& v)
    {
        switch (type) {
        case emr::SaveDc:
            // The mapping is saved locally as well, because the WMF's own SaveDc cannot restore a
            // transform that was applied while converting.
            saved_.push_back(m_);
            Rec(wmf::SaveDc, {}, idx_);
            return true;
        case emr::RestoreDc: {
            const int32_t rel = v.S32(8);
            // Only relative restores are carried over, and only when enough states are saved. For
            // example, rel = −2 with 3 saved states keeps 1 state, restores saved_[1] and drops
            // the rest. Other values write no RestoreDc, so the WMF's save stack stays matched to
            // saved_.
            if (v.Has(12) && rel < 0 && size_t(-int64_t(rel)) <= saved_.size()) {
                const size_t keep = saved_.size() - size_t(-int64_t(rel));
                m_ = saved_[keep];
                saved_.resize(keep);
                Update();
                Rec(wmf::RestoreDc, {rel}, idx_);
            }
            return true;
        }
        case emr::SetBkMode:
        case emr::SetPolyFillMode:
        case emr::SetTextAlign:
            if (v.Has(12))
                Rec(type == emr::SetBkMode             ? wmf::SetBkMode
                        : type == emr::SetPolyFillMode ? wmf::SetPolyFillMode
                                                       : wmf::SetTextAlign,
                    {v.S32(8) & 0xFFFF, 0}, idx_);
            return true;
        case emr::SetTextColor:
        case emr::SetBkColor:
            if (v.Has(12))
                Rec(type == emr::SetTextColor ? wmf::SetTextColor : wmf::SetBkColor,
                    {int(v.U16(8)), int(v.U16(10) & 0xFF)}, idx_);
            return true;
        case emr::IntersectClipRect:
        case emr::ExcludeClipRect:
            if (v.Has(24)) {
                const RecordPoint a = v.Point(8), b = v.Point(16);
                // WMF stores clip rectangle parameters in reverse order: bottom, right, top, left.
                Rec(type == emr::IntersectClipRect ? wmf::IntersectClipRect : wmf::ExcludeClipRect,
                    {Y(b), X(b), Y(a), X(a)}, idx_);
            }
            return true;
        default: return false;
        }
    }

    bool Objects(uint32_t type, const EmfRecordView& v)
    {
        switch (type) {
        case emr::CreateBrushIndirect:
        case emr::CreatePen:
        case emr::ExtCreatePen:
        case emr::ExtCreateFontIndirectW: Create(v); return true;
        case emr::SelectObject:
            if (uint32_t h = 0; v.Handle(h))
                SelectHandle(h);
            return true;
        case emr::DeleteObject: {
            uint32_t h = 0;
            if (!v.Handle(h))
                return true;
            if (auto it = slotOf_.find(h); it != slotOf_.end()) {
                Tag(idx_);
                out_.Delete(it->second);
                // Forgetting the deleted pen makes a later fill-only path select the black pen,
                // not a freed slot.
                if (penSlot_ == it->second)
                    penSlot_ = -1;
                slotOf_.erase(it);
            }
            return true;
        }
        default: return false;
        }
    }

    void Create(const EmfRecordView& v)
    {
        PenRecord pen;
        BrushRecord brush;
        FontRecord font;
        const bool isPen = v.Pen(pen);
        const bool isBrush = !isPen && v.Brush(brush);
        const bool isFont = !isPen && !isBrush && v.Font(font);
        if (!isPen && !isBrush && !isFont)
            return;
        const uint32_t handle = isPen ? pen.handle : isBrush ? brush.handle : font.handle;
        // Reusing an EMF handle frees the earlier WMF object first, so slots do not pile up for
        // the same handle.
        if (auto it = slotOf_.find(handle); it != slotOf_.end()) {
            out_.Delete(it->second);
            slotOf_.erase(it);
        }
        int slot = -1;
        if (isBrush) {
            const uint32_t c = brush.colour;
            slot = NewObject(wmf::CreateBrushIndirect,
                {int(brush.style & 0xFFFF), int(c & 0xFFFF), int(c >> 16), int(brush.hatch & 0xFFFF)}, idx_);
        } else if (isPen) {
            // A Windows metafile's pen has no brush: an extended pen with a null brush becomes a null pen,
            // and only a geometric pen keeps its width.
            const uint32_t c = pen.colour;
            // The pen words are style, width, an unused 0 and the colour as two words.
            const int style = pen.extended && pen.brushStyle == kBrushNull ? int(kPenNull) : int(pen.Dash());
            const int width = !pen.extended || pen.Geometric() ? Len(pen.width) : 0;
            slot = NewObject(wmf::CreatePenIndirect, {style, width, 0, int(c & 0xFFFF), int(c >> 16)}, idx_);
        } else {
            // The height goes through Len, which drops the sign, so the sign is put back
            // afterwards. A negative font height keeps its meaning this way. The face name is cut
            // to 31 characters.
            LogFont f{std::clamp(font.height < 0 ? -Len(font.height) : Len(font.height), -32768, 32767),
                Len(font.width), font.escapement, font.orientation, font.weight, {}, font.face.substr(0, 31)};
            for (size_t k = 0; k < 8; ++k) f.flags[k] = font.flags[k];
            Tag(idx_);
            slot = out_.CreateFont(f);
        }
        slotOf_[handle] = slot;
    }

    void SelectHandle(uint32_t h)
    {
        int slot = -1;
        bool pen = false;
        // Stock handles carry the kStockObject bit, and the remaining bits index stockSlot_. A
        // stock brush or pen is created with index -1, so the EMF record maps to the SelectObject
        // that follows, not to the creation.
        if (StockObject stock; h & kStockObject) {
            if (!StockObjectOf(h, stock))
                return;
            // Stock brushes and pens are made once, on their first selection; the device
            // context's own brush and pen and the stock fonts are not carried over.
            const uint32_t n = h & ~kStockObject;
            if (auto it = stockSlot_.find(n); it != stockSlot_.end()) {
                slot = it->second;
            } else if (stock.kind != StockObject::Font && !stock.dc) {
                const int lo = int(stock.colour & 0xFFFF), hi = int(stock.colour >> 16);
                if (stock.kind == StockObject::Brush)
                    slot = NewObject(
                        wmf::CreateBrushIndirect, {int(stock.null ? kBrushNull : kBrushSolid), lo, hi, 0}, -1);
                else
                    slot =
                        NewObject(wmf::CreatePenIndirect, {int(stock.null ? kPenNull : kPenSolid), 0, 0, lo, hi}, -1);
                stockSlot_[n] = slot;
            }
            // penSlot_ follows only pen selections, so that FillPath can restore whichever pen was
            // current.
            pen = stock.kind == StockObject::Pen && !stock.dc;
        } else if (auto it = slotOf_.find(h); it != slotOf_.end()) {
            slot = it->second;
            pen = MadeByPen(h);
        }
        if (slot >= 0) {
            Select(slot, idx_);
            if (pen)
                penSlot_ = slot;
        }
    }

    // Whether the latest object record before this one that made handle `h` made a pen.
    bool MadeByPen(uint32_t h) const
    {
        // Walks back from the record before this one down to record 1. The latest record that
        // created h decides the result. CreateMonoBrush and CreateDibPatternBrushPt records are
        // passed over.
        for (size_t k = index_; k-- > 1;) {
            const EmfRecord& c = file_.records[k];
            uint32_t made = 0;
            if (emr::CreatesObject(c.type) && c.type != emr::CreateMonoBrush &&
                c.type != emr::CreateDibPatternBrushPt && EmfRecordView(emf_, c).Handle(made) && made == h)
                return c.type == emr::CreatePen || c.type == emr::ExtCreatePen;
        }
        return false;
    }

    // Lines, rectangles, ellipses and arcs.
    bool Shapes(uint32_t type, const EmfRecordView& v)
    {
        switch (type) {
        case emr::MoveToEx:
            if (!v.Has(16))
                return true;
            curX_ = v.S32(8), curY_ = v.S32(12);
            // Inside a path, a MoveTo starts a new open figure in WMF units. curX_ and curY_ stay
            // logical so that they can be mapped again under a later transform.
            if (inPath_) {
                path_.push_back({PathPoint(curX_, curY_)});
                pathClosed_.push_back(false);
            } else {
                Rec(wmf::MoveTo, {Y(curX_, curY_), X(curX_, curY_)}, idx_);
            }
            return true;
        case emr::LineTo: {
            if (!v.Has(16))
                return true;
            const RecordPoint q = v.Point(8);
            if (inPath_) {
                // OpenFigure starts a figure at the current point when there is none yet or when
                // the last one was closed.
                OpenFigure();
                path_.back().push_back(PathPoint(q.x, q.y));
            } else {
                Rec(wmf::LineTo, {Y(q), X(q)}, idx_);
            }
            curX_ = q.x, curY_ = q.y;
            return true;
        }
        case emr::Rectangle:
        case emr::Ellipse:
        case emr::RoundRect:
            if (v.Has(type == emr::RoundRect ? 32 : 24))
                Box(type, v);
            return true;
        case emr::Arc:
        case emr::Chord:
        case emr::Pie:
            if (v.Has(40)) {
                const RecordPoint a = v.Point(8), b = v.Point(16), s = v.Point(24), e = v.Point(32);
                // WMF arc parameters run in reverse: end point, start point, then the box corners.
                Rec(type == emr::Arc         ? wmf::Arc
                        : type == emr::Chord ? wmf::Chord
                                             : wmf::Pie,
                    {Y(e), X(e), Y(s), X(s), Y(b), X(b), Y(a), X(a)}, idx_);
            }
            return true;
        default: return false;
        }
    }

    void Box(uint32_t type, const EmfRecordView& v)
    {
        const RecordPoint a = v.Point(8), c = v.Point(16);
        // The corners are mapped before branching, so path figures and the records written
        // directly use the same WMF units.
        const int l = X(a), t = Y(a), rr = X(c), b = Y(c);
        if (inPath_) {
            std::vector<Point2> fig;
            if (type == emr::Ellipse) {
                // Inside a path, an ellipse becomes a closed 64-point polygon that starts at the
                // right middle of the box. Rectangles and round rectangles both become their four
                // corners.
                for (int k = 0; k < 64; ++k) {
                    const double angle = k * 2 * 3.14159265358979 / 64;
                    fig.push_back({(l + rr) / 2.0 + (rr - l) / 2.0 * std::cos(angle),
                        (t + b) / 2.0 - (b - t) / 2.0 * std::sin(angle)});
                }
            } else {
                fig = {{l, t}, {rr, t}, {rr, b}, {l, b}};
            }
            path_.push_back(fig);
            pathClosed_.push_back(true);
        } else if (type == emr::RoundRect) {
            // The corner ellipse's height (offset 28) and width (offset 24) are scaled by Len and
            // written ahead of the box.
            Rec(wmf::RoundRect, {Len(v.S32(28)), Len(v.S32(24)), b, rr, t, l}, idx_);
        } else {
            Rec(type == emr::Rectangle ? wmf::Rectangle : wmf::Ellipse, {b, rr, t, l}, idx_);
        }
    }

    // Polygons, polylines, Béziers and poly-polygons.
    bool Figures(uint32_t type, const EmfRecordView& v)
    {
        switch (type) {
        case emr::Polygon:
        case emr::Polyline:
        case emr::PolyBezier:
        case emr::PolylineTo:
        case emr::PolyBezierTo:
        case emr::Polygon16:
        case emr::Polyline16:
        case emr::PolyBezier16:
        case emr::PolylineTo16:
        case emr::PolyBezierTo16: OneFigure(type, v); return true;
        case emr::PolyPolygon:
        case emr::PolyPolygon16:
        case emr::PolyPolyline:
        case emr::PolyPolyline16: ManyFigures(type, v); return true;
        default: return false;
        }
    }

    void OneFigure(uint32_t type, const EmfRecordView& v)
    {
        // WideTwinOf folds each 16-bit variant onto its 32-bit type, so only the point width
        // differs below. Records with no points, or with more than 16000 points, write nothing.
        const bool small = emr::HasSmallPoints(type);
        const uint32_t base = emr::WideTwinOf(type);
        std::vector<RecordPoint> pts;
        if (!v.CountedPoints(small, pts) || pts.empty() || pts.size() > 16000)
            return;
        std::vector<Point2> dev;  // WMF units
        if (base == emr::PolylineTo || base == emr::PolyBezierTo)
            dev.push_back(PathPoint(curX_, curY_));
        if (base == emr::PolyBezier || base == emr::PolyBezierTo) {
            std::vector<Point2> ctl;
            for (const RecordPoint& q : pts) ctl.push_back(PathPoint(q.x, q.y));
            Point2 start = base == emr::PolyBezier ? ctl.front() : dev.front();
            if (base == emr::PolyBezier)
                dev.push_back(start);
            // PolyBezier takes its first point as the start, and each further group of three
            // points adds 16 samples. Leftover points after the last full group are dropped. For
            // example, 7 points give 1 + 2 × 16 = 33 points, and a PolyBezierTo with 3 points
            // gives 17 points starting at the current position.
            for (size_t k = base == emr::PolyBezier ? 1 : 0; k + 2 < ctl.size(); k += 3) {
                auto seg = Bezier16(start, ctl[k], ctl[k + 1], ctl[k + 2]);
                dev.insert(dev.end(), seg.begin(), seg.end());
                start = ctl[k + 2];
            }
        } else {
            for (const RecordPoint& q : pts) dev.push_back(PathPoint(q.x, q.y));
        }
        const bool to = base == emr::PolylineTo || base == emr::PolyBezierTo;
        if (to)
            curX_ = pts.back().x, curY_ = pts.back().y;
        if (inPath_) {
            if (to) {
                OpenFigure();
                // dev[0] is the current position, which the open figure already ends on, so it is
                // skipped.
                path_.back().insert(path_.back().end(), dev.begin() + 1, dev.end());
            } else {
                path_.push_back(dev);
                pathClosed_.push_back(base == emr::Polygon);
            }
            return;
        }
        const std::vector<std::pair<int, int>> ipts = Rounded(dev);
        Rec(base == emr::Polygon ? wmf::Polygon : wmf::Polyline, PolyWords(ipts), idx_);
        // The trailing MoveTo moves the WMF's current position to the end of the figure, matching
        // what the EMF "To" record did.
        if (to)
            Rec(wmf::MoveTo, {ipts.back().second, ipts.back().first}, -1);
    }

    void ManyFigures(uint32_t type, const EmfRecordView& v)
    {
        const bool small = type == emr::PolyPolygon16 || type == emr::PolyPolyline16;
        const bool closed = type == emr::PolyPolygon || type == emr::PolyPolygon16;
        std::vector<uint32_t> counts;
        std::vector<RecordPoint> pts;
        if (!v.CountedFigures(small, counts, pts) || pts.size() > 16000)
            return;
        std::vector<std::vector<std::pair<int, int>>> figs;
        size_t at = 0;
        for (const uint32_t n : counts) {
            std::vector<std::pair<int, int>> fig;
            // The figures take their points in order from the flat list, using the counts one
            // after another.
            for (uint32_t q = 0; q < n; ++q, ++at) fig.push_back({X(pts[at]), Y(pts[at])});
            figs.push_back(fig);
        }
        if (inPath_) {
            for (auto& fig : figs) {
                path_.push_back(std::vector<Point2>(fig.begin(), fig.end()));
                pathClosed_.push_back(closed);
            }
            return;
        }
        if (closed) {
            // A WMF poly-polygon is laid out as the number of figures, then each figure's point
            // count, then all of the points.
            std::vector<int> w{int(figs.size())};
            for (auto& fig : figs) w.push_back(int(fig.size()));
            for (auto& fig : figs)
                for (auto [x, y] : fig) {
                    w.push_back(x);
                    w.push_back(y);
                }
            Rec(wmf::PolyPolygon, w, idx_);
        } else {
            for (auto& fig : figs) Rec(wmf::Polyline, PolyWords(fig), idx_);
        }
    }

    // ---- paths ----
    void OpenFigure()
    {
        // A figure marked as closed is never extended. Drawing after CloseFigure starts a new
        // figure at the current point.
        if (path_.empty() || pathClosed_.back()) {
            path_.push_back({PathPoint(curX_, curY_)});
            pathClosed_.push_back(false);
        }
    }

    bool Paths(uint32_t type)
    {
        switch (type) {
        case emr::BeginPath:
            // Figures are only gathered between BeginPath and EndPath. They are drawn by a later
            // fill or stroke record, which then empties the path, so a second fill draws nothing.
            inPath_ = true;
            path_.clear();
            pathClosed_.clear();
            return true;
        case emr::EndPath: inPath_ = false; return true;
        case emr::AbortPath:
            inPath_ = false;
            path_.clear();
            pathClosed_.clear();
            return true;
        case emr::CloseFigure:
            // Closing only marks the figure. StrokePath adds the closing point itself, and a
            // polygon fill closes the figure on its own.
            if (!pathClosed_.empty())
                pathClosed_.back() = true;
            return true;
        case emr::FillPath:
        case emr::StrokeAndFillPath:
        case emr::StrokePath:
            if (inPath_ || path_.empty())
                return true;
            if (type == emr::StrokePath)
                StrokePath();
            else
                FillPath(type == emr::FillPath);
            path_.clear();
            pathClosed_.clear();
            return true;
        default: return false;
        }
    }

    void StrokePath()
    {
        for (size_t k = 0; k < path_.size(); ++k) {
            std::vector<std::pair<int, int>> fig = Rounded(path_[k]);
            // A closed figure is stroked as a polyline that repeats its first point at the end.
            if (pathClosed_[k] && !fig.empty())
                fig.push_back(fig.front());
            Rec(wmf::Polyline, PolyWords(fig), idx_);
        }
    }

    // The path as one poly-polygon; filled only, it is drawn with a null pen
    // and the pen selected before is selected again after it.
    void FillPath(bool fillOnly)
    {
        if (fillOnly) {
            // The style-5 pen is created once, the first time it is needed, and reused after that.
            // Index -1 keeps the EMF record mapped to the poly-polygon itself.
            if (nullPenSlot_ < 0)
                nullPenSlot_ = NewObject(wmf::CreatePenIndirect, {5, 0, 0, 0, 0}, -1);
            Select(nullPenSlot_, -1);
        }
        std::vector<int> w{int(path_.size())};
        for (auto& fig : path_) w.push_back(int(fig.size()));
        for (auto& fig : path_)
            for (auto [x, y] : Rounded(fig)) {
                w.push_back(x);
                w.push_back(y);
            }
        Rec(wmf::PolyPolygon, w, idx_);
        if (!fillOnly)
            return;
        if (penSlot_ >= 0) {
            Select(penSlot_, -1);
            return;
        }
        // back to the default black pen
        auto it = stockSlot_.find(7);
        if (it == stockSlot_.end())
            it = stockSlot_.emplace(7, NewObject(wmf::CreatePenIndirect, {0, 0, 0, 0, 0}, -1)).first;
        Select(it->second, -1);
    }

    // ---- text and pictures ----
    bool Text(uint32_t type, const EmfRecordView& v)
    {
        if (type != emr::ExtTextOutA && type != emr::ExtTextOutW)
            return false;
        std::u16string text;
        if (!v.TextString(type == emr::ExtTextOutW, text) || text.size() > 8000)
            return true;
        // Only bits 2 and 4 of the options survive, which in GDI are the opaque and clipped flags.
        // The reference point is at offset 36 and the rectangle corners are at offsets 56 and 64.
        const uint32_t options = v.U32(52) & 6;
        const RecordPoint at = v.Point(36), a = v.Point(56), b = v.Point(64);
        std::string latin1;
        // Characters above U+00FF become '?'.
        for (char16_t c : text) latin1.push_back(char(c < 0x100 ? uint8_t(c) : uint8_t('?')));
        std::vector<int32_t> advances;
        std::vector<int> lengths;
        if (v.TextAdvances(uint32_t(text.size()), advances))
            for (const int32_t d : advances) lengths.push_back(Len(d));
        Tag(idx_);
        out_.ExtTextOut(X(at), Y(at), latin1, uint16_t(options), {X(a), Y(a), X(b), Y(b)}, lengths);
        return true;
    }

    bool Pictures(uint32_t type, const EmfRecordView& v)
    {
        if (type != emr::StretchDiBits)
            return false;
        DibBytes dib;
        // The source rectangle comes from offsets 32 to 44 and the destination from offsets 24 and
        // 72. A DIB larger than 0xFFFFFF bytes in total writes nothing.
        if (!v.Has(80) || !v.Dib(48, dib) || size_t(dib.infoSize) + dib.bitsSize > 0xFFFFFF)
            return true;
        const RecordPoint at = v.Point(24), size = v.Point(72);
        const int x = X(at), y = Y(at);
        // The destination size is the mapped far corner minus the mapped origin, so it turns
        // negative when a transform flips an axis.
        const int x2 = X(double(at.x) + size.x, double(at.y) + size.y),
                  y2 = Y(double(at.x) + size.x, double(at.y) + size.y);
        Tag(idx_);
        out_.StretchDib(x, y, x2 - x, y2 - y, v.S32(32), v.S32(36), v.S32(40), v.S32(44), dib);
        return true;
    }

    const Bytes& emf_;
    const EmfFile& file_;
    WmfWriter out_;
    std::vector<int> first_;  // EMF record -> its first WMF record
    int idx_ = -1;            // the EMF record being converted, counted after the header
    size_t index_ = 0;        // the same in the file's record list

    IntRect bounds_;
    DeviceScale device_;
    int unitsPerPixel_;
    // Bounds units to pixels of the picture size, per axis.
    double fx_, fy_;
    Mapping m_;
    // One entry for each WMF SaveDc written, restored by the relative RestoreDc records.
    std::vector<Mapping> saved_;
    double sx_ = 3, sy_ = 3, tx_ = 0, ty_ = 0, txy_ = 0, tyx_ = 0;  // logical -> WMF units

    std::map<uint32_t, int> slotOf_;     // EMF handle -> WMF slot
    std::map<uint32_t, int> stockSlot_;  // stock object -> WMF slot
    int penSlot_ = -1;                   // WMF slot of the selected pen, -1 the default one
    // Slot of the style-5 pen used for fill-only paths, -1 until it is first needed.
    int nullPenSlot_ = -1;
    // The current position in logical coordinates, mapped whenever it is used.
    double curX_ = 0, curY_ = 0;
    bool inPath_ = false;
    std::vector<std::vector<Point2>> path_;  // figures in WMF units
    // Runs parallel to path_: whether each figure is closed.
    std::vector<bool> pathClosed_;
};

}  // namespace

FileResult ConvertEmfToWmf(const Bytes& emf, Bytes& wmfOut, std::vector<int>* emfToWmf)
{
    // The output is cleared first, so a file that fails to read leaves it empty.
    wmfOut.clear();
    EmfFile file;
    FileResult read = ReadEmf(emf, file);
    if (!read)
        return read;
    const PictureExtent size = EmfPictureSize(file.header);
    // The picture size is held to between 1 and 2^24 pixels, so the divisions below neither divide
    // by zero nor overflow.
    const int width = int(std::clamp<int64_t>(size.width, 1, 1 << 24)),
              height = int(std::clamp<int64_t>(size.height, 1, 1 << 24));
    // Units per pixel: 3 (288 units per inch), fewer when 3 would not fit the 16-bit box.
    const int unitsPerPixel = std::clamp(32767 / std::max(width, height), 1, 3);
    EmfToWmf convert(emf, file, width, height, unitsPerPixel);
    // Record 0 is the header, which WmfWriter replaces with its own headers.
    for (size_t i = 1; i < file.records.size(); ++i) convert.Record(i);
    wmfOut = convert.Finish(emfToWmf);
    return FileResult::Success();
}

}  // namespace meta
