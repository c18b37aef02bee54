/*
 * Draws the about panel and asks the main window to close it: a left click or Escape posts
 * WM_ABOUT_CLOSED with AsWParam() as its wParam, and the main window does the rest. From top to
 * bottom, the painting lays out a band of the twelve note colours from the shell's colour system
 * with their note letters, then the name and version, a one-line summary, the credits and a
 * closing hint.
 */
#include "AboutWnd.h"

#include <array>
#include <cmath>

#include "ColorSystem.h"
#include "ControlMessages.h"
#include "ShellObjects.h"
#include "ui/Palette.h"

#ifndef TINTONIA_VERSION
// Used only when the build defines no version; it must stay a string literal, since it is joined
// to "Version " at compile time.
#define TINTONIA_VERSION "0.1.0"
#endif

bool CAboutWnd::Open(int left, int top, ui::Window* mainWindow)
{
    main_ = mainWindow;
    const ui::Rect rect{left + 160, top + 80, left + 160 + kWidth, top + 80 + kHeight};
    if (!Create(rect, nullptr, ui::WS_POPUP | ui::WS_VISIBLE | ui::WS_TOOLWINDOW | ui::WS_TOPMOST, "About Tintonia"))
        return false;
    // It takes the keyboard, so that Escape reaches it.
    Activate();
    SetFocus();
    return true;
}

void CAboutWnd::OnMouseDown(ui::Point, ui::MouseButton b, ui::Modifiers)
{
    // Other buttons, or a missing main window, leave the panel open.
    if (b == ui::MouseButton::Left && main_)
        main_->Post(WM_ABOUT_CLOSED, AsWParam(), 0);
}

bool CAboutWnd::OnKeyDown(int vk, ui::Modifiers)
{
    if (vk != ui::VK_ESCAPE || !main_)
        return false;
    main_->Post(WM_ABOUT_CLOSED, AsWParam(), 0);
    return true;
}

void CAboutWnd::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect c = ClientRect();
    const ui::Colour ink = ui::Palette::kText, soft = ui::Rgb(110, 110, 110), accent = ui::Palette::kAccent;
    dc.FillSolidRect(c, ui::Palette::kPanel);
    dc.FrameRect(c, ui::Palette::kShade);

    // The twelve note colours of the wheel as a band: a pitch is a colour.
    const int bandTop = 28, bandBottom = 148, left = 28, right = c.right - 28;
    // Without a colour system, every cell falls back to the rule colour.
    const ColorSystem* colors = Shell().colors.get();
    for (int i = 0; i < 12; ++i) {
        // Integer division makes the cells meet with no gap: in a band 449 wide, cell 1 runs from
        // left + 37 to left + 74.
        const int x0 = left + (right - left) * i / 12, x1 = left + (right - left) * (i + 1) / 12;
        // Cell i gets hue i * 30, so the hues step 30 apart from 0 to 330.
        const ui::Colour colour = colors ? colors->HHlsToRgb(float(i * 30), 127.5f, 255, 255) : ui::Palette::kRule;
        dc.FillSolidRect({x0, bandTop, x1, bandBottom}, colour);
    }
    dc.FillSolidRect({left, bandTop, right, bandTop + 1}, ui::Rgb(120, 120, 120));
    dc.FillSolidRect({left, bandBottom - 1, right, bandBottom}, ui::Rgb(245, 245, 245));
    static constexpr std::array<const char*, 12> kNotes = {
        "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetFont("Arial", 8);
    for (int i = 0; i < 12; ++i) {
        const int x0 = left + (right - left) * i / 12, x1 = left + (right - left) * (i + 1) / 12;
        // Dark letters on the light hues, light ones on the deep hues.
        const ui::Colour under = dc.GetPixel((x0 + x1) / 2, bandBottom - 12);
        // Luma is 0..255: pure yellow gives 225, which is above 150, so its letter is dark; pure
        // blue gives 29, so its letter is light.
        const int luma = (299 * ui::RedOf(under) + 587 * ui::GreenOf(under) + 114 * ui::BlueOf(under)) / 1000;
        dc.SetTextColor(luma > 150 ? ui::Rgb(40, 40, 44) : ui::Palette::kLight);
        dc.DrawText(
            kNotes[i], {x0, bandBottom - 20, x1, bandBottom - 4}, ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }

    dc.SetTextColor(ink);
    dc.SetFont("Arial", 22, true);
    dc.DrawText("Tintonia", {left, 166, right, 204}, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    dc.SetFont("Arial", 9);
    dc.SetTextColor(soft);
    dc.DrawText("Version " TINTONIA_VERSION, {left, 166, right, 204}, ui::DT_RIGHT | ui::DT_BOTTOM | ui::DT_SINGLELINE);
    dc.FillSolidRect({left, 210, left + 60, 212}, accent);

    dc.SetTextColor(ink);
    dc.SetFont("Arial", 10);
    dc.DrawText("Colour design by harmony: a pitch is a colour.", {left, 222, right, 242},
        ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    dc.SetFont("Arial", 9);
    dc.SetTextColor(soft);
    const char* lines[] = {
        "Chords become colour schemes, music becomes coloured voices,",
        "and schemes become palettes and coloured pictures.",
        "",
        "Built on Qt 6, SDL 2, FluidSynth and DevIL.",
        "Sans faces: Liberation and DejaVu fonts.",
    };
    int y = 252;
    // Each line steps 17 pixels in a 16-pixel box; the empty string leaves a gap between the blurb
    // and the credits.
    for (const char* line : lines) {
        dc.DrawText(line, {left, y, right, y + 16}, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
        y += 17;
    }
    dc.FillSolidRect({left, c.bottom - 44, right, c.bottom - 43}, ui::Palette::kRule);
    dc.DrawText("Click anywhere or press Escape to close.", {left, c.bottom - 38, right, c.bottom - 16},
        ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
}
