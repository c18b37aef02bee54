#pragma once
// SchemePanel: the scheme panel in the lower part of the main window, a child
// window of its own. It makes its controls in their places and starting
// states, receives their notifications (they stop here, not in the main
// window), and paints its part of the main window's background with the scheme
// bar and its two mix swatches from the shared scheme. The contrast,
// quantisation and naming behaviour behind these controls comes with the full
// panel. Rectangles given here are in the main window's client pixels, as the
// layout is drawn; the panel places its children by them.
#include <vector>

#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsSlideCtrl.h"
#include "CsStaticCtrl.h"
#include "Placement.h"
#include "ui/ListControl.h"
#include "ui/ToolTip.h"
#include "ui/Window.h"

class SchemePanel : public ui::Window {
public:
    static constexpr int kNamedSystemId = 600;
    // The panel's place in the main window's client, below the mode area.
    static constexpr ui::Rect kArea{0, 281, kMainWidth, kMainClientHeight};

    bool Create(ui::Window* mainWindow);
    // The boxes of the scheme bar for `count` colours (1..7), in the main
    // window's client pixels.
    static std::vector<ui::Rect> Boxes(int count);
    void SetLabel(const std::string& label);
    void ShowLabel(bool show) { label.Show(show); }
    ui::ToolTip& Tip() { return tip; }

    CsCheckCtrl autoContrast;
    CsStaticCtrl contrastLabel;
    CsButtonCtrl minus, plus;
    CsSlideCtrl luminance, saturation;
    CsStaticCtrl luminanceValue, saturationValue;
    CsStaticCtrl label;
    CsCheckCtrl quantize[5];
    ui::ListControl namedSystem;
    CsButtonCtrl toFavourites;
    ui::ToolTip tip;

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    void DrawBar(ui::DeviceContext& dc, int count) const;
};
