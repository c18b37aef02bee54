/*
 * Turns the metafile player's drawing calls into Qt painting, in two ways. ImageMetaCanvas copies
 * the target image into a QImage and paints each fill, stroke, text and picture on it with one
 * antialiased QPainter. It copies the result back when Flush runs or the canvas is destroyed, and
 * after that its calls do nothing. RegionMetaCanvas paints the same shapes in white on a black
 * greyscale mask and keeps a bounding box of what changed. Take turns the marked pixels into row
 * runs and clears them. Both share the helpers that convert paths, pens, brushes, fonts and text
 * boxes.
 */
#include "ui/MetaCanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "ui/ImageQt.h"

namespace ui {

namespace {

// Red is the low byte, green the next and blue the third; the top byte is ignored, so 0x0000FF00
// is pure green.
QColor ToQColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Each figure starts a new subpath at its first point, figures without points are skipped, and
// only closed figures get a closing edge.
QPainterPath ToPath(const meta::CanvasPath& path, bool winding)
{
    QPainterPath out;
    out.setFillRule(winding ? Qt::WindingFill : Qt::OddEvenFill);
    for (const meta::CanvasFigure& f : path) {
        if (f.points.empty())
            continue;
        out.moveTo(f.points[0].x, f.points[0].y);
        for (size_t i = 1; i < f.points.size(); ++i) out.lineTo(f.points[i].x, f.points[i].y);
        if (f.closed)
            out.closeSubpath();
    }
    return out;
}

QPen ToQPen(const meta::CanvasPen& pen)
{
    QPen out(ToQColor(pen.colour));
    // Widths below 1, including 0, are drawn one pixel wide.
    out.setWidthF(std::max(1.0, pen.width));
    static const Qt::PenStyle styles[] = {
        Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine};
    // Dash codes outside 0 to 4 are clamped, so a negative code draws solid and anything above 4
    // draws dash-dot-dot.
    out.setStyle(styles[std::clamp(pen.dash, 0, 4)]);
    out.setCapStyle(pen.cap == 1 ? Qt::SquareCap : pen.cap == 2 ? Qt::FlatCap : Qt::RoundCap);
    out.setJoinStyle(pen.join == 1 ? Qt::BevelJoin : pen.join == 2 ? Qt::MiterJoin : Qt::RoundJoin);
    return out;
}

QBrush ToQBrush(const meta::CanvasBrush& brush)
{
    static const Qt::BrushStyle hatches[] = {
        Qt::HorPattern, Qt::VerPattern, Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    // Hatch codes 0 to 5 pick a pattern; any other value, such as -1, gives a solid brush.
    if (brush.hatch >= 0 && brush.hatch <= 5)
        return QBrush(ToQColor(brush.colour), hatches[brush.hatch]);
    return QBrush(ToQColor(brush.colour));
}

// Text is measured and drawn with the toolkit's fonts, which exist only once the
// program's main has made the toolkit's application object. This code never
// makes one itself: it may run on any thread, and the toolkit belongs to the
// thread that made it. Without one, text is left out.
bool FontsAvailable() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

void EnsureSubstitutions()
{
    // The static initialiser runs the substitutions once per process, whichever canvas or thread
    // gets here first.
    static const bool done = [] {
        QFont::insertSubstitution("Arial", "Liberation Sans");
        QFont::insertSubstitution("Helvetica", "Liberation Sans");
        QFont::insertSubstitution("Times New Roman", "Liberation Serif");
        QFont::insertSubstitution("Times", "Liberation Serif");
        QFont::insertSubstitution("Courier New", "Liberation Mono");
        return true;
    }();
    (void)done;
}

QFont ToQFont(const meta::CanvasText& t)
{
    EnsureSubstitutions();
    QFont font(QString::fromStdString(t.face));
    // The pixel height is rounded and kept between 1 and 4096: 12.6 gives 13, 0.3 gives 1.
    font.setPixelSize(t.pixelHeight >= 4096 ? 4096 : t.pixelHeight >= 1 ? int(std::lround(t.pixelHeight)) : 1);
    // Weight 0 means normal (400); other weights are clamped to 100 through 900.
    font.setWeight(QFont::Weight(std::clamp(t.weight == 0 ? 400 : t.weight, 100, 900)));
    font.setItalic(t.italic);
    font.setUnderline(t.underline);
    font.setStrikeOut(t.strikeOut);
    return font;
}

// The text's box relative to the reference point (before rotation), and where the baseline starts.
QRectF TextBox(const meta::CanvasText& t, const QFont& font, QPointF& origin, QString& text)
{
    text = QString::fromUtf16(t.text.data(), qsizetype(t.text.size()));
    QFontMetricsF fm(font);
    double w = fm.horizontalAdvance(text);
    // Given advances replace the measured width only when there is one per UTF-16 unit; the width
    // is then their sum.
    if (!t.advances.empty() && t.advances.size() == t.text.size()) {
        w = 0;
        for (double a : t.advances) w += a;
    }
    // The reference point becomes the left edge by default, the centre for 1 or the right edge for
    // 2: with w = 100 and 1, the text starts at -50.
    const double dx = t.horizontal == 1 ? -w / 2 : t.horizontal == 2 ? -w : 0;
    // For vertical 0 the reference is the top, so the baseline is one ascent below it; 2 is the
    // bottom, a descent above; anything else is the baseline itself.
    const double dy = t.vertical == 0 ? fm.ascent() : t.vertical == 2 ? -fm.descent() : 0;
    origin = {dx, dy};
    return QRectF(dx, dy - fm.ascent(), w, fm.ascent() + fm.descent());
}

QTransform TextTransform(const meta::CanvasText& t)
{
    QTransform m;
    m.translate(t.reference.x, t.reference.y);
    // Rotation follows the move, so text turns about its reference point; the angle is in degrees,
    // negated so a positive angle turns counterclockwise with y growing downward.
    m.rotate(-t.angle);
    return m;
}

QPolygonF Parallelogram(meta::CanvasPoint tl, meta::CanvasPoint tr, meta::CanvasPoint bl)
{
    // The fourth corner is tr + bl - tl.
    return QPolygonF({QPointF(tl.x, tl.y), QPointF(tr.x, tr.y), QPointF(tr.x + bl.x - tl.x, tr.y + bl.y - tl.y),
        QPointF(bl.x, bl.y)});
}

QImage PixelsImage(int width, int height, const std::vector<uint32_t>& pixels)
{
    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img.scanLine(y));
        // Rows are read width values apart; forcing the top byte to 0xFF keeps each pixel opaque
        // in RGB32.
        for (int x = 0; x < width; ++x) row[x] = pixels[size_t(y) * size_t(width) + size_t(x)] | 0xFF000000u;
    }
    return img;
}

QPainterPath ClipPath(const std::vector<meta::CanvasClip>& clips)
{
    QPainterPath out;
    for (size_t i = 0; i < clips.size(); ++i) {
        QPainterPath p = ToPath(clips[i].path, clips[i].winding);
        // The result is the intersection of every clip; an empty list gives an empty path.
        out = i == 0 ? p : out.intersected(p);
    }
    return out;
}

}  // namespace

