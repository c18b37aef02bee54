/*
 * Draws into the Image a DeviceContext targets: block copies, fills and frames work on the pixels
 * directly, while stretching and text go through the toolkit. Text uses a per-thread font cache
 * keyed by face, size and weight, looked up from the choice SetFont stores, and is painted by
 * PaintInPlace straight onto the target's rows. Block transfers and painted text leave each
 * written pixel's top byte at 0xFF.
 */
#include "ui/DeviceContext.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "ui/ImageQt.h"
#include "ui/Region.h"
#include "ui/RegionQt.h"

namespace ui {

QImage ToQImage(const Image& image, bool keepAlpha)
{
    QImage out(image.Width(), image.Height(), keepAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    for (int y = 0; y < image.Height(); ++y) {
        const uint32_t* src = image.Row(y);
        auto* dst = reinterpret_cast<uint32_t*>(out.scanLine(y));
        for (int x = 0; x < image.Width(); ++x) {
            const uint32_t px = src[x];
            // With keepAlpha, any pixel whose top byte is non-zero becomes fully opaque and any
            // other becomes 0, transparent in the premultiplied format; without it every pixel is
            // opaque.
            dst[x] = keepAlpha ? (px >> 24 ? px | 0xFF000000u : 0u) : (px | 0xFF000000u);
        }
    }
    return out;
}

Image FromQImage(const QImage& source)
{
    Image out;
    if (!out.Create(source.width(), source.height()))
        return out;
    // RGB32 gives one 32-bit word per pixel with the top byte at 0xFF, so rows can be copied word
    // for word.
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* src = reinterpret_cast<const uint32_t*>(rgb.constScanLine(y));
        std::copy(src, src + rgb.width(), out.Row(y));
    }
    return out;
}

namespace {

// Mapping of the faces the program names to the metric-compatible fonts installed.
QFont MakeFont(const std::string& face, int points, bool bold)
{
    QFont font;
    QStringList families;
    QString name = QString::fromStdString(face);
    const QString lower = name.toLower();
    if (lower.contains("sans serif") || lower == "arial" || lower.isEmpty()) {
        families = {"Liberation Sans", "DejaVu Sans"};
    } else {
        families = {name, "Liberation Sans", "DejaVu Sans"};
    }
    font.setFamilies(families);
    // Points become pixels at 96 per inch, rounded to nearest and at least 1: 8 points gives (768
    // + 36) / 72 = 11.
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// A font with its metrics, made once per face, size and weight and thread (a
// program names a handful of fonts; pictures may be drawn on other threads).
struct FontEntry {
    QFont font;
    QFontMetrics metrics;
};

const FontEntry& CachedFont(const std::string& face, int points, bool bold)
{
    // Kept to the end of the process: fonts must not outlive the toolkit's
    // font machinery, which goes with the application object.
    thread_local auto& cache = *new std::map<std::tuple<std::string, int, bool>, FontEntry>;
    const auto key = std::make_tuple(face, points, bold);
    auto it = cache.find(key);
    if (it == cache.end()) {
        QFont font = MakeFont(face, points, bold);
        // Metrics are computed once with the font and kept beside it; references handed out stay
        // valid because map nodes never move.
        it = cache.emplace(key, FontEntry{font, QFontMetrics(font)}).first;
    }
    return it->second;
}

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Runs painter code straight on the target's pixels inside `clip`, with no
// copy of the picture. The target's rows are stored bottom up, so the rows of
// the clipped band are first reversed in place: the band is then a top-down
// picture that a toolkit image can wrap, and painting needs no transform that
// would change how text is rasterised. Afterwards the rows go back, and pixels
// painted over unpainted ones count as painted.
template <typename Fn> void PaintInPlace(Image& target, const Rect& clip, Fn&& fn)
{
    const Rect c{std::max(clip.left, 0), std::max(clip.top, 0), std::min(clip.right, target.Width()),
        std::min(clip.bottom, target.Height())};
    if (!target.IsValid() || c.IsEmpty())
        return;
    auto reverseBand = [&] {
        // Swapping the first half of the rows with the second mirrors the band, and an odd middle
        // row stays put: for c.top = 10 and c.bottom = 15, rows 10 and 14, then 11 and 13, swap.
        for (int i = 0; i < c.Height() / 2; ++i) {
            uint32_t* upper = target.Row(c.top + i) + c.left;
            std::swap_ranges(upper, upper + c.Width(), target.Row(c.bottom - 1 - i) + c.left);
        }
    };
    reverseBand();
    {
        // Storage is bottom up, so Row(c.bottom - 1) has the lowest address in the band and, after
        // the swap, holds row c.top; the image starts there, with the target's full row length as
        // its stride.
        QImage band(reinterpret_cast<uchar*>(target.Row(c.bottom - 1) + c.left), c.Width(), c.Height(),
            qsizetype(target.Width()) * 4, QImage::Format_RGB32);
        QPainter painter(&band);
        // The translation lets fn draw in target coordinates, and the clip keeps it inside the
        // band.
        painter.translate(-c.left, -c.top);
        painter.setClipRect(QRect(c.left, c.top, c.Width(), c.Height()));
        fn(painter);
    }
    reverseBand();
    for (int y = c.top; y < c.bottom; ++y) {
        uint32_t* row = target.Row(y);
        // Painting an RGB32 image writes 0xFF into the top byte, so any pixel with a non-zero top
        // byte is made fully opaque.
        for (int x = c.left; x < c.right; ++x) row[x] |= row[x] >> 24 ? 0xFF000000u : 0u;
    }
}

}  // namespace

void DeviceContext::BitBlt(int x, int y, int width, int height, const Image& source, int sx, int sy, RasterOp op)
{
    Image& dst = *target_;
    // Clip against the source, then the destination.
    if (sx < 0) {
        x -= sx;
        width += sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        height += sy;
        sy = 0;
    }
    if (x < 0) {
        sx -= x;
        width += x;
        x = 0;
    }
    if (y < 0) {
        sy -= y;
        height += y;
        y = 0;
    }
    width = std::min({width, source.Width() - sx, dst.Width() - x});
    height = std::min({height, source.Height() - sy, dst.Height() - y});
    if (width <= 0 || height <= 0)
        return;
    for (int row = 0; row < height; ++row) {
        const uint32_t* s = source.Row(sy + row) + sx;
        uint32_t* d = dst.Row(y + row) + x;
        // Every operation forces the top byte to 0xFF; Xor and And combine only the colour bytes.
        switch (op) {
        case RasterOp::Copy:
            for (int i = 0; i < width; ++i) d[i] = s[i] | 0xFF000000u;
            break;
        case RasterOp::Xor:
            for (int i = 0; i < width; ++i) d[i] = ((d[i] ^ s[i]) & 0xFFFFFFu) | 0xFF000000u;
            break;
        case RasterOp::And:
            for (int i = 0; i < width; ++i) d[i] = (d[i] & s[i] & 0xFFFFFFu) | 0xFF000000u;
            break;
        }
    }
}

void DeviceContext::StretchBlt(int x, int y, int width, int height, const Image& source, int sx, int sy, int sw, int sh)
{
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0 || !source.IsValid())
        return;
    // The source part is cut out, scaled smoothly to the destination size ignoring aspect ratio,
    // converted back, and placed with BitBlt, which clips it to the target.
    const QImage part = ToQImage(source).copy(sx, sy, sw, sh);
    const QImage scaled = part.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const Image piece = FromQImage(scaled);
    BitBlt(x, y, width, height, piece, 0, 0);
}

void DeviceContext::FillSolidRect(const Rect& rect, Colour colour)
{
    Image& dst = *target_;
    const int l = std::max(rect.left, 0), t = std::max(rect.top, 0);
    const int r = std::min(rect.right, dst.Width()), b = std::min(rect.bottom, dst.Height());
    const uint32_t px = Image::ToPixel(colour);
    // std::max(l, r) keeps the range empty when the rectangle lies past the right edge: left 50 on
    // a 30-wide target gives l = 50, r = 30, and nothing is filled.
    for (int yy = t; yy < b; ++yy) std::fill(dst.Row(yy) + l, dst.Row(yy) + std::max(l, r), px);
}

void DeviceContext::FrameRect(const Rect& rect, Colour colour)
{
    if (rect.IsEmpty())
        return;
    // Four one-pixel strips along the inside of the rectangle; corners are filled twice, and a
    // 1-wide rectangle comes out as a solid column.
    FillSolidRect({rect.left, rect.top, rect.right, rect.top + 1}, colour);
    FillSolidRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, colour);
    FillSolidRect({rect.left, rect.top, rect.left + 1, rect.bottom}, colour);
    FillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, colour);
}

