/*
 * The harmony chord window keeps the current chord in its CColorSpace circle, which holds the note
 * hues, base hue, lightness and saturation. Most paths that change the chord write it through
 * StoreScheme, which turns that state into colours in the shared SchemeModel: the count list, the
 * chord list popup, the piano popup, typed field values and circle drags. They then refresh the
 * fields, the label and the chord button and report through SchemeChanged. ApplyDocument instead
 * takes the colours already in the scheme and only rebuilds the circle state. The chord list and
 * the piano are never open together: each one disables the popup owner while it is open and is
 * closed through a posted message.
 */
#include "ConsonaCord.h"

#include <algorithm>
#include <cstdio>

#include "ChordIcons.h"
#include "ChordRules.h"
#include "ColorSystem.h"
#include "ConsonaSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "CordList.h"
#include "DrawListItem.h"
#include "HarmonyMessages.h"
#include "HarmonySkin.h"
#include "PianoCord.h"
#include "SchemeState.h"
#include "SetupData.h"
#include "ShellObjects.h"
#include "WindowMessage.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr ui::Rect kHlsRadio{9, 5, 46, 20}, kHsvRadio{46, 5, 83, 20};
constexpr ui::Rect kCircle{11, 26, 195, 210};
constexpr ui::Rect kChordButton{10, 220, 47, 257}, kKeyboardButton{307, 232, 335, 258};
constexpr ui::Rect kRootStatic{53, 221, 112, 234}, kNameStatic{116, 221, 198, 234};
constexpr ui::Rect kCountList{53, 238, 116, 488};
constexpr int kListItemHeight = 14, kCountDroppedWidth = 60, kLabelPoints = 9;
constexpr ui::Point kListOffset{6, -5}, kPianoOffset{10, 30};

// The H field's top-left corner; the other fields follow it.
constexpr ui::Point kFieldsOrigin{224, 54};
constexpr int kNoEditGroup = colorfields::kNoGroup;

// The start state has lightness 127.5 (half of 255) and full saturation; every other field keeps
// its ChordDef default.
ChordDef ResetState()
{
    ChordDef state;
    state.lightness = 127.5f;
    state.saturation = 255;
    return state;
}

}  // namespace

CConsonaCord::CConsonaCord()
{
    // At this point scheme_ still points at ownScheme_, so the circle follows the window's own
    // scheme until UseScheme replaces it.
    circle_.SetState(ResetState());
    circle_.UseScheme(*scheme_);
}

CConsonaCord::~CConsonaCord()
{
    chordList_.reset();
    piano_.reset();
    Destroy();
}

void CConsonaCord::OnCreate()
{
    hlsRadio_.Create(kHlsRadio, this, kChildVisible, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember);
    hsvRadio_.Create(
        kHsvRadio, this, kChildVisible, CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | CsCheckCtrl::kGroupEnd);
    const char* radioNames[2] = {"HLS", "HSV"};
    CsCheckCtrl* radios[2] = {&hlsRadio_, &hsvRadio_};
    for (int i = 0; i < 2; ++i) {
        MakeLabelledRadio(radioImages_[i], "Back_Mode_Consona", i ? kHsvRadio : kHlsRadio, radioNames[i]);
        radios[i]->SetImages(&radioImages_[i][0], &radioImages_[i][1], nullptr);
    }
    // HLS starts checked, which matches the circle's space mode 0.
    hlsRadio_.SetState(1, true);
    circle_.Create(kCircle, this, kChildVisible, "CColorSpace");
    fields_.Create(this, kFieldsOrigin);
    chordButton_.Create(kChordButton, this, kChildVisible);
    keyboardButton_.Create(kKeyboardButton, this, kChildVisible);
    keyboardButton_.SetImages(&ControlImage("KEYBOARD_ON"), &ControlImage("KEYBOARD_OFF"), nullptr);
    rootStatic_.Create(kRootStatic, this, kChildVisible, ui::DT_RIGHT | ui::DT_VCENTER);
    nameStatic_.Create(kNameStatic, this, kChildVisible, ui::DT_LEFT | ui::DT_VCENTER);
    countList_.Create(ui::ListControl::Kind::DropDown, kCountList, this, kChildVisible, kCountListId);
    countList_.SetItemHeight(kListItemHeight);
    countList_.SetDroppedWidth(kCountDroppedWidth);
    countList_.SetDrawer(
        [this](const ui::ListItemDraw& item) { DrawListItem(item, countList_, item.selected, kLabelPoints); });
    // Row i stands for i + kMinChordNotes notes; the list-changed handler and ShowFirstChord
    // convert between the two this way.
    for (int n = kMinChordNotes; n <= kMaxChordNotes; ++n) countList_.AddString(std::to_string(n) + " color");
    countList_.SetCurSel(0);
    UpdateLabel();
    // The button starts with the icon of chord 0 among the two-note chords.
    SetChordButton(2, 0);

    // Notes from a MIDI keyboard reach the window thread as messages.
    TnaWindowHandle* self = CoreHandle();
    midiIn_ = tna::OpenMidiIn(
        "Tintonia", [self](uint32_t message) { tna::PostMessage(self, WM_HARMONY_MIDI_IN, 0, LPARAM(message)); });
}