// ---- painting ----

struct ImageMetaCanvas::Impl {
    Image* image;
    QImage picture;
    // Null once flushed, which makes every drawing call return early.
    std::unique_ptr<QPainter> painter;
};

ImageMetaCanvas::ImageMetaCanvas(Image& image) : impl_(std::make_unique<Impl>())
{
    EnsureSubstitutions();
    impl_->image = &image;
    impl_->picture = ToQImage(image);
    impl_->painter = std::make_unique<QPainter>(&impl_->picture);
    impl_->painter->setRenderHint(QPainter::Antialiasing, true);
    impl_->painter->setRenderHint(QPainter::TextAntialiasing, true);
    impl_->painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
}

ImageMetaCanvas::~ImageMetaCanvas() { Flush(); }

void ImageMetaCanvas::Flush()
{
    if (!impl_->painter)
        return;
    // The painter must end before the picture is read back; resetting it also makes the
    // destructor's second Flush do nothing.
    impl_->painter.reset();
    *impl_->image = FromQImage(impl_->picture);
}

void ImageMetaCanvas::Fill(const meta::CanvasPath& path, const meta::CanvasBrush& brush, bool winding)
{
    if (!impl_->painter)
        return;
    QPainterPath p = ToPath(path, winding);
    // An opaque hatched brush first fills the shape with its background colour, so the gaps
    // between hatch lines do not show what lay beneath.
    if (brush.hatch >= 0 && brush.opaqueBackground)
        impl_->painter->fillPath(p, ToQColor(brush.background));
    impl_->painter->fillPath(p, ToQBrush(brush));
}

