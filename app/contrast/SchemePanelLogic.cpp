/*
 * Runs the scheme panel's state logic between the scheme data and a CContrastEngine that edits
 * schemeColors in place. Contrast handles a sliders state (luminance, then saturation steps from a
 * saved base), an auto state (a stepped luminance range that starts in the middle, with repeatable
 * plus and minus) and a named state, which snaps to a reference system and disables the contrast
 * controls. Tips, mixes, favourites and confusable pairs all read the colours that Shown picks.
 * The mode and contrast words pack this state into bytes, and ApplyDocument restores it from them.
 */
#include "SchemePanelLogic.h"

#include <algorithm>
#include <cstdio>

#include "DistinguishableFix.h"
#include "Wcag.h"

namespace {

constexpr int kBarLeft = 11, kBarTop = 375, kBarBottom = 411;
// Right edges of the boxes for 1..7 colours; every row starts at kBarLeft and
// the first box is the widest.
constexpr int kBoxRight[kMaxSchemeColors][kMaxSchemeColors] = {
    {252},
    {161, 252},
    {114, 183, 252},
    {93, 146, 199, 252},
    {76, 120, 164, 208, 252},
    {67, 104, 141, 178, 215, 252},
    {60, 92, 124, 156, 188, 220, 252},
};

// Decimal "R G B" from the 0x00BBGGRR layout; for example 0x0080FF gives "255 128 0".
std::string Rgb3(uint32_t c)
{
    char text[24];
    std::snprintf(text, sizeof text, "%d %d %d", static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
        static_cast<int>((c >> 16) & 0xFF));
    return text;
}

}  // namespace

// Labels step c against the middle m. With m 2: c 0 gives "Soft 2", c 2 gives "Middle" and c 3
// gives "Strong 1".
std::string ContrastLabel(int c, int m)
{
    char text[24];
    if (c < m)
        std::snprintf(text, sizeof text, "Soft %d", m - c);
    else if (c == m)
        return "Middle";
    else
        std::snprintf(text, sizeof text, "Strong %d", c - m);
    return text;
}

// Points the engine at the scheme's own colour and reference arrays, so every engine step changes
// s_.schemeColors directly.
SchemePanelLogic::SchemePanelLogic(
    ColorSystem& colors, const MonitorState& monitor, ColorTables* tables, SchemeState& scheme)
    : s_(scheme),
      engine_(colors, monitor, tables, scheme.schemeColors.data(), scheme.referenceColors.data())
{
    engine_.SetCount(scheme.colorCount);
}

SchemeColors& SchemePanelLogic::ModeColors()
{
    switch (mode_) {
    case ModeMusic: return s_.musicColors;
    case ModeEdit: return s_.editColors;
    default: return s_.chordColors;
    }
}

void SchemePanelLogic::Requantize()
{
    if (quantizeKind != kQuantizeNone)
        engine_.Quantize(quantizeKind, s_.colorCount, s_.variedColors.data());
}

bool SchemePanelLogic::OnSchemeChanged(int count)
{
    bool changed = false;
    // A count of 0 keeps the current count; other counts are clamped to 1..kMaxSchemeColors. The
    // return value tells whether the count changed.
    if (count != 0 && count != s_.colorCount) {
        s_.colorCount = std::clamp(count, 1, kMaxSchemeColors);
        changed = true;
    }
    engine_.SetCount(s_.colorCount);
    if (s_.selectedIndex < 0 || s_.selectedIndex >= s_.colorCount)
        s_.selectedIndex = 0;
    engine_.Quantize(quantizeKind, s_.colorCount, s_.variedColors.data());
    engine_.SnapToSystem(nameSystem, s_.colorCount, s_.namedColors.data());
    RefreshContrast();
    selected_.reset();
    return changed;
}