void CConsonaCord::UseScheme(SchemeModel& scheme)
{
    scheme_ = &scheme;
    // The circle is pointed at the same scheme, so the values it shows follow what this window
    // writes.
    circle_.UseScheme(scheme);
}

void CConsonaCord::SchemeChanged(int count)
{
    // The owner hears first, so that what it keeps beside the scheme is
    // current when the scheme's listeners are told.
    if (schemeChanged_)
        schemeChanged_(count);
    // With count 0 the colour count is left alone, but the change is still made, so listeners hear
    // about new colours with an unchanged count.
    scheme_->Change([count](SchemeState& s) {
        if (count > 0)
            s.colorCount = count;
    });
}

void CConsonaCord::StoreScheme(const ChordDef& state)
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors)
        return;
    auto scheme = chordrules::ChordColours(*colors, state, state.baseHue, state.lightness, state.saturation);
    // The exact root replaces the computed root colour only when note 0 has hue offset 0 and the
    // circle still sits at the hue, lightness and saturation recorded with it. After a reset the
    // recorded hue is -1, which no hue from 0 to 359 equals.
    if (scheme.count > 0 && state.hue[0] == 0 && state.baseHue == exactRoot_.hue &&
        state.lightness == exactRoot_.lightness && state.saturation == exactRoot_.saturation)
        scheme.colors[0] = exactRoot_.colour;
    // Told with the SchemeChanged() that follows every store.
    SchemeState& s = scheme_->Draft();
    for (int i = 0; i < scheme.count; ++i) {
        const std::size_t k = std::size_t(i);
        // Chord and scheme colours get the same colour, and octave and reference colours get the
        // octave colour; entries from scheme.count upward keep their old values.
        s.chordColors[k] = s.schemeColors[k] = scheme.colors[k];
        s.chordOctaveColors[k] = s.referenceColors[k] = scheme.octaveColors[k];
    }
    PublishSaturationFactors(scheme);
}

void CConsonaCord::PublishSaturationFactors(const chordrules::ChordScheme& scheme)
{
    // Without a sink or a contrast engine nothing is published.
    if (!saturationFactor_ || !Shell().consona)
        return;
    for (int i = 0; i < scheme.count; ++i) {
        double percent = 0;
        // Each note's position is turned into a percent, which is handed to the sink with the
        // note's index.
        Shell().consona->ToSaturation(scheme.notePositions[std::size_t(i)], &percent);
        saturationFactor_(i, percent);
    }
}

void CConsonaCord::PublishSaturationFactors()
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors)
        return;
    // The colours are recomputed from the circle's current state only to publish the factors;
    // nothing is written into the scheme.
    const ChordDef state = circle_.GetState();
    PublishSaturationFactors(
        chordrules::ChordColours(*colors, state, state.baseHue, state.lightness, state.saturation));
}