void ImageMetaCanvas::Stroke(const meta::CanvasPath& path, const meta::CanvasPen& pen)
{
    if (!impl_->painter)
        return;
    impl_->painter->strokePath(ToPath(path, false), ToQPen(pen));
}

void ImageMetaCanvas::Text(const meta::CanvasText& t)
{
    if (!impl_->painter || !FontsAvailable())
        return;
    QPainter& painter = *impl_->painter;
    QFont font = ToQFont(t);
    QPointF origin;
    QString text;
    const QRectF box = TextBox(t, font, origin, text);
    painter.save();
    // The transform is combined with the current one; save and restore keep the rotation out of
    // later calls.
    painter.setTransform(TextTransform(t), true);
    if (t.opaque)
        painter.fillRect(box, ToQColor(t.background));
    painter.setFont(font);
    painter.setPen(ToQColor(t.colour));
    // With matching advances each UTF-16 unit is drawn alone at the running x, so the metafile's
    // spacing replaces the font's.
    if (!t.advances.empty() && t.advances.size() == t.text.size()) {
        double x = origin.x();
        for (qsizetype i = 0; i < text.size(); ++i) {
            painter.drawText(QPointF(x, origin.y()), QString(text[i]));
            x += t.advances[size_t(i)];
        }
    } else {
        painter.drawText(origin, text);
    }
    painter.restore();
}

void ImageMetaCanvas::Picture(meta::CanvasPoint tl, meta::CanvasPoint tr, meta::CanvasPoint bl, int width, int height,
    const std::vector<uint32_t>& pixels)
{
    if (!impl_->painter || width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height))
        return;
    // One pixel across moves (tr - tl) / width and one down (bl - tl) / height: with width 100, tl
    // (0,0) and tr (200,0), each pixel is 2 units wide.
    QTransform m(
        (tr.x - tl.x) / width, (tr.y - tl.y) / width, (bl.x - tl.x) / height, (bl.y - tl.y) / height, tl.x, tl.y);
    impl_->painter->save();
    impl_->painter->setTransform(m, true);
    impl_->painter->drawImage(QPointF(0, 0), PixelsImage(width, height, pixels));
    impl_->painter->restore();
}

void ImageMetaCanvas::SetClip(const std::vector<meta::CanvasClip>& clips)
{
    if (!impl_->painter)
        return;
    // An empty list turns clipping off; otherwise the new clip replaces the earlier one instead of
    // narrowing it.
    if (clips.empty())
        impl_->painter->setClipping(false);
    else
        impl_->painter->setClipPath(ClipPath(clips));
}

// ---- coverage ----

struct RegionMetaCanvas::Impl {
    QImage mask;
    // Bounding box of everything marked since the last Take, so Take scans only that part.
    QRect touched;
    bool clipped = false;
    QPainterPath clip;