void DeviceContext::FillRegion(const Region& region, Colour colour)
{
    for (const Rect& r : region.Rects()) FillSolidRect(r, colour);
}

void DeviceContext::SetFont(const std::string& face, int points, bool bold)
{
    face_ = face;
    points_ = points;
    bold_ = bold;
}

Point DeviceContext::TextExtent(const std::string& text) const
{
    const QFontMetrics& metrics = CachedFont(face_, points_, bold_).metrics;
    return {metrics.horizontalAdvance(QString::fromStdString(text)), metrics.height()};
}

void DeviceContext::TextOut(int x, int y, const std::string& text)
{
    const Point extent = TextExtent(text);
    DrawText(text, {x, y, x + extent.x, y + extent.y}, DT_LEFT | DT_SINGLELINE);
}

void DeviceContext::DrawText(const std::string& text, const Rect& rect, unsigned format)
{
    if (text.empty())
        return;
    const FontEntry& entry = CachedFont(face_, points_, bold_);
    const QFont& font = entry.font;
    const QFontMetrics& metrics = entry.metrics;
    const QString str = QString::fromStdString(text);
    const bool opaque = bkMode_ == BkMode::Opaque;
    // Left-aligned transparent text needs no measuring.
    const bool measure = opaque || (format & (DT_CENTER | DT_RIGHT));
    const int w = measure ? metrics.horizontalAdvance(str) : 0, h = metrics.height();
    int x = rect.left, y = rect.top;
    // Centring uses the measured width: a 100-wide box with 40-wide text starts 30 pixels in.
    if (format & DT_CENTER)
        x = rect.left + (rect.Width() - w) / 2;
    else if (format & DT_RIGHT)
        x = rect.right - w;
    if (format & DT_VCENTER)
        y = rect.top + (rect.Height() - h) / 2;
    else if (format & DT_BOTTOM)
        y = rect.bottom - h;
    const QColor bk = ToQColor(bkColour_), fg = ToQColor(textColour_);
    PaintInPlace(*target_, rect, [&](QPainter& p) {
        if (opaque)
            p.fillRect(QRect(x, y, w, h), bk);
        p.setFont(font);
        p.setPen(fg);
        // drawText takes the baseline, so adding the ascent puts the top of the text cell at y;
        // painting is clipped to rect.
        p.drawText(QPoint(x, y + metrics.ascent()), str);
    });
}

}  // namespace ui