void CConsonaCord::SelectChord(int n, int index)
{
    if (!Shell().setup)
        return;
    // The count is clamped, and the chords for it are reloaded into chords_, which the handlers
    // later index with chordIndex_.
    Shell().setup->GetChords(std::clamp(n, kMinChordNotes, kMaxChordNotes), chords_);
    if (chords_.empty())
        return;
    // An index outside the loaded chords falls back to the first chord.
    if (index < 0 || index >= int(chords_.size()))
        index = 0;
    const ChordDef& c = chords_[std::size_t(index)];
    // Only the chord's name, counts, octaves and hue offsets are copied; the circle's base hue,
    // lightness and saturation stay, so a new chord keeps the current root colour.
    ChordDef state = circle_.GetState();
    std::copy(std::begin(c.name), std::end(c.name), std::begin(state.name));
    state.noteCount = c.noteCount;
    state.groupCount = c.groupCount;
    std::copy(std::begin(c.octave), std::end(c.octave), std::begin(state.octave));
    std::copy(std::begin(c.hue), std::end(c.hue), std::begin(state.hue));
    StoreScheme(state);
    circle_.SetState(state);
}

void CConsonaCord::RecomputeFromCircle()
{
    // The circle keeps its own lightness: reading it back from the rounded
    // first colour would let every event drift it.
    StoreScheme(circle_.GetState());
    circle_.Invalidate();
}

void CConsonaCord::FromPiano(const int* values, int count, const std::string& name)
{
    ConsonaSystem* consona = Shell().consona.get();
    ColorSystem* colors = Shell().colors.get();
    if (!consona || !colors || count < 1)
        return;
    ChordDef chord = chordrules::ChordFromPiano(values, count, name.c_str());
    // The circle takes the lightness and saturation of the root's own colour.
    const uint32_t root = consona->ToConsonaColor(chord.baseHue / 30.0, 50);
    const HLSINFO hls = colors->RgbToHHls(root, 255);
    chord.lightness = hls.lightness;
    chord.saturation = hls.saturation;
    // groupCount is cleared, whatever ChordFromPiano set it to.
    chord.groupCount = 0;
    StoreScheme(chord);
    circle_.SetState(chord);
}

void CConsonaCord::KeepExactRoot(uint32_t colour)
{
    const ChordDef& state = circle_.GetState();
    // The colour is recorded together with the circle state it belongs to; StoreScheme uses it
    // only while that state stays unchanged.
    exactRoot_ = {colour, state.baseHue, state.lightness, state.saturation};
}

void CConsonaCord::RefreshFields()
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors || !Shell().setup)
        return;
    const colorfields::ColorFieldRules rules(*colors, Shell().setup->monitor);
    // The first chord colour is shown with the circle's base hue; editGroup_ tells Show which
    // group was typed into last, and kNoEditGroup means none was.
    fields_.Show(rules.TextsOf(scheme_->Get().chordColors[0], circle_.GetState().baseHue), editGroup_);
}

void CConsonaCord::TypedValue(int group)
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors || !Shell().setup)
        return;
    const colorfields::ColorFieldRules rules(*colors, Shell().setup->monitor);
    // The texts of the edited group are turned into a colour and a hue.
    const colorfields::Typed typed = rules.ColourOf(group, fields_.CurrentTexts());
    editGroup_ = group;
    const HLSINFO hls = colors->RgbToHHls(typed.colour, 255);
    ChordDef state = circle_.GetState();
    // The base hue comes from the typed value itself, while lightness and saturation come from the
    // colour's HLS conversion.
    state.baseHue = typed.hue;
    state.lightness = hls.lightness;
    state.saturation = hls.saturation;
    circle_.SetState(state);
    // This comes after SetState, so the recorded state equals the circle's. RecomputeFromCircle
    // then finds a match, and the root gets the typed colour exactly rather than its rounded HLS
    // value.
    KeepExactRoot(typed.colour);
    RecomputeFromCircle();
    RefreshFields();
    UpdateLabel();
    // A typed value never changes the note count.
    SchemeChanged(0);
}

void CConsonaCord::UpdateLabel()
{
    const int hue = chordrules::RoundHue(circle_.GetState().baseHue);
    // The label is the root's label, a hyphen and the chord name.
    label_ = chordrules::RootLabel(hue) + "-" + chordName_;
    rootStatic_.SetText(chordrules::RootCaption(hue), "Arial", kLabelPoints);
    nameStatic_.SetText(chordName_, "Arial", kLabelPoints);
}