    void Cover(const QPainterPath& path)
    {
        // Only the parts inside the clip and the mask count; a shape wholly outside changes
        // nothing.
        QPainterPath area = clipped ? path.intersected(clip) : path;
        const QRect bounds = area.boundingRect().toAlignedRect().intersected(mask.rect());
        if (bounds.isEmpty())
            return;
        QPainter painter(&mask);
        painter.fillPath(area, Qt::white);
        touched = touched.united(bounds);
    }
};

RegionMetaCanvas::RegionMetaCanvas(int width, int height) : impl_(std::make_unique<Impl>())
{
    EnsureSubstitutions();
    // At least one pixel each way even for zero or negative sizes, and fully uncovered at first.
    impl_->mask = QImage(std::max(1, width), std::max(1, height), QImage::Format_Grayscale8);
    impl_->mask.fill(0);
}

RegionMetaCanvas::~RegionMetaCanvas() = default;

std::unique_ptr<meta::RegionCanvas> MakeRegionCanvas(int width, int height)
{
    return std::make_unique<RegionMetaCanvas>(width, height);
}

Region RegionMetaCanvas::Take()
{
    std::vector<Rect> rects;
    const QRect t = impl_->touched;
    // Each run of covered pixels becomes a one-row rectangle with exclusive right and bottom:
    // pixels 3 to 6 on row 5 give {3, 5, 7, 6}.
    for (int y = t.top(); y <= t.bottom() && !t.isEmpty(); ++y) {
        uint8_t* row = impl_->mask.scanLine(y);
        int x = t.left();
        while (x <= t.right()) {
            while (x <= t.right() && !row[x]) ++x;
            const int start = x;
            while (x <= t.right() && row[x]) {
                // Clearing as it goes leaves the mask empty, so the next Take reports only later
                // drawing.
                row[x] = 0;
                ++x;
            }
            if (x > start)
                rects.push_back(Rect{start, y, x, y + 1});
        }
    }
    impl_->touched = QRect();
    return Region::FromRects(rects);
}

void RegionMetaCanvas::Fill(const meta::CanvasPath& path, const meta::CanvasBrush&, bool winding)
{
    // The brush is ignored: only the shape's area counts.
    impl_->Cover(ToPath(path, winding));
}

void RegionMetaCanvas::Stroke(const meta::CanvasPath& path, const meta::CanvasPen& pen)
{
    // The stroker applies the pen's width, dash, cap and join, so the area matches the painted
    // stroke.
    QPainterPathStroker stroker(ToQPen(pen));
    impl_->Cover(stroker.createStroke(ToPath(path, false)));
}

void RegionMetaCanvas::Text(const meta::CanvasText& t)
{
    if (!FontsAvailable())
        return;
    QPointF origin;
    QString text;
    const QRectF box = TextBox(t, ToQFont(t), origin, text);
    QPainterPath p;
    // Text covers its whole rotated box, not the glyph shapes.
    p.addPolygon(TextTransform(t).map(QPolygonF(box)));
    impl_->Cover(p);
}

void RegionMetaCanvas::Picture(
    meta::CanvasPoint tl, meta::CanvasPoint tr, meta::CanvasPoint bl, int, int, const std::vector<uint32_t>&)
{
    QPainterPath p;
    p.addPolygon(Parallelogram(tl, tr, bl));
    impl_->Cover(p);
}

void RegionMetaCanvas::SetClip(const std::vector<meta::CanvasClip>& clips)
{
    // This flag, not the path, decides whether Cover clips, since an empty list also gives an
    // empty path.
    impl_->clipped = !clips.empty();
    impl_->clip = ClipPath(clips);
}

FileResult DrawMetafile(const meta::Bytes& file, Image& image, const Rect& rect)
{
    // The canvas is destroyed after PlayMetafile returns, and its destructor's Flush writes the
    // painting into image.
    ImageMetaCanvas canvas(image);
    meta::PlayRect target{double(rect.left), double(rect.top), double(rect.Width()), double(rect.Height())};
    return meta::PlayMetafile(file, canvas, target);
}

}  // namespace ui
