/*
 * Draws the SwatchSheet layout into an image and returns it PNG-encoded: squares are filled and
 * framed in grey on white, headings are drawn left-aligned at size 11 and other texts centred at
 * size 9, and then the pixels are copied out for EncodePng.
 */
#include "SwatchSheetPainter.h"

#include "SwatchSheet.h"
#include "ui/DeviceContext.h"
#include "ui/Image.h"

std::string RasterSwatchSheet::Png(const std::vector<FavoriteScheme>& schemes) const
{
    const SwatchSheet::Layout layout = SwatchSheet::Arrange(schemes);
    ui::Image image;
    // An image that cannot be made yields an empty string instead of a PNG.
    if (!image.Create(layout.width, layout.height))
        return {};
    image.Fill(ui::Rgb(255, 255, 255));
    ui::DeviceContext dc(image);
    for (const SwatchSheet::Square& q : layout.squares) {
        dc.FillSolidRect({q.x, q.y, q.x + q.size, q.y + q.size}, q.color);
        dc.FrameRect({q.x, q.y, q.x + q.size, q.y + q.size}, ui::Rgb(128, 128, 128));
    }
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Rgb(0, 0, 0));
    for (const SwatchSheet::Text& t : layout.texts) {
        dc.SetFont("Liberation Sans", t.heading ? 11 : 9, t.heading);
        const ui::Rect band{t.x, t.y, t.x + t.width, t.y + t.height};
        dc.DrawText(t.text, band, (t.heading ? ui::DT_LEFT : ui::DT_CENTER) | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
    // Row-major, index y * width + x, the order in which EncodePng is handed them.
    std::vector<uint32_t> pixels(std::size_t(layout.width) * std::size_t(layout.height));
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x)
            pixels[std::size_t(y) * std::size_t(layout.width) + std::size_t(x)] = image.GetPixel(x, y);
    return SwatchSheet::EncodePng(layout.width, layout.height, pixels);
}