void CConsonaCord::SetChordButton(int n, int index)
{
    // A user chord, or a shell without chord icons, gets the plain button faces with no icon.
    const SkinImage* icon = (index != kUserChord && Shell().chordIcons) ? Shell().chordIcons->Icon(n, index) : nullptr;
    const char* faces[2] = {"CHORDLIST_ON", "CHORDLIST_OFF"};
    SkinImage* targets[2] = {&chordButtonOn_, &chordButtonOff_};
    for (int i = 0; i < 2; ++i) {
        const SkinImage& face = ControlImage(faces[i]);
        // If a face image is missing, its target image is left as it was.
        if (!face.IsValid())
            continue;
        targets[i]->Create(face.Width(), face.Height());
        ui::DeviceContext dc = targets[i]->Dc();
        face.Draw(dc, 0, 0);
        // The icon is drawn one pixel in from the corner, with the skin key colour left
        // transparent.
        if (icon)
            icon->DrawTransparent(dc, ui::Palette::kSkinKey, 1, 1);
    }
    chordButton_.SetImages(&chordButtonOn_, &chordButtonOff_, nullptr);
    chordButton_.Redraw();
}

void CConsonaCord::ShowFirstChord(int noteCount)
{
    // A count outside the supported range leaves everything unchanged.
    if (noteCount < kMinChordNotes || noteCount > kMaxChordNotes)
        return;
    countList_.SetCurSel(noteCount - kMinChordNotes);
    chordIndex_ = 0;
    SelectChord(noteCount, 0);
    // chordName_ keeps its old value if no chords were found for this count.
    if (!chords_.empty())
        chordName_ = chords_.front().name;
    RefreshFields();
    SetChordButton(noteCount, 0);
    UpdateLabel();
    SchemeChanged(noteCount);
}

void CConsonaCord::Reset()
{
    // Closing the popups first re-enables the owner and saves their settings; the lines below then
    // reset those settings to their defaults.
    CloseChordList();
    ClosePiano();
    circle_.SetState(ResetState());
    circle_.SetSpaceMode(0);
    hlsRadio_.SetState(1, true);
    chordIndex_ = 0;
    pianoMute_ = false;
    // Every field shows the new first colour, whichever was typed into last.
    editGroup_ = kNoEditGroup;
    exactRoot_ = {};
    listArpeggio_ = pianoArpeggio_ = true;
    countList_.SetCurSel(0);
    SelectChord(2, 0);
    // The fallback name is used when the setup gives no two-note chords.
    chordName_ = chords_.empty() ? std::string("Major2nd") : std::string(chords_.front().name);
    RefreshFields();
    SetChordButton(2, 0);
    UpdateLabel();
}

uint32_t CConsonaCord::ChordWord() const
{
    // The word holds the note count in byte 0, the chord index in byte 1 and the space mode in
    // byte 2. Three notes, chord 5 and HSV give 0x010503, and kUserChord (100) fits into byte 1.
    return uint32_t(NoteCount()) | (uint32_t(chordIndex_ & 0xFF) << 8) | (uint32_t(circle_.SpaceMode()) << 16);
}

std::array<int32_t, 7> CConsonaCord::Hues() const
{
    std::array<int32_t, 7> hues{};
    // All seven hue offsets are copied into a zeroed array.
    std::copy(std::begin(circle_.GetState().hue), std::end(circle_.GetState().hue), hues.begin());
    return hues;
}