void SchemePanelLogic::RefreshContrast()
{
    // While a named system is active, the contrast controls stay as they are. ChooseNamedItem
    // clears this flag around its own call.
    if (namedActive)
        return;
    view_.repeatTimer = 0;
    switch (contrastState) {
    case kSliders:
        // Saves the unstepped scheme in the mode's storage; SetAutoContrast and StepMinus restore
        // from it.
        ModeColors() = s_.schemeColors;
        view_.slider1Max = engine_.LuminanceRange(false);
        view_.slider2Max = engine_.SaturationRange();
        view_.slider1Enabled = view_.slider1Max > 0;
        view_.slider2Enabled = view_.slider2Max > 0;
        view_.slider1Pos = view_.slider2Pos = 0;
        view_.luminanceText = view_.saturationText = "0";
        contrastBase = contrastShown = s_.schemeColors;
        view_.autoChecked = false;
        view_.autoEnabled = true;
        view_.contrastLabel = "None";
        view_.plusEnabled = view_.minusEnabled = false;
        break;
    case kAuto:
        ModeColors() = s_.schemeColors;
        view_.slider1Enabled = view_.slider2Enabled = false;
        view_.autoChecked = true;
        view_.autoEnabled = true;
        // The base is the scheme as it came, before any step.
        contrastBase = contrastShown = s_.schemeColors;
        contrastStep = 0;
        stepCount = engine_.LuminanceRange(true);
        // A range of 0 leaves the scheme unstepped, with both buttons off.
        if (stepCount == 0) {
            view_.plusEnabled = view_.minusEnabled = false;
            view_.contrastLabel = "None";
            break;
        }
        // A range of 5 gives middleStep 2, so the scheme starts two steps in with minus enabled. A
        // range of 1 gives a middle of 0, so minus stays off.
        middleStep = stepCount / 2;
        contrastStep = middleStep;
        engine_.ApplyLuminanceStep(middleStep);
        Requantize();
        contrastShown = s_.schemeColors;
        view_.plusEnabled = true;
        view_.minusEnabled = middleStep > 0;
        view_.contrastLabel = "Middle";
        break;
    default:
        view_.autoChecked = false;
        view_.autoEnabled = false;
        view_.contrastLabel = "None";
        view_.plusEnabled = view_.minusEnabled = false;
        view_.slider1Max = view_.slider2Max = 0;
        view_.slider1Pos = view_.slider2Pos = 0;
        view_.slider1Enabled = view_.slider2Enabled = false;
        break;
    }
}

void SchemePanelLogic::SetAutoContrast(bool on)
{
    if (contrastState == kNamed)
        return;
    if (on) {
        contrastState = kAuto;
    } else {
        contrastState = kSliders;
        // Turning auto off drops any step by restoring the colours saved before it.
        s_.schemeColors = ModeColors();
        contrastShown = s_.schemeColors;
    }
    RefreshContrast();
    Requantize();
}

void SchemePanelLogic::StepLabel(int step) { view_.contrastLabel = ContrastLabel(step, middleStep); }

void SchemePanelLogic::Press(int timer)
{
    // Only an enabled button starts repeating. Tick then steps for as long as its timer is the
    // repeating one; ticks from any other timer are ignored.
    if ((timer == kPlusTimer && view_.plusEnabled) || (timer == kMinusTimer && view_.minusEnabled))
        view_.repeatTimer = timer;
}

void SchemePanelLogic::Release() { view_.repeatTimer = 0; }

void SchemePanelLogic::Tick(int timer)
{
    if (timer != view_.repeatTimer)
        return;
    if (timer == kPlusTimer)
        StepPlus();
    else
        StepMinus();
}

void SchemePanelLogic::ClickPlus()
{
    view_.repeatTimer = 0;
    StepPlus();
}

void SchemePanelLogic::ClickMinus()
{
    view_.repeatTimer = 0;
    StepMinus();
}

void SchemePanelLogic::StepPlus()
{
    // Acts only in the auto state and below the top step. With stepCount 5 at step 4, this call
    // reaches step 5, disables plus and stops the repeat.
    if (contrastState != kAuto || contrastStep >= stepCount)
        return;
    ++contrastStep;
    if (contrastStep >= stepCount) {
        view_.plusEnabled = false;
        view_.repeatTimer = 0;
    }
    view_.minusEnabled = true;
    StepLabel(contrastStep);
    engine_.ApplyLuminanceStep(contrastStep);
    Requantize();
    contrastShown = s_.schemeColors;
}

void SchemePanelLogic::StepMinus()
{
    if (contrastState != kAuto || contrastStep <= 0)
        return;
    --contrastStep;
    view_.plusEnabled = true;
    // Step 0 is not applied through the engine; the saved unstepped colours are restored instead.
    // Its label reads "Middle" when the middle is 0 and "Soft m" otherwise.
    if (contrastStep < 1) {
        view_.repeatTimer = 0;
        view_.contrastLabel = middleStep == 0 ? "Middle" : ContrastLabel(contrastStep, middleStep);
        view_.minusEnabled = false;
        s_.schemeColors = ModeColors();
    } else {
        StepLabel(contrastStep);
        engine_.ApplyLuminanceStep(contrastStep);
    }
    Requantize();
    contrastShown = s_.schemeColors;
}

