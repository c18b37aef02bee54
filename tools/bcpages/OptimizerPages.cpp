#include "OptimizerPages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "MetaWriter.h"

namespace bcpages {

namespace {

using meta::MetaColour;
using meta::MetaPoint;
using meta::Rgb;
using meta::TextAlign;

constexpr const char* kFace = "Arial";
constexpr int kMargin = 80;
constexpr int kTitleTop = 56, kTitleSize = 46, kLeadTop = 118, kLeadSize = 25, kLeadLine = 34;
constexpr int kFooterTop = 850, kFooterSize = 18;
constexpr MetaColour kBlack = Rgb(0, 0, 0), kWhite = Rgb(255, 255, 255);

MetaColour Grey(int level) { return Rgb(level, level, level); }

// The pages are laid out on a 1600 x 900 grid and written at 1920 x 1080 units,
// so that on the most common screens one unit is one pixel and the fine
// stripes and gratings stay sharp.
constexpr int kGridWidth = 1600;
int S(int v) { return v * kPageWidth / kGridWidth; }

// One page: its background, a title, a few lines of instruction and the
// page's number, over which the test picture is drawn.
class Page {
public:
    Page(MetaColour background, MetaColour ink, MetaColour muted)
        : w_(kPageWidth, kPageHeight),
          ink_(ink),
          muted_(muted)
    {
        w_.Background(background);
        w_.SetBkMode(true);
    }