void CConsonaCord::ApplyDocument(uint32_t word, const int32_t* hues, const std::string& name)
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors)
        return;
    // This unpacks the ChordWord layout: the count is clamped to the supported range, and any
    // non-zero mode byte means HSV (1).
    const int n = std::clamp(int(word & 0xFF), kMinChordNotes, kMaxChordNotes);
    int index = int((word >> 8) & 0xFF);
    const int mode = (word >> 16) & 0xFF ? 1 : 0;
    ChordDef state = circle_.GetState();
    // Base hue, lightness and saturation come from the scheme's first chord colour, not from the
    // word; a hue of 360 wraps to 0.
    const HLSINFO hls = colors->RgbToHHls(scheme_->Get().chordColors[0], 255);
    state.baseHue = hls.hue >= 360 ? hls.hue - 360 : hls.hue;
    state.lightness = hls.lightness;
    state.saturation = hls.saturation;
    state.noteCount = uint8_t(n);
    // Each offset is clamped to 0..359 and then its low bit is cleared: 37 becomes 36, -5 becomes
    // 0, and 400 becomes 358.
    for (int i = 0; i < 7; ++i) state.hue[i] = std::clamp(hues[i], 0, 359) & ~1;
    // A user chord keeps index 100 without the chord list being consulted.
    if (index != kUserChord) {
        Shell().setup->GetChords(n, chords_);
        // A damaged file's index falls back to the first chord.
        if (index >= int(chords_.size()))
            index = 0;
    }
    chordIndex_ = index;
    SetChordButton(n, index);
    // No StoreScheme follows, so the scheme keeps the project's colours as they were loaded.
    circle_.SetState(state);
    // The project's colours are exact: the root keeps its own.
    KeepExactRoot(scheme_->Get().chordColors[0]);
    circle_.SetSpaceMode(mode);
    SpaceRadio(mode).SetState(1, true);
    chordName_ = name.empty() ? std::string("UserChord") : name;
    UpdateLabel();
    countList_.SetCurSel(n - kMinChordNotes);
    editGroup_ = kNoEditGroup;
    RefreshFields();
}

// The popups are owned by the parent when there is one, and otherwise by this window; that owner
// is disabled while a popup is open.
ui::Window* CConsonaCord::PopupOwner() { return Parent() ? Parent() : this; }

ui::Point CConsonaCord::ScreenOrigin() const { return ClientToScreen({0, 0}); }

void CConsonaCord::OpenChordList()
{
    // Only one popup can be open at a time, and the chord list also needs the setup data.
    if (chordList_ || piano_ || !Shell().setup)
        return;
    std::vector<ChordDef> chords;
    Shell().setup->GetChords(NoteCount(), chords);
    auto list = std::make_unique<CCordList>();
    const ui::Point o = ScreenOrigin();
    // If Open fails, the list is dropped and the owner stays enabled.
    if (!list->Open({o.x + kListOffset.x, o.y + kListOffset.y}, this, PopupOwner(), std::move(chords),
            circle_.GetState(), listArpeggio_, midiDevice_))
        return;
    chordList_ = std::move(list);
    PopupOwner()->EnableWindow(false);
}

void CConsonaCord::CloseChordList()
{
    if (!chordList_)
        return;
    PopupOwner()->EnableWindow(true);
    // The arpeggio setting is read back before the list is destroyed, so the next list opens with
    // it.
    listArpeggio_ = chordList_->Arpeggio();
    chordList_.reset();
}

void CConsonaCord::OpenPiano()
{
    if (chordList_ || piano_)
        return;
    auto piano = std::make_unique<CPianoCord>();
    const ui::Point o = ScreenOrigin();
    if (!piano->Open(
            {o.x + kPianoOffset.x, o.y + kPianoOffset.y}, this, PopupOwner(), pianoArpeggio_, pianoMute_, midiDevice_))
        return;
    piano_ = std::move(piano);
    PopupOwner()->EnableWindow(false);
}

void CConsonaCord::ClosePiano()
{
    if (!piano_)
        return;
    PopupOwner()->EnableWindow(true);
    // The piano's arpeggio and mute settings are kept in the same way for the next piano.
    pianoArpeggio_ = piano_->Arpeggio();
    pianoMute_ = piano_->Mute();
    piano_.reset();
}

void CConsonaCord::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    DrawSkinBackground(dc, "Back_Mode_Consona", client.Width(), client.Height());
    fields_.PaintLabels(dc, ui::Palette::kTextMuted);
}

