#pragma once
// SchemePanelLogic: the rules of the scheme panel without its window. It owns
// the contrast engine, works on the shared scheme state (schemeColors and the
// derived arrays) and keeps what each control must show in `view`, which the
// window copies onto its controls after every call.
//
// The shown colours are namedColors while a named system is chosen, else
// variedColors while a display simulation is chosen, else schemeColors;
// quantisation and naming change only those derived forms. A colour-vision
// simulation changes only what the bar draws (Displayed), never a stored
// array. Selection "none" is its own state; the shared selectedIndex always
// stays a valid index.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ContrastEngine.h"
#include "ContrastFigure.h"
#include "FavoriteList.h"
#include "SchemeState.h"
#include "VisionSimulation.h"

class SchemePanelLogic {
public:
    static constexpr int kQuantizeNone = 4;
    static constexpr int kPlusTimer = 100, kMinusTimer = 200;
    static constexpr int kRepeatMs = 400;
    enum ContrastState { kSliders = 0, kAuto = 1, kNamed = 2 };

    // What the controls show.
    struct View {
        std::string contrastLabel = "None";
        bool autoChecked = false, autoEnabled = true;
        bool plusEnabled = false, minusEnabled = false;
        bool slider1Enabled = false, slider2Enabled = false;  // never with a zero limit
        int slider1Max = 0, slider2Max = 0;                   // slider limits in percent
        int slider1Pos = 0, slider2Pos = 0;
        std::string luminanceText = "0", saturationText = "0";
        int repeatTimer = 0;  // kPlusTimer, kMinusTimer or 0
    };

    SchemePanelLogic(ColorSystem& colors, const MonitorState& monitor, ColorTables* tables, SchemeState& scheme);

    CContrastEngine& Engine() { return engine_; }
    const View& view() const { return view_; }

    // The mode whose own colours the contrast steps restore.
    void SetMode(Mode mode) { mode_ = mode; }
    Mode CurrentMode() const { return mode_; }

    // A mode window wrote schemeColors; count 0 keeps the count. True when the
    // count changed.
    bool OnSchemeChanged(int count);
    void RefreshContrast();

    void SetAutoContrast(bool on);
    // A press starts the repeat of its button; any release or loss of the
    // mouse stops it. A click is one step.
    void Press(int timer);
    void Release();
    void Tick(int timer);
    void ClickPlus();
    void ClickMinus();
    void MoveLuminance(int p);
    void MoveSaturation(int p);
    void ChooseQuantize(int kind);
    // List item 0 "System", then Pantone, NCS, DIC, COS, Toyo. A system whose
    // values are not shipped (see NamedItemMissing) is refused and changes
    // nothing.
    void ChooseNamedItem(int item);
    // Why the list item cannot be chosen ("The Pantone values are not
    // shipped…"), or empty when it can.
    std::string NamedItemMissing(int item);
    int NamedItem() const;
    void ChooseVision(VisionDeficiency v) { vision_ = v; }
    VisionDeficiency Vision() const { return vision_; }
    // The severity of the colour-vision simulation, 0..100 %.
    void ChooseSeverity(int percent);
    int Severity() const { return severity_; }
    VisionSimulator Simulator() const { return VisionSimulator(vision_, severity_); }
    // The pairs of shown colours (i < j) that the chosen colour-vision
    // simulation makes hard to tell apart although they are not in normal
    // vision (see kConfusableDeltaE); none without a simulation.
    std::vector<std::pair<int, int>> ConfusablePairs() const;

    SchemeColors Shown() const;
    SchemeColors Displayed() const;
    uint32_t UpperMix();
    uint32_t LowerMix();

    // Mouse on the bar, points in the main window's client pixels. -1 outside.
    static int BoxAt(int count, int x, int y);
    // The x ranges [left, right) of the boxes for count colours (1..7).
    static std::vector<std::pair<int, int>> BoxSpans(int count);
    // A click: returns true when the selection changed to a box (the edit
    // window then takes that colour).
    bool ClickBar(int x, int y);
    std::optional<int> Selected() const { return selected_; }
    bool SelectionShown() const { return selected_.has_value(); }

    // The tooltip of box i: its values, its name in the chosen system (or
    // that the system has no values), and its contrast against the first
    // colour, white and black in the chosen figure. The APCA figure takes box
    // i as the text and the other colour as its background.
    std::string TipText(int i);
    void ChooseFigure(ContrastFigure figure) { figure_ = figure; }
    ContrastFigure Figure() const { return figure_; }

    // The favourite record of the shown colours under name.
    FavoriteScheme FavouriteOf(const std::string& name) const;
    // Adds the record to list, or replaces the entry of that name when
    // replace is set; EmptyName and NameTaken tell the window to ask again.
    FavoriteList::Status AddToFavourites(FavoriteList& list, const std::string& name, bool replace) const;

    // The project file's words: mode word bytes 1..3 contrast state, display
    // simulation and named system (byte 0, the mode, is the main window's);
    // contrast word bytes 0, 2 and 3 the contrast step and the two slider
    // positions (byte 1, the selection, is the main window's).
    int32_t ModeWordBytes() const;
    int32_t ContrastWordBytes() const;
    // Restores the panel from a project after the mode windows took their
    // parts and the count and reference colours are set. Every byte is
    // checked: one out of its range leaves its field as it was, a step or
    // position the scheme does not offer is clamped, a selection outside the
    // scheme selects the first colour.
    void ApplyDocument(int32_t modeWord, int32_t contrastWord, const SchemeColors& base, const SchemeColors& shown);
    // File › New: no simulation, no named system, sliders.
    void ResetPanel();

    int quantizeKind = kQuantizeNone;
    int nameSystem = kNoReferenceSystem;
    int contrastState = kSliders;
    bool namedActive = false;
    int contrastStep = 0, stepCount = 0, middleStep = 0;
    SchemeColors contrastBase{}, contrastShown{};

private:
    void ApplySliders(int luminance, int saturation);
    SchemeColors& ModeColors();
    void Requantize();
    void StepLabel(int step);
    void StepPlus();
    void StepMinus();

    SchemeState& s_;
    CContrastEngine engine_;
    View view_;
    Mode mode_ = ModeChord;
    VisionDeficiency vision_ = VisionDeficiency::None;
    int severity_ = 100;
    ContrastFigure figure_ = ContrastFigure::Wcag;
    std::optional<int> selected_;
};

// "Soft %d", "Middle" or "Strong %d" for step c with middle m.
std::string ContrastLabel(int c, int m);
