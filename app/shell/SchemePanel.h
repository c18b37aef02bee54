#pragma once
// SchemePanel: the scheme panel in the lower part of the main window, a child
// window of its own. It makes its controls in their places, receives their
// notifications (they stop here, not in the main window), turns them into
// calls on SchemePanelLogic (the contrast steps and sliders, display and
// colour-vision simulation, named systems, selection, tooltip, favourites) and
// copies the logic's view back onto the controls; it paints the scheme bar,
// the two mix swatches and the selection frame from the logic's shown colours.
// What the main window must know (a box selected, a double click, the mode's
// name, the favourites model) goes through Hooks. Rectangles given here are in
// the main window's client pixels, as the layout is drawn.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ButtonFaces.h"
#include "ContrastMatrixPopup.h"
#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsSlideCtrl.h"
#include "CsStaticCtrl.h"
#include "Placement.h"
#include "SchemePanelLogic.h"
#include "VariantListPopup.h"
#include "ui/ListControl.h"
#include "ui/ToolTip.h"
#include "ui/Window.h"

class SchemePanel : public ui::Window {
public:
    static constexpr int kNamedSystemId = 600, kVisionId = 601, kSeverityId = 602;
    // The panel's place in the main window's client, below the mode area.
    static constexpr ui::Rect kArea{0, 281, kMainWidth, kMainClientHeight};

    struct Hooks {
        std::function<void(int)> selected;          // box i was selected
        std::function<void()> openEdit;             // double click on the selected box
        std::function<FavoriteList*()> favourites;  // the favourites window's model
        std::function<void()> favouriteAdded;       // a scheme was added or replaced in it
        std::function<std::string()> modeName;      // the current mode's name for a favourite
        // The scheme-name question; attempt counts from 0. nullopt: cancelled.
        std::function<std::optional<std::string>(const std::string& proposed, int attempt)> askName;
        std::function<void(int)> quantizeChanged;  // the colour circle follows the kind
        // The shown colours (or their count) changed, by whatever control or
        // scheme change: the preview paints its picture in them.
        std::function<void(const SchemeColors&, int count)> shownChanged;
        // The colour-vision simulation changed: the preview shows its picture
        // through it.
        std::function<void(const VisionSimulator&)> visionChanged;
        // A variant picked from the list of distinguishable variants becomes
        // the current scheme, the way a favourite is loaded.
        std::function<void(const FavoriteScheme&)> loadScheme;
    };

    // The panel shows `scheme`, which outlives it.
    bool Create(ui::Window* mainWindow, SchemeModel& scheme);
    // The boxes of the scheme bar for `count` colours (1..7), in the main
    // window's client pixels.
    static std::vector<ui::Rect> Boxes(int count);
    void SetLabel(const std::string& label);
    void ShowLabel(bool show) { label.Show(show); }
    ui::ToolTip& Tip() { return tip; }

    // A mode window wrote schemeColors (count 0: unchanged). True when the
    // count changed.
    bool OnSchemeChanged(int count, Mode mode);
    SchemePanelLogic& Logic() { return *logic_; }
    // The project's panel state (see SchemePanelLogic::ApplyDocument), and File › New.
    void ApplyDocument(int32_t modeWord, int32_t contrastWord, const SchemeColors& base, const SchemeColors& shown);
    void ResetPanel();
    // The shown colours as "#RRGGBB" lines, the text Ctrl+C on the bar copies.
    std::string ShownAsHexLines() const;
    // Asks for a name and adds the shown scheme to the favourites.
    void AddToFavourites();
    // The WCAG contrast of every pair of the shown colours, in a popup; a
    // click on the "Contrast" heading opens it too.
    void OpenContrastMatrix();
    // The heading's place, in the main window's client pixels.
    static constexpr ui::Rect kContrastHeading{8, 282, 62, 298};
    // The nearest variants of the shown scheme that leave no pair confused
    // under the simulation, in a popup list below the "Fix..." button; a
    // click on a row loads that variant through hooks.loadScheme.
    void OpenVariantList();

    Hooks hooks;
    CsCheckCtrl autoContrast;
    CsStaticCtrl contrastLabel;
    CsButtonCtrl minus, plus;
    CsSlideCtrl luminance, saturation;
    CsStaticCtrl luminanceValue, saturationValue;
    CsStaticCtrl label;
    CsCheckCtrl quantize[5];
    ui::ListControl namedSystem;
    ui::ListControl vision;
    ui::ListControl severity;  // 25, 50, 75, 100 %
    CsButtonCtrl toFavourites;
    ui::ToolTip tip;
    ContrastMatrixPopup matrixPopup;
    CsButtonCtrl fix;  // enabled while the bar marks a confused pair
    VariantListPopup variantPopup;

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
    void OnMouseDown(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;
    void OnDoubleClick(ui::Point p, ui::MouseButton b, ui::Modifiers mods) override;
    void OnMouseMove(ui::Point p, ui::Modifiers mods) override;
    void OnTimer(uint32_t id) override;
    // Ctrl+C while the bar has the keyboard (after a click on it) copies the
    // shown scheme as lines of hex colours, not the favourite the menu copies.
    bool ClaimsKey(int vk, ui::Modifiers mods) const override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;

private:
    void DrawBar(ui::DeviceContext& dc);
    // A line under each pair of boxes the colour-vision simulation confuses.
    void DrawConfusedPairs(ui::DeviceContext& dc, const std::vector<ui::Rect>& boxes);
    // Copies the logic's view onto the controls and hands the shown colours
    // on when they changed (always when `handAlways`).
    void ApplyView(bool handAlways = false);
    bool BlackInMusic(ui::Point p) const;

    ButtonFaces fixFaces_;
    SchemeModel* scheme_ = nullptr;
    std::unique_ptr<SchemePanelLogic> logic_;
    SchemePanelLogic::View applied_;
    bool appliedOnce_ = false;
    int activeTimer_ = 0;
    int tipBox_ = -1;
    // Why a colour system cannot be chosen, shown once its list has closed.
    std::string namedTip_;
    SchemeColors handed_{};
    int handedCount_ = -1;  // nothing handed yet
};
