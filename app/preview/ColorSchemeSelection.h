#pragma once
// CColorSchemeSelection: the coloration-area popup, a tool window owned by
// the preview. The user picks a row (a scheme place) in the row list and then
// areas of the picture in the thumbnail below it; Apply hands the rows' areas
// to the preview, largest area first, and the preview colours them. The
// connected check chooses between the connected area of the clicked colour
// and every pixel of that colour; Auto-assign shows the rows in the scheme
// colours they will get instead of the clicked colours; the three order
// buttons choose how the scheme colours are ordered over the places.
// Closing the window through its frame applies nothing (WM_PREVIEW_POPUP_CLOSED
// to the preview, which closes it).
//
// A metafile picture will get its own selection view beside
// CImageRgnSelection (CMetaObjectSelection); Open refuses anything but a
// raster picture until then.
#include <array>
#include <cstdint>
#include <vector>

#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "ImageRgnSelection.h"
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
    // The scheme changed while the popup is open.
    void SetSchemeColors(const uint32_t* colours, int count);

    // After WM_PREVIEW_APPLY: the areas for the preview's places, in place order.
    const std::vector<ui::Region>& Places() const { return applied_; }
    int ColourOrder() const { return colourOrder_; }
    bool Connected() const { return connected_.GetState() != 0; }

    CSchemeRgnList& List() { return list_; }
    CImageRgnSelection& View() { return view_; }
    // Where the controls are, for the tests and the screenshots.
    ui::Rect ApplyRect() const;
    ui::Rect ClearRect() const;
    ui::Rect ViewRect() const { return viewRect_; }
    ui::Rect ListRect() const;

    void Apply();
    void ClearAll();

protected:
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
    void OnPaint(ui::DeviceContext& dc) override;
    void OnMouseDown(ui::Point p, ui::MouseButton button, ui::Modifiers mods) override;
    bool OnClose() override;

private:
    void ShowCurrentRow();
    void Redraw();

    ui::Window* preview_ = nullptr;
    CSchemeRgnList list_;
    CImageRgnSelection view_;
    CsCheckCtrl connected_, autoAssign_;
    std::array<CsCheckCtrl, 3> order_;
    CsButtonCtrl apply_, clear_;
    ui::Rect viewRect_;
    int thumbH_ = 0;
    int colourOrder_ = 0;
    std::vector<ui::Region> applied_;
};
