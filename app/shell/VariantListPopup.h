#pragma once
// VariantListPopup: the short list of scheme variants that leave no pair
// confused under the colour-vision simulation, as a popup over the scheme
// panel that closes on a click outside or Escape. Each row shows the
// variant's colours as boxes and what changed; a click on a row closes the
// list and hands the scheme that row loads to onPick. Rows, texts and what a
// click picks come from VariantChoice.
#include <functional>

#include "VariantChoice.h"
#include "ui/Window.h"

class VariantListPopup : public ui::Window {
public:
    // Opens at `screenTopLeft`; replaces what is shown when already open.
    bool Open(ui::Window* owner, ui::Point screenTopLeft, VariantChoice choice);
    const VariantChoice& Choice() const { return choice_; }

    std::function<void(const FavoriteScheme&)> onPick;

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;

private:
    VariantChoice choice_;
};
