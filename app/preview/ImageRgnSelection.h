#pragma once
// CImageRgnSelection: the thumbnail of a raster picture in the
// coloration-area popup. A click picks the connected area of the clicked
// colour (or, with the connected mode off, every pixel of that colour), both
// within the tolerance, and replaces, adds to or takes from the selection
// (the chosen mode; Shift adds, Ctrl or Alt takes away); the selection is
// outlined with marching ants. The pointer is a cross hair that shows the
// mode a click would use ("+" add, "-" subtract). A click that changed the selection posts WM_AREA_PICKED with the
// clicked colour; a refused click shows why in a message box. The rules live
// in AreaPicker.
#include <vector>

#include "AreaSelection.h"
#include "ui/Window.h"

// Shows on `view` the cross-hair pointer of the selection thumbnails for a
// click in `mode`.
void ShowSelectionCursor(ui::Window& view, SelectionMode mode);

// The pointer of a selection view, drawn again only when the mode changes.
class SelectionCursor {
public:
    void Show(ui::Window& view, SelectionMode mode)
    {
        if (shown_ && mode == mode_)
            return;
        ShowSelectionCursor(view, mode);
        mode_ = mode;
        shown_ = true;
    }
    SelectionMode Mode() const { return mode_; }

private:
    bool shown_ = false;
    SelectionMode mode_ = SelectionMode::Replace;
};

class CImageRgnSelection : public ui::Window {
public:
    static constexpr uint32_t kAntsTimer = 1;
    static constexpr unsigned kAntsPeriodMs = 200;

    ~CImageRgnSelection() override;
    // `reference` must outlive the view.
    void SetPicture(const ui::Image* reference);
    void SetConnected(bool connected) { picker_.SetConnected(connected); }
    void SetTolerance(int tolerance) { picker_.SetTolerance(tolerance); }
    // What a click without Shift, Ctrl or Alt does.
    void SetChosenMode(SelectionMode mode)
    {
        chosen_ = mode;
        if (IsCreated())
            cursor_.Show(*this, mode);
    }
    // The areas of the other rows, which a click may not take.
    void SetOtherAreas(std::vector<const ui::Region*> others) { others_ = std::move(others); }
    void ShowRow(const ui::Region& image, const ui::Region& thumb, const ui::Region& outline);
    const AreaPicker& Picker() const { return picker_; }
    int AntsPhase() const { return phase_; }
    SelectionMode CursorMode() const { return cursor_.Mode(); }

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;
    void OnTimer(uint32_t id) override;
    void OnCreate() override;

private:
    void RestartAnts();

    AreaPicker picker_;
    ui::Image thumbnail_;
    std::vector<const ui::Region*> others_;
    int phase_ = 0;

    SelectionCursor cursor_;
    SelectionMode chosen_ = SelectionMode::Replace;
};