void SchemePanelLogic::MoveLuminance(int p)
{
    // Positions outside 0..max, and any move outside the sliders state, are ignored.
    if (contrastState != kSliders || p < 0 || p > view_.slider1Max)
        return;
    ApplySliders(p, view_.slider2Pos);
}

void SchemePanelLogic::MoveSaturation(int p)
{
    if (contrastState != kSliders || p < 0 || p > view_.slider2Max)
        return;
    ApplySliders(view_.slider1Pos, p);
}

// Both sliders work from the scheme as it came: its luminance spread by the
// first, then the saturation of that result by the second. So each slider
// keeps its position and readout while the other moves, and together they
// say what was done to the scheme.
void SchemePanelLogic::ApplySliders(int luminance, int saturation)
{
    // Restores the base first, so each call analyses the range afresh from the unstepped scheme
    // and the steps never stack.
    s_.schemeColors = contrastBase;
    view_.slider1Max = engine_.LuminanceRange(false);
    view_.slider1Pos = std::clamp(luminance, 0, view_.slider1Max);
    engine_.ApplyLuminanceStep(view_.slider1Pos);
    // The saturation range is taken after the luminance step, so its maximum depends on the
    // luminance position, and the saturation position is clamped to it.
    view_.slider2Max = engine_.SaturationRange();
    view_.slider2Pos = std::clamp(saturation, 0, view_.slider2Max);
    engine_.ApplySaturationStep(view_.slider2Pos);
    view_.slider1Enabled = view_.slider1Max > 0;
    view_.slider2Enabled = view_.slider2Max > 0;
    view_.luminanceText = std::to_string(view_.slider1Pos);
    view_.saturationText = std::to_string(view_.slider2Pos);
    contrastShown = s_.schemeColors;
    Requantize();
}

void SchemePanelLogic::ChooseQuantize(int kind)
{
    // Kinds outside 0..kQuantizeNone are ignored. Choosing a simulation drops any named system and
    // returns to the sliders state.
    if (kind < 0 || kind > kQuantizeNone)
        return;
    quantizeKind = kind;
    if (nameSystem != kNoReferenceSystem) {
        nameSystem = kNoReferenceSystem;
        contrastState = kSliders;
        namedActive = false;
        RefreshContrast();
    }
    engine_.Quantize(quantizeKind, s_.colorCount, s_.variedColors.data());
}

void SchemePanelLogic::ChooseNamedItem(int item)
{
    // Item 0, or any item past the list, turns naming off and returns to the sliders state.
    if (item <= 0 || item >= kColorSystemListSize) {
        nameSystem = kNoReferenceSystem;
        contrastState = kSliders;
        namedActive = false;
        RefreshContrast();
        return;
    }
    // A system without shipped values leaves every setting as it was.
    if (!NamedItemMissing(item).empty())
        return;
    nameSystem = SystemOfListItem(item);
    contrastState = kNamed;
    engine_.SnapToSystem(nameSystem, s_.colorCount, s_.namedColors.data());
    // namedActive is false during RefreshContrast, so the refresh runs once in the named state and
    // disables the contrast controls. It is set true afterwards, so later refreshes leave those
    // controls alone.
    namedActive = false;
    RefreshContrast();
    namedActive = true;
}

std::string SchemePanelLogic::NamedItemMissing(int item)
{
    const int system = SystemOfListItem(item);
    // Empty unless the item maps to a system that has no colour values.
    if (item <= 0 || system == kNoReferenceSystem || engine_.HasSystemData(system))
        return {};
    return std::string("The ") + ReferenceSystemTitle(system) +
        " colour values are not shipped with Tintonia, so its names cannot be given.";
}

int SchemePanelLogic::NamedItem() const
{
    for (int item = 1; item < kColorSystemListSize; ++item)
        if (SystemOfListItem(item) == nameSystem)
            return item;
    return 0;
}

SchemeColors SchemePanelLogic::Shown() const
{
    // Precedence: named colours first, then the simulated display colours, then the scheme itself.
    if (nameSystem != kNoReferenceSystem)
        return s_.namedColors;
    return quantizeKind == kQuantizeNone ? s_.schemeColors : s_.variedColors;
}

SchemeColors SchemePanelLogic::Displayed() const
{
    SchemeColors out = Shown();
    const VisionSimulator sim = Simulator();
    // Runs the vision simulator over every entry of the array, including entries past the colour
    // count.
    for (uint32_t& c : out) c = sim.Apply(c);
    return out;
}

void SchemePanelLogic::ChooseSeverity(int percent) { severity_ = std::clamp(percent, 0, 100); }