    void Text(int x, int y, int size, MetaColour colour, const std::string& text, bool bold = false,
        uint16_t align = uint16_t(TextAlign::Left))
    {
        const int font = w_.CreateFont(kFace, S(size), bold ? 700 : 400);
        w_.Select(font);
        w_.SetTextColor(colour);
        w_.SetTextAlign(align);
        w_.TextOut(S(x), S(y), text);
        w_.Delete(font);
    }
    void Centred(int x, int y, int size, MetaColour colour, const std::string& text, bool bold = false)
    {
        Text(x, y, size, colour, text, bold, uint16_t(TextAlign::Center));
    }
    void Heading(int number, const std::string& title, std::initializer_list<const char*> lead)
    {
        Text(kMargin, kTitleTop, kTitleSize, ink_, title, true);
        int y = kLeadTop;
        for (const char* line : lead) {
            Text(kMargin, y, kLeadSize, muted_, line);
            y += kLeadLine;
        }
        Text(kMargin, kFooterTop, kFooterSize, muted_,
            "Tintonia  \xb7  Brightness and contrast  \xb7  page " + std::to_string(number) + " of " +
                std::to_string(kPageCount));
    }
    void Box(int left, int top, int right, int bottom, MetaColour colour)
    {
        w_.FillRect(S(left), S(top), S(right), S(bottom), colour);
    }
    // Lines of `width` page units with gaps of the same width, horizontal or
    // vertical, over the grid rectangle; counted in page units so that each
    // line is a whole number of pixels on a screen of the page's size. Each
    // line is a polygon on its exact edges, which every player fills alike
    // (a rectangle's right and bottom edge depend on the pen).
    void Lines(int left, int top, int right, int bottom, int width, bool horizontal, MetaColour colour)
    {
        const int l = S(left), t = S(top), r = S(right), b = S(bottom);
        const int brush = w_.CreateBrush(colour);
        const int pen = w_.CreateNullPen();
        w_.Select(brush);
        w_.Select(pen);
        if (horizontal) {
            for (int y = t; y < b; y += 2 * width) {
                const int y1 = std::min(b, y + width);
                w_.Polygon({{l, y}, {r, y}, {r, y1}, {l, y1}});
            }
        } else {
            for (int x = l; x < r; x += 2 * width) {
                const int x1 = std::min(r, x + width);
                w_.Polygon({{x, t}, {x1, t}, {x1, b}, {x, b}});
            }
        }
        w_.Delete(brush);
        w_.Delete(pen);
    }
    void Frame(int left, int top, int right, int bottom, MetaColour colour, int width = 2)
    {
        const int pen = w_.CreatePen(colour, width);
        const int brush = w_.CreateNullBrush();
        w_.Select(pen);
        w_.Select(brush);
        w_.Rectangle(S(left), S(top), S(right), S(bottom));
        w_.Delete(pen);
        w_.Delete(brush);
    }
    void Shape(MetaColour colour, const std::vector<MetaPoint>& points)
    {
        const int brush = w_.CreateBrush(colour);
        const int pen = w_.CreateNullPen();
        w_.Select(brush);
        w_.Select(pen);
        std::vector<MetaPoint> scaled;
        for (const MetaPoint& p : points) scaled.push_back({S(p.x), S(p.y)});
        w_.Polygon(scaled);
        w_.Delete(brush);
        w_.Delete(pen);
    }
    void Disc(int left, int top, int right, int bottom, MetaColour fill, MetaColour edge)
    {
        const int brush = w_.CreateBrush(fill);
        const int pen = w_.CreatePen(edge, 2);
        w_.Select(brush);
        w_.Select(pen);
        w_.Ellipse(S(left), S(top), S(right), S(bottom));
        w_.Delete(brush);
        w_.Delete(pen);
    }
    meta::Bytes Finish() const { return w_.Finish(); }

private:
    meta::WmfWriter w_;
    MetaColour ink_, muted_;
};

// Twelve labelled squares of the given grey levels in a row, and below them a
// large field of one level crossed by bars of another.
void LevelSteps(Page& page, const std::array<int, 12>& levels, MetaColour label, int field, int cross)
{
    constexpr int size = 96, gap = 22, top = 360;
    const int left = (kGridWidth - (12 * size + 11 * gap)) / 2;
    for (int i = 0; i < 12; ++i) {
        const int x = left + i * (size + gap);
        page.Box(x, top, x + size, top + size, Grey(levels[size_t(i)]));
        page.Centred(x + size / 2, top + size + 16, 22, label, std::to_string(levels[size_t(i)]));
    }
    page.Box(420, 560, 1180, 760, Grey(field));
    page.Box(420, 650, 1180, 670, Grey(cross));
    page.Box(790, 560, 810, 760, Grey(cross));
}

// Squares of near-black levels on black: brightness is right when the
// darkest of them just shows.
meta::Bytes BlackLevel()
{
    Page page(kBlack, Grey(235), Grey(150));
    page.Heading(1, "Black level: brightness",
        {"Turn the monitor's brightness up until every square below can be told from the background,",
            "then down again until the background is as deep a black as it goes while squares 2 and 4 stay visible."});
    // A large field of level 2 with a level-4 cross: on a good black both show.
    LevelSteps(page, {1, 2, 4, 6, 8, 10, 12, 14, 16, 20, 24, 32}, Grey(110), 2, 4);
    return page.Finish();
}

// Squares of near-white levels on white: contrast is right when the
// brightest of them still stands apart from the background.
meta::Bytes WhiteLevel()
{
    Page page(kWhite, Grey(30), Grey(95));
    page.Heading(2, "White level: contrast",
        {"Raise the monitor's contrast until the white background is bright but comfortable,",
            "and stop before squares 250 and 253 melt into it. If they vanish, step the contrast back down."});
    LevelSteps(page, {224, 230, 235, 238, 241, 244, 246, 248, 250, 252, 253, 254}, Grey(140), 253, 250);
    return page.Finish();
}

// 32 steps and a smooth ramp from black to white: every step should differ
// and none should be tinted.
meta::Bytes GreyRamp()
{
    Page page(Grey(24), Grey(235), Grey(160));
    page.Heading(3, "Grey ramp",
        {"Every step from black to white should be visible and neutral grey, without a tint of colour.",
            "If the darkest steps merge, brightness is too low; if the lightest merge, contrast is too high."});
    constexpr int left = kMargin, right = kGridWidth - kMargin, steps = 32;
    for (int i = 0; i < steps; ++i) {
        const int x0 = left + (right - left) * i / steps, x1 = left + (right - left) * (i + 1) / steps;
        page.Box(x0, 270, x1, 450, Grey(std::min(255, i * 255 / (steps - 1))));
        if (i % 4 == 0 || i == steps - 1)
            page.Centred((x0 + x1) / 2, 462, 18, Grey(150), std::to_string(std::min(255, i * 255 / (steps - 1))));
    }
    for (int level = 0; level < 256; ++level) {
        const int x0 = left + (right - left) * level / 256, x1 = left + (right - left) * (level + 1) / 256;
        page.Box(x0, 520, x1, 700, Grey(level));
    }
    page.Frame(left - 2, 268, right + 2, 452, Grey(90));
    page.Frame(left - 2, 518, right + 2, 702, Grey(90));
    return page.Finish();
}

// Per channel: solid squares of the levels that look half as bright as full
// light at gamma 1.8 ... 2.6, each framed by stripes of full light and black.
meta::Bytes GammaChecks()
{
    Page page(kBlack, Grey(235), Grey(160));
    page.Heading(4, "Gamma, channel by channel",
        {"Step back or half close your eyes: in each row, the square that melts into its striped frame shows",
            "the gamma of that channel. Enter these values under File > Preference > Monitor Selection."});
    constexpr double gammas[] = {1.8, 2.0, 2.2, 2.4, 2.6};
    constexpr const char* names[] = {"Grey", "Red", "Green", "Blue"};
    constexpr int block = 120, inner = 52, rowTop = 228, rowStep = 140, columnLeft = 330, columnStep = 200;
    for (int c = 0; c < 5; ++c) {
        char label[8];
        std::snprintf(label, sizeof label, "%.1f", gammas[c]);
        page.Centred(columnLeft + c * columnStep + block / 2, rowTop - 36, 26, Grey(200), label, true);
    }
    for (int row = 0; row < 4; ++row) {
        const int top = rowTop + row * rowStep;
        auto channel = [row](int level) { return row == 0 ? Grey(level) : meta::MetaColour(level) << (8 * (row - 1)); };
        page.Text(kMargin, top + block / 2 - 16, 30, row == 0 ? Grey(220) : channel(255), names[row], true);
        for (int c = 0; c < 5; ++c) {
            const int x = columnLeft + c * columnStep;
            // Stripes one pixel high: full light over black, half the area lit.
            page.Lines(x, top, x + block, top + block, 1, true, channel(255));
            const int at = (block - inner) / 2;
            page.Box(x + at, top + at, x + at + inner, top + at + inner, channel(HalfLightLevel(gammas[c])));
        }
    }
    return page.Finish();
}

// 75 % and full colour bars, and a ramp of each primary.
meta::Bytes ColourBars()
{
    Page page(Grey(24), Grey(235), Grey(160));
    page.Heading(5, "Colour bars",
        {"Colours should look clean and fully saturated, the three greys of the top row neutral.",
            "Each ramp should rise in even steps; a step that jumps or a channel that clips shows a wrong setting."});
    const MetaColour bars[7] = {
        Rgb(1, 1, 1), Rgb(1, 1, 0), Rgb(0, 1, 1), Rgb(0, 1, 0), Rgb(1, 0, 1), Rgb(1, 0, 0), Rgb(0, 0, 1)};
    constexpr int left = kMargin, right = kGridWidth - kMargin;
    for (int i = 0; i < 7; ++i) {
        const int x0 = left + (right - left) * i / 7, x1 = left + (right - left) * (i + 1) / 7;
        page.Box(x0, 220, x1, 400, bars[i] * 191);
        page.Box(x0, 400, x1, 460, bars[i] * 255);
    }
    const MetaColour ramps[4] = {Rgb(1, 0, 0), Rgb(0, 1, 0), Rgb(0, 0, 1), Rgb(1, 1, 1)};
    constexpr int steps = 24;
    for (int r = 0; r < 4; ++r) {
        const int top = 496 + r * 68;
        for (int i = 0; i < steps; ++i) {
            const int x0 = left + (right - left) * i / steps, x1 = left + (right - left) * (i + 1) / steps;
            page.Box(x0, top, x1, top + 56, ramps[r] * (i * 255 / (steps - 1)));
        }
    }
    return page.Finish();
}

// Line gratings, a star of wedges and small type on mid grey: sharpness is
// right when edges are crisp without bright or dark halos.
meta::Bytes Sharpness()
{
    Page page(Grey(128), Grey(10), Grey(40));
    page.Heading(6, "Sharpness",
        {"Lines and small type should look crisp. Light or dark seams along the edges mean the monitor's",
            "sharpness is set too high; a soft, blurred picture means it is too low."});
    // Gratings of one, two and three units, vertical then horizontal.
    for (int g = 0; g < 3; ++g) {
        const int width = g + 1, x = kMargin + g * 170, y = 240;
        page.Lines(x, y, x + 140, y + 140, width, false, kBlack);
        page.Lines(x, y + 200, x + 140, y + 340, width, true, kWhite);
        page.Centred(x + 70, y + 150, 18, Grey(30), std::to_string(width));
    }
    // A star of 36 wedges, black on white.
    constexpr int cx = 880, cy = 480, radius = 230;
    page.Disc(cx - radius, cy - radius, cx + radius, cy + radius, kWhite, Grey(60));
    for (int i = 0; i < 36; i += 2) {
        const double a0 = i * M_PI / 18, a1 = (i + 1) * M_PI / 18;
        page.Shape(kBlack,
            {{cx, cy}, {cx + int(std::lround(radius * std::cos(a0))), cy + int(std::lround(radius * std::sin(a0)))},
                {cx + int(std::lround(radius * std::cos(a1))), cy + int(std::lround(radius * std::sin(a1)))}});
    }
    // Type from large to small.
    int y = 250;
    for (int size : {30, 24, 20, 16, 13, 11}) {
        page.Text(1150, y, size, kBlack, "Tintonia " + std::to_string(size));
        page.Text(1150, y + size + 2, size, kWhite, "sharp edges");
        y += 2 * size + 22;
    }
    return page.Finish();
}

// What to do with the monitor's buttons, in order.
meta::Bytes Closing()
{
    Page page(Grey(20), Grey(240), Grey(165));
    page.Heading(7, "Setting up your monitor", {"In this order, with the monitor's own buttons or on-screen menu:"});
    const std::pair<const char*, const char*> steps[] = {
        {"Warm up", "Let the monitor run for half an hour, in the light you usually work in."},
        {"Picture mode", "Choose the standard, sRGB or user mode; switch off dynamic contrast and eco modes."},
        {"Colour temperature", "Choose 6500 K (often called sRGB or normal) and the same white point in Tintonia."},
        {"Brightness", "Page 1: the darkest squares just show while the background stays deep black."},
        {"Contrast", "Page 2: the white is bright and comfortable, and squares 250 and 253 still show."},
        {"Sharpness", "Page 6: crisp edges without seams; often the neutral middle setting."},
        {"Gamma", "Page 4: enter each channel's gamma under File > Preference > Monitor Selection."},
    };
    int y = 200;
    int n = 1;
    for (const auto& [what, how] : steps) {
        page.Disc(kMargin, y - 2, kMargin + 44, y + 42, Grey(60), Grey(120));
        page.Centred(kMargin + 22, y + 6, 26, Grey(240), std::to_string(n++), true);
        page.Text(kMargin + 70, y, 28, Grey(240), what, true);
        page.Text(kMargin + 380, y + 3, 24, Grey(190), how);
        y += 78;
    }
    page.Text(kMargin, 770, 24, Grey(165), "Tintonia changes none of these settings itself. Press Finish to close.");
    return page.Finish();
}

}  // namespace

int HalfLightLevel(double gamma) { return int(std::lround(255.0 * std::pow(0.5, 1.0 / gamma))); }

std::vector<meta::Bytes> DrawPages()
{
    return {BlackLevel(), WhiteLevel(), GreyRamp(), GammaChecks(), ColourBars(), Sharpness(), Closing()};
}

}  // namespace bcpages