ui::LRESULT CConsonaCord::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case CSN_CHECK_CHANGED:
        // The HSV radio selects space mode 1 and the HLS radio mode 0.
        if (wParam == hlsRadio_.AsWParam() || wParam == hsvRadio_.AsWParam())
            circle_.SetSpaceMode(wParam == hsvRadio_.AsWParam() ? 1 : 0);
        return 0;
    case ui::CSN_LIST_CHANGED:
        // lParam is the selected row, and it is range-checked against the rows added in OnCreate.
        if (wParam == countList_.AsWParam() && lParam >= 0 && lParam <= kMaxChordNotes - kMinChordNotes) {
            const int n = int(lParam) + kMinChordNotes;
            chordIndex_ = 0;
            SelectChord(n, 0);
            if (!chords_.empty())
                chordName_ = chords_.front().name;
            RefreshFields();
            SetChordButton(n, 0);
            UpdateLabel();
            SchemeChanged(n);
        }
        return 0;
    case CSN_SPACE_CHANGED:
        RecomputeFromCircle();
        // A circle change is not a typed value, so all field groups show the new first colour.
        editGroup_ = kNoEditGroup;
        RefreshFields();
        UpdateLabel();
        SchemeChanged(0);
        return 0;
    case CSN_EDIT_CHANGED:
        // GroupOf returns a negative value for edit controls that are not among the fields.
        if (const int group = fields_.GroupOf(wParam); group >= 0)
            TypedValue(group);
        return 0;
    case CSN_BUTTON_CLICKED:
        if (wParam == chordButton_.AsWParam())
            OpenChordList();
        else if (wParam == keyboardButton_.AsWParam())
            OpenPiano();
        return 0;
    case CSN_CHORD_PICKED:
        if (chordList_ && wParam == chordList_->AsWParam()) {
            const int n = NoteCount();
            SelectChord(n, int(lParam));
            // This repeats SelectChord's fallback, so an out-of-range pick becomes chord 0 here as
            // well.
            chordIndex_ = (lParam >= 0 && lParam < int(chords_.size())) ? int(lParam) : 0;
            editGroup_ = kNoEditGroup;
            RefreshFields();
            SetChordButton(n, chordIndex_);
            if (!chords_.empty())
                chordName_ = chords_[std::size_t(chordIndex_)].name;
            UpdateLabel();
            SchemeChanged(n);
            // The list is still inside its own handler: close it afterwards.
            Post(WM_HARMONY_CLOSE_LIST, 0, 0);
        }
        return 0;
    case CSN_CHECK_ALT:
        if (piano_ && wParam == piano_->AsWParam()) {
            const PianoModel& model = piano_->Model();
            const int k = model.KeyCount();
            // The close is only posted, so piano_ and the model read here stay alive until this
            // handler returns.
            Post(WM_HARMONY_CLOSE_PIANO, 0, 0);
            if (k == 0) {
                // With no keys pressed the user is warned and the chord stays as it was.
                ui::MessageBox(PopupOwner(), "A coloration selected by keyboard does not exist.", "Warning", ui::MB_OK);
                return 0;
            }
            const bool recognised = model.ChordIndex() != PianoModel::kNoChord;
            chordName_ = recognised ? model.ChordName() : std::string("UserChord");
            chordIndex_ = kUserChord;
            // lParam points at the k key values the piano sent.
            FromPiano(reinterpret_cast<const int*>(lParam), k, chordName_);
            // The button shows the recognised chord's icon, or the plain faces for a user chord.
            SetChordButton(k, recognised ? model.ChordIndex() : kUserChord);
            UpdateLabel();
            // The count list follows the number of keys, which is taken to lie in the list's
            // range.
            countList_.SetCurSel(k - kMinChordNotes);
            editGroup_ = kNoEditGroup;
            RefreshFields();
            SchemeChanged(k);
        }
        return 0;
    case WM_HARMONY_CLOSE_LIST: CloseChordList(); return 0;
    case WM_HARMONY_CLOSE_PIANO: ClosePiano(); return 0;
    case WM_HARMONY_MIDI_IN:
        if (piano_) {
            const uint32_t m = uint32_t(lParam);
            // This reads a MIDI short message: a status nibble of 0x90 is note-on, and a velocity
            // of 0 counts as off. For example 0x403C90 is note 60 pressed with velocity 64.
            const bool on = (m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) != 0;
            piano_->MidiNote(int((m >> 8) & 0x7F), on);
        }
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}
