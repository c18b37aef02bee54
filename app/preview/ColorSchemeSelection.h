#pragma once
// CColorSchemeSelection: the coloration-area popup, a tool window owned by
// the preview. The user picks a row (a scheme place) in the row list and then
// areas of the picture in the thumbnail below it; Apply hands the rows' areas
// to the preview, largest area first, and the preview colours them. The
// connected check chooses between the connected area of the clicked colour
// and every pixel of that colour, both within the tolerance (the − and +
// buttons under the picture; the same rule as the places file's "tolerance");
// the Replace, Add and Remove buttons choose what a click does (Shift adds,
// Ctrl or Alt removes whatever is chosen); the size of the current place's
// area is shown under the picture. Auto-assign shows the rows in the scheme
// colours they will get instead of the clicked colours; the three order
// buttons choose how the scheme colours are ordered over the places.
// Closing the window through its frame or with Escape applies nothing (WM_PREVIEW_POPUP_CLOSED
// to the preview, which closes it).
//
// A drawing (metafile picture) is opened with OpenDrawing: its thumbnail is a
// CMetaObjectSelection, the rows hold drawing objects, and Apply hands the
// rows' objects (PlaceObjects) to the preview along with their areas; the
// connected check then chooses between the single clicked object and every
// object of the clicked colour.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsEditCtrl.h"
#include "ImageRgnSelection.h"
#include "MetaObjectSelection.h"
#include "SchemeRgnList.h"
#include "ui/Window.h"

class CColorSchemeSelection : public ui::Window {
public:
    explicit CColorSchemeSelection(const MonitorState& monitor) : list_(monitor) { }
    ~CColorSchemeSelection() override;

    // The window's size for a picture of w x h (its thumbnail, the rows and
    // the controls below it).
    static ui::Size SizeFor(int w, int h);
    // Opens over `rect` (screen pixels; its height is made to fit) for the
    // raster picture `reference`, which must outlive the popup, with the
    // scheme colours and the places the picture already has.
    bool Open(ui::Window* preview, const ui::Rect& rect, const ui::Image& reference, const uint32_t* colours, int count,
        int colourOrder, bool connected, const std::vector<ui::Region>& places, const std::vector<uint32_t>& picked);
    // Opens for the drawing `drawing` (which must outlive the popup); `objects`
    // holds each existing place's objects, `places` their areas.
    bool OpenDrawing(ui::Window* preview, const ui::Rect& rect, const MetaDocument& drawing, const uint32_t* colours,
        int count, int colourOrder, bool single, const std::vector<ui::Region>& places,
        const std::vector<uint32_t>& picked, const std::vector<std::vector<int>>& objects);
    bool IsDrawing() const { return drawing_ != nullptr; }
    // The scheme changed while the popup is open.
    void SetSchemeColors(const uint32_t* colours, int count);

    // After WM_PREVIEW_APPLY: the areas for the preview's places, in place order.
    const std::vector<ui::Region>& Places() const { return applied_; }
    // For a drawing, after WM_PREVIEW_APPLY: the places' objects, in place order.
    const std::vector<std::vector<int>>& PlaceObjects() const { return appliedObjects_; }
    int ColourOrder() const { return colourOrder_; }
    bool Connected() const { return connected_.GetState() != 0; }
    // The pick tolerance, per channel (0..255): stepped by the − and +
    // buttons or typed into the field between them.
    int Tolerance() const { return tolerance_; }
    void SetTolerance(int tolerance);
    SelectionMode ChosenMode() const { return chosen_; }
    // "Area: 38 % of the picture (…)" for the current place.
    std::string AreaLine() const;

    CSchemeRgnList& List() { return list_; }
    CImageRgnSelection& View() { return view_; }
    CMetaObjectSelection& DrawingView() { return metaView_; }
    // Where the controls are, for the tests and the screenshots.
    ui::Rect ApplyRect() const;
    ui::Rect ClearRect() const;
    ui::Rect ViewRect() const { return viewRect_; }
    ui::Rect ListRect() const;
    // The tolerance's − and + buttons and the Replace, Add and Remove buttons.
    ui::Rect ToleranceMinusRect() const;
    ui::Rect TolerancePlusRect() const;
    CsEditCtrl& ToleranceField() { return toleranceField_; }
    ui::Rect ModeRect(SelectionMode mode) const;
    // The hint beside the buttons and its text.
    static ui::Rect HintRect();
    static const char* HintText();

    void Apply();
    void ClearAll();

protected:
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    bool OnClose() override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;

private:
    bool OpenFor(ui::Window* preview, const ui::Rect& rect, int w, int h, const uint32_t* colours, int count,
        int colourOrder, bool connected, const std::vector<ui::Region>& places, const std::vector<uint32_t>& picked);
    void ShowCurrentRow();
    void Redraw();

    ui::Window* preview_ = nullptr;
    CSchemeRgnList list_;
    CImageRgnSelection view_;
    CMetaObjectSelection metaView_;
    const MetaDocument* drawing_ = nullptr;
    const ui::Image* reference_ = nullptr;
    std::vector<std::vector<int>> appliedObjects_;
    void ChooseMode(SelectionMode mode);

    CsCheckCtrl connected_, autoAssign_;
    std::array<CsCheckCtrl, 3> order_;
    std::array<CsCheckCtrl, 3> modes_;  // Replace, Add, Remove
    CsButtonCtrl apply_, clear_, toleranceMinus_, tolerancePlus_;
    CsEditCtrl toleranceField_;  // the tolerance, typed or stepped
    int tolerance_ = 0;
    SelectionMode chosen_ = SelectionMode::Replace;
    int pictureW_ = 0, pictureH_ = 0;
    ui::Rect viewRect_;
    int thumbH_ = 0;
    int colourOrder_ = 0;
    std::vector<ui::Region> applied_;
};