std::vector<std::pair<int, int>> SchemePanelLogic::ConfusablePairs() const
{
    const SchemeColors shown = Shown();
    return ConfusedPairs(shown.data(), std::clamp(s_.colorCount, 0, kMaxSchemeColors), Simulator());
}

uint32_t SchemePanelLogic::UpperMix()
{
    const SchemeColors shown = Shown();
    return Simulator().Apply(engine_.Mix(s_.colorCount, shown.data()));
}

uint32_t SchemePanelLogic::LowerMix()
{
    return Simulator().Apply(engine_.ReferenceHueMix(s_.colorCount, s_.referenceColors.data()));
}

int SchemePanelLogic::BoxAt(int count, int x, int y)
{
    // Example with three colours at x 150, y 380: the first box covers 11..113 and the second
    // 114..182, so the result is 1. A point on a right edge belongs to the next box.
    if (count < 1 || count > kMaxSchemeColors || y < kBarTop || y >= kBarBottom)
        return -1;
    int left = kBarLeft;
    for (int i = 0; i < count; ++i) {
        const int right = kBoxRight[count - 1][i];
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

std::vector<std::pair<int, int>> SchemePanelLogic::BoxSpans(int count)
{
    std::vector<std::pair<int, int>> spans;
    if (count < 1 || count > kMaxSchemeColors)
        return spans;
    int left = kBarLeft;
    for (int i = 0; i < count; ++i) {
        spans.emplace_back(left, kBoxRight[count - 1][i]);
        left = kBoxRight[count - 1][i];
    }
    return spans;
}

bool SchemePanelLogic::ClickBar(int x, int y)
{
    const int i = BoxAt(s_.colorCount, x, y);
    // A click off the boxes clears the selection and resets the index to the first colour.
    if (i < 0) {
        selected_.reset();
        s_.selectedIndex = 0;
        return false;
    }
    // Clicking the selected box again deselects it but leaves selectedIndex as it was.
    if (selected_ == i) {
        selected_.reset();
        return false;
    }
    selected_ = i;
    s_.selectedIndex = i;
    return true;
}

std::string SchemePanelLogic::TipText(int i)
{
    if (i < 0 || i >= s_.colorCount)
        return {};
    // The name or RGB line describes the scheme colour itself, while the contrast lines below use
    // the shown colour.
    const uint32_t own = s_.schemeColors[i] & 0xFFFFFF;
    std::string text;
    if (nameSystem == kNoReferenceSystem) {
        text = Rgb3(own);
    } else if (!engine_.HasSystemData(nameSystem)) {
        text = std::string(ReferenceSystemTitle(nameSystem)) + ": no values shipped\r\n" + Rgb3(own);
    } else {
        const ReferenceMatch match = engine_.NearestNamed(nameSystem, own);
        text = match.name + "\r\n" + Rgb3(match.color);
    }
    const uint32_t shown = Shown()[i] & 0xFFFFFF;
    auto line = [&](const char* against, uint32_t other) {
        if (figure_ == ContrastFigure::Apca)
            return std::string("\r\n") + against + " " + ApcaText(ApcaLc(shown, other));
        const double ratio = WcagContrastRatio(shown, other);
        return std::string("\r\n") + against + " " + WcagRatioText(ratio) + " " + WcagMarksText(WcagMarksOf(ratio));
    };
    // The first colour has no "vs 1st" line. Every tip ends with the lines against white and
    // black, given as an APCA Lc or as a WCAG ratio with marks, depending on the chosen figure.
    if (i > 0)
        text += line("vs 1st", Shown()[0] & 0xFFFFFF);
    text += line("vs white", 0xFFFFFF);
    text += line("vs black", 0x000000);
    return text;
}

FavoriteScheme SchemePanelLogic::FavouriteOf(const std::string& name) const
{
    FavoriteScheme f;
    f.name = FitName(name);
    f.count = s_.colorCount;
    const SchemeColors shown = Shown();
    for (int i = 0; i < kMaxSchemeColors; ++i) f.colors[i] = i < s_.colorCount ? shown[i] : 0;
    return f;
}

FavoriteList::Status SchemePanelLogic::AddToFavourites(FavoriteList& list, const std::string& name, bool replace) const
{
    // An empty name is refused. An existing name is replaced only when asked and otherwise gives
    // NameTaken; a new record is inserted at the top.
    if (name.empty())
        return FavoriteList::Status::EmptyName;
    const FavoriteScheme record = FavouriteOf(name);
    if (list.Contains(record.name)) {
        if (!replace)
            return FavoriteList::Status::NameTaken;
        list.ReplaceByName(record);
        return FavoriteList::Status::Ok;
    }
    return list.Insert(record, 0);
}

namespace {

constexpr int Byte(int32_t word, int i) { return static_cast<int>((static_cast<uint32_t>(word) >> (8 * i)) & 0xFF); }

}  // namespace

int32_t SchemePanelLogic::ModeWordBytes() const
{
    // Packs nameSystem into byte 3, quantizeKind into byte 2 and contrastState into byte 1; byte 0
    // stays 0.
    return static_cast<int32_t>(static_cast<uint32_t>(nameSystem) << 24 | static_cast<uint32_t>(quantizeKind) << 16 |
        static_cast<uint32_t>(contrastState) << 8);
}

int32_t SchemePanelLogic::ContrastWordBytes() const
{
    // Packs slider2Pos into byte 3, slider1Pos into byte 2 and contrastStep into byte 0, each cut
    // to 8 bits; byte 1 stays 0.
    return static_cast<int32_t>(static_cast<uint32_t>(view_.slider2Pos & 0xFF) << 24 |
        static_cast<uint32_t>(view_.slider1Pos & 0xFF) << 16 | static_cast<uint32_t>(contrastStep & 0xFF));
}

void SchemePanelLogic::ApplyDocument(
    int32_t modeWord, int32_t contrastWord, const SchemeColors& base, const SchemeColors& shown)
{
    // Each byte is adopted only when it is a known value; a larger value keeps the current
    // setting.
    if (Byte(modeWord, 1) <= kNamed)
        contrastState = Byte(modeWord, 1);
    if (Byte(modeWord, 2) <= kQuantizeNone)
        quantizeKind = Byte(modeWord, 2);
    if (Byte(modeWord, 3) <= kNoReferenceSystem)
        nameSystem = Byte(modeWord, 3);
    // Byte 1 of the contrast word is read as the selected index, which falls back to 0 unless it
    // is below the colour count.
    const int step = Byte(contrastWord, 0), selected = Byte(contrastWord, 1);
    const int luminancePos = Byte(contrastWord, 2), saturationPos = Byte(contrastWord, 3);
    s_.selectedIndex = selected < s_.colorCount ? selected : 0;
    selected_.reset();
    engine_.SetCount(s_.colorCount);
    contrastBase = base;
    contrastShown = shown;
    // When a step or slider position is recorded, the scheme restarts from the base so that the
    // step can be applied again below; otherwise the shown colours are used as they are.
    s_.schemeColors = step != 0 || luminancePos != 0 || saturationPos != 0 ? base : shown;
    view_ = View{};
    namedActive = false;
    if (nameSystem != kNoReferenceSystem) {
        contrastState = kNamed;
        engine_.SnapToSystem(nameSystem, s_.colorCount, s_.namedColors.data());
    }
    if (contrastState == kAuto) {
        view_.autoChecked = true;
        stepCount = engine_.LuminanceRange(true);
        // The stored step is clamped to the current range. With no range, the label is empty and
        // step 0 is applied.
        contrastStep = std::clamp(step, 0, stepCount);
        if (stepCount > 0) {
            middleStep = stepCount / 2;
            view_.plusEnabled = contrastStep < stepCount;
            view_.minusEnabled = contrastStep > 0;
            StepLabel(contrastStep);
        } else {
            view_.contrastLabel = "";
        }
        engine_.ApplyLuminanceStep(contrastStep);
    } else if (contrastState == kSliders) {
        contrastStep = 0;
        view_.slider1Max = engine_.LuminanceRange(false);
        view_.slider2Max = engine_.SaturationRange();
        // The sliders are reapplied only when a position is set; a luminance position above the
        // current maximum drops to 0.
        if ((luminancePos != 0 && luminancePos <= view_.slider1Max) || saturationPos != 0)
            ApplySliders(luminancePos <= view_.slider1Max ? luminancePos : 0, saturationPos);
        view_.slider1Enabled = view_.slider1Max > 0;
        view_.slider2Enabled = view_.slider2Max > 0;
    } else {
        RefreshContrast();
    }
    if (nameSystem != kNoReferenceSystem)
        namedActive = true;
    engine_.Quantize(quantizeKind, s_.colorCount, s_.variedColors.data());
}

void SchemePanelLogic::ResetPanel()
{
    // Returns to plain sliders with no simulation and no naming. RefreshContrast then sets both
    // sliders back to 0 from the current scheme.
    quantizeKind = kQuantizeNone;
    nameSystem = kNoReferenceSystem;
    contrastState = kSliders;
    namedActive = false;
    selected_.reset();
    RefreshContrast();
}
