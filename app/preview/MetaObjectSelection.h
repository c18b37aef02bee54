#pragma once
// CMetaObjectSelection: the thumbnail of a drawing in the coloration-area
// popup. A click picks the drawing object under the point (or, with the
// single mode off, every object of the clicked colour) and replaces, adds to
// or takes from the current row's objects (the chosen mode; Shift adds, Ctrl
// or Alt takes away), which are framed. A
// click that changed the selection posts WM_AREA_PICKED with the clicked
// colour; a refused click shows why in a message box. The rules live in
// MetaObjectPicker.
#include "DrawingPicture.h"
#include "ImageRgnSelection.h"
#include "MetaObjectPicking.h"
#include "ui/Window.h"

class CMetaObjectSelection : public ui::Window {
public:
    // The frame colour around the selected objects.
    static constexpr ui::Colour kFrame = ui::Rgb(0, 127, 255);

    // `drawing` must outlive the view.
    void SetDrawing(const MetaDocument* drawing);
    void SetSingle(bool single) { picker_.SetSingle(single); }
    // What a click without Shift, Ctrl or Alt does.
    void SetChosenMode(SelectionMode mode)
    {
        chosen_ = mode;
        if (IsCreated())
            cursor_.Show(*this, mode);
    }
    MetaObjectPicker& Picker() { return picker_; }
    const MetaObjectPicker& Picker() const { return picker_; }
    // Shows row `row`'s objects (-1: none current).
    void ShowRow(int row);
    void Clear();
    SelectionMode CursorMode() const { return cursor_.Mode(); }

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;
    void OnCreate() override;

private:
    MetaObjectPicker picker_{DrawingPicture};
    ui::Image thumbnail_;
    SelectionCursor cursor_;
    SelectionMode chosen_ = SelectionMode::Replace;
};
