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
constexpr ui::Rect kRootStatic{53, 221, 90, 234}, kNameStatic{92, 221, 168, 234};
constexpr ui::Rect kCountList{53, 238, 116, 488};
constexpr int kRadioTextLeft = 13, kRadioPoints = 8;
constexpr int kListItemHeight = 14, kCountDroppedWidth = 60, kLabelPoints = 9;
constexpr ui::Point kListOffset{6, -5}, kPianoOffset{10, 30};

// The fourteen fields: rectangle, characters, maximum, group, initial text.
constexpr struct {
    ui::Rect rect;
    int limit;
    int max;
    int group;
    const char* initial;
} kFields[CConsonaCord::kFieldCount] = {
    {{224, 54, 252, 68}, 3, 359, 0, "0"},
    {{224, 75, 252, 89}, 3, 100, 0, "100"},
    {{224, 96, 252, 110}, 3, 100, 0, "100"},
    {{301, 54, 329, 68}, 3, 100, 1, "53"},
    {{301, 75, 329, 89}, 4, 100, 1, "80"},
    {{301, 96, 329, 110}, 4, 100, 1, "67"},
    {{224, 121, 252, 135}, 3, 255, 2, "255"},
    {{224, 142, 252, 156}, 3, 255, 2, "0"},
    {{224, 163, 252, 177}, 3, 255, 2, "0"},
    {{301, 121, 329, 135}, 3, 100, 3, "0"},
    {{301, 142, 329, 156}, 3, 100, 3, "100"},
    {{301, 163, 329, 177}, 3, 100, 3, "100"},
    {{301, 184, 329, 198}, 3, 100, 3, "0"},
    {{224, 188, 276, 202}, 6, 0, 4, "FF0000"},
};
constexpr int kNoEditGroup = 5;
// The fields are wider than the skin's wells so that "359", "-100" and six
// hexadecimal digits show whole in the toolkit's font.
constexpr const char* kFieldNames[CConsonaCord::kFieldCount] = {
    "H", "S", "V", "L", "a", "b", "R", "G", "B", "C", "M", "Y", "K", "#"};
constexpr int kFieldNameWidth = 14;

ChordDef ResetState()
{
    ChordDef state;
    state.lightness = 127.5f;
    state.saturation = 255;
    return state;
}

}  // namespace

CConsonaCord::CConsonaCord() { circle_.SetState(ResetState()); }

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
        SkinImage* images[2] = {&radioImages_[i][0], &radioImages_[i][1]};
        const char* faces[2] = {"RADIO_ON", "RADIO_OFF"};
        for (int j = 0; j < 2; ++j) {
            const SkinImage& face = ControlImage(faces[j]);
            if (!face.IsValid())
                continue;
            const ui::Rect& at = i ? kHsvRadio : kHlsRadio;
            images[j]->Create(at.Width(), at.Height());
            ui::DeviceContext dc = images[j]->Dc();
            DrawSkinBackground(dc, "Back_Mode_Consona", at.Width(), at.Height(), at.left, at.top);
            face.DrawTransparent(dc, ui::Palette::kSkinKey, 0, 0);
            dc.SetFont("Arial", kRadioPoints);
            dc.SetBkMode(ui::BkMode::Transparent);
            dc.SetTextColor(ui::Palette::kText);
            dc.DrawText(radioNames[i], {kRadioTextLeft, 0, at.Width(), at.Height()},
                ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
        }
        radios[i]->SetImages(images[0], images[1], nullptr);
    }
    hlsRadio_.SetState(1, true);
    circle_.Create(kCircle, this, kChildVisible, "CColorSpace");
    for (int f = 0; f < kFieldCount; ++f) {
        const bool hex = f == Hex;
        const int kind = (hex ? CsEditCtrl::kHex | CsEditCtrl::kTabEnd : CsEditCtrl::kNumeric) | CsEditCtrl::kTabMember;
        fields_[f].Create(kFields[f].rect, this, kChildVisible, kind, kFields[f].limit);
        if (!hex)
            fields_[f].SetMax(kFields[f].max);
        fields_[f].SetText(kFields[f].initial);
    }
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
    for (int n = kMinChordNotes; n <= kMaxChordNotes; ++n) countList_.AddString(std::to_string(n) + " color");
    countList_.SetCurSel(0);
    UpdateLabel();
    SetChordButton(2, 0);

    // Notes from a MIDI keyboard reach the window thread as messages.
    TnaWindowHandle* self = CoreHandle();
    midiIn_ = tna::OpenMidiIn(
        "Tintonia", [self](uint32_t message) { tna::PostMessage(self, WM_HARMONY_MIDI_IN, 0, LPARAM(message)); });
}

void CConsonaCord::SchemeChanged(int count)
{
    if (count > 0)
        Scheme().colorCount = count;
    if (schemeChanged_)
        schemeChanged_(count);
}

void CConsonaCord::StoreScheme(const ChordDef& state)
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors)
        return;
    const auto scheme = chordrules::ChordColours(*colors, state, state.baseHue, state.lightness, state.saturation);
    SchemeState& s = Scheme();
    for (int i = 0; i < scheme.count; ++i) {
        const std::size_t k = std::size_t(i);
        s.chordColors[k] = s.schemeColors[k] = scheme.colors[k];
        s.chordOctaveColors[k] = s.referenceColors[k] = scheme.octaveColors[k];
    }
    PublishSaturationFactors(scheme);
}

void CConsonaCord::PublishSaturationFactors(const chordrules::ChordScheme& scheme)
{
    if (!saturationFactor_ || !Shell().consona)
        return;
    for (int i = 0; i < scheme.count; ++i) {
        double percent = 0;
        Shell().consona->ToSaturation(scheme.notePositions[std::size_t(i)], &percent);
        saturationFactor_(i, percent);
    }
}

void CConsonaCord::PublishSaturationFactors()
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors)
        return;
    const ChordDef state = circle_.GetState();
    PublishSaturationFactors(
        chordrules::ChordColours(*colors, state, state.baseHue, state.lightness, state.saturation));
}

void CConsonaCord::SelectChord(int n, int index)
{
    if (!Shell().setup)
        return;
    Shell().setup->GetChords(std::clamp(n, kMinChordNotes, kMaxChordNotes), chords_);
    if (chords_.empty())
        return;
    if (index < 0 || index >= int(chords_.size()))
        index = 0;
    const ChordDef& c = chords_[std::size_t(index)];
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
    chord.groupCount = 0;
    StoreScheme(chord);
    circle_.SetState(chord);
}

void CConsonaCord::RefreshFields()
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors || !Shell().setup)
        return;
    const auto f = chordrules::FieldsOf(
        *colors, Shell().setup->monitor, Scheme().chordColors[0], circle_.GetState().baseHue, overrideColor_);
    const int values[kFieldCount - 1] = {f.h, f.s, f.v, f.l, f.a, f.b, f.red, f.green, f.blue, f.c, f.m, f.y, f.k};
    for (int i = 0; i < kFieldCount; ++i) {
        if (kFields[i].group == editGroup_)
            continue;
        fields_[i].SetText(i == Hex ? f.hex : std::to_string(values[i]));
    }
}

void CConsonaCord::TypedValue(int group)
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors || !Shell().setup)
        return;
    auto number = [&](Field f) { return CsEditCtrl::LeadingInteger(fields_[f].GetText()); };
    overrideColor_ = 0;
    uint32_t colour = 0;
    switch (group) {
    case 0: colour = colors->HHsvToRgb(float(number(H)), float(number(S)), float(number(V)), 100); break;
    case 1: colour = chordrules::ColourOfLab(Shell().setup->monitor, number(L), number(A), number(B)); break;
    case 2:
        colour = uint32_t(number(R) & 0xFF) | (uint32_t(number(G) & 0xFF) << 8) | (uint32_t(number(Bl) & 0xFF) << 16);
        overrideColor_ = colour;
        break;
    case 3:
        colour = colors->CmykToRgb(number(C) * 0.01f, number(M) * 0.01f, number(Y) * 0.01f, number(K) * 0.01f);
        break;
    default:
        colour = chordrules::ColourOfHex(fields_[Hex].GetText());
        overrideColor_ = colour;
        break;
    }
    editGroup_ = group;
    const HLSINFO hls = colors->RgbToHHls(colour, 255);
    ChordDef state = circle_.GetState();
    state.baseHue = hls.hue >= 360 ? hls.hue - 360 : hls.hue;
    state.lightness = hls.lightness;
    state.saturation = hls.saturation;
    circle_.SetState(state);
    RecomputeFromCircle();
    RefreshFields();
    UpdateLabel();
    SchemeChanged(0);
}

void CConsonaCord::UpdateLabel()
{
    const std::string root = chordrules::RootLabel(chordrules::RoundHue(circle_.GetState().baseHue));
    label_ = root + "-" + chordName_;
    rootStatic_.SetText(root, "Arial", kLabelPoints);
    nameStatic_.SetText(chordName_, "Arial", kLabelPoints);
}

void CConsonaCord::SetChordButton(int n, int index)
{
    const SkinImage* icon = (index != kUserChord && Shell().chordIcons) ? Shell().chordIcons->Icon(n, index) : nullptr;
    const char* faces[2] = {"CHORDLIST_ON", "CHORDLIST_OFF"};
    SkinImage* targets[2] = {&chordButtonOn_, &chordButtonOff_};
    for (int i = 0; i < 2; ++i) {
        const SkinImage& face = ControlImage(faces[i]);
        if (!face.IsValid())
            continue;
        targets[i]->Create(face.Width(), face.Height());
        ui::DeviceContext dc = targets[i]->Dc();
        face.Draw(dc, 0, 0);
        if (icon)
            icon->DrawTransparent(dc, ui::Palette::kSkinKey, 1, 1);
    }
    chordButton_.SetImages(&chordButtonOn_, &chordButtonOff_, nullptr);
    chordButton_.Redraw();
}

void CConsonaCord::ShowFirstChord(int noteCount)
{
    if (noteCount < kMinChordNotes || noteCount > kMaxChordNotes)
        return;
    countList_.SetCurSel(noteCount - kMinChordNotes);
    chordIndex_ = 0;
    SelectChord(noteCount, 0);
    if (!chords_.empty())
        chordName_ = chords_.front().name;
    RefreshFields();
    SetChordButton(noteCount, 0);
    UpdateLabel();
    SchemeChanged(noteCount);
}

void CConsonaCord::Reset()
{
    CloseChordList();
    ClosePiano();
    circle_.SetState(ResetState());
    circle_.SetSpaceMode(0);
    hlsRadio_.SetState(1, true);
    chordIndex_ = 0;
    pianoMute_ = false;
    editGroup_ = 0;
    overrideColor_ = 0;
    listArpeggio_ = pianoArpeggio_ = true;
    countList_.SetCurSel(0);
    SelectChord(2, 0);
    chordName_ = chords_.empty() ? std::string("Major2nd") : std::string(chords_.front().name);
    RefreshFields();
    SetChordButton(2, 0);
    UpdateLabel();
}

uint32_t CConsonaCord::ChordWord() const
{
    return uint32_t(NoteCount()) | (uint32_t(chordIndex_ & 0xFF) << 8) | (uint32_t(circle_.SpaceMode()) << 16);
}

std::array<int32_t, 7> CConsonaCord::Hues() const
{
    std::array<int32_t, 7> hues{};
    std::copy(std::begin(circle_.GetState().hue), std::end(circle_.GetState().hue), hues.begin());
    return hues;
}

void CConsonaCord::ApplyDocument(uint32_t word, const int32_t* hues, const std::string& name)
{
    ColorSystem* colors = Shell().colors.get();
    if (!colors)
        return;
    const int n = std::clamp(int(word & 0xFF), kMinChordNotes, kMaxChordNotes);
    int index = int((word >> 8) & 0xFF);
    const int mode = (word >> 16) & 0xFF ? 1 : 0;
    ChordDef state = circle_.GetState();
    const HLSINFO hls = colors->RgbToHHls(Scheme().chordColors[0], 255);
    state.baseHue = hls.hue >= 360 ? hls.hue - 360 : hls.hue;
    state.lightness = hls.lightness;
    state.saturation = hls.saturation;
    state.noteCount = uint8_t(n);
    for (int i = 0; i < 7; ++i) state.hue[i] = std::clamp(hues[i], 0, 359) & ~1;
    if (index != kUserChord) {
        Shell().setup->GetChords(n, chords_);
        // A damaged file's index falls back to the first chord.
        if (index >= int(chords_.size()))
            index = 0;
    }
    chordIndex_ = index;
    SetChordButton(n, index);
    circle_.SetState(state);
    circle_.SetSpaceMode(mode);
    SpaceRadio(mode).SetState(1, true);
    chordName_ = name.empty() ? std::string("UserChord") : name;
    UpdateLabel();
    countList_.SetCurSel(n - kMinChordNotes);
    editGroup_ = kNoEditGroup;
    RefreshFields();
}

ui::Window* CConsonaCord::PopupOwner() { return Parent() ? Parent() : this; }

ui::Point CConsonaCord::ScreenOrigin() const { return ClientToScreen({0, 0}); }

void CConsonaCord::OpenChordList()
{
    if (chordList_ || piano_ || !Shell().setup)
        return;
    std::vector<ChordDef> chords;
    Shell().setup->GetChords(NoteCount(), chords);
    auto list = std::make_unique<CCordList>();
    const ui::Point o = ScreenOrigin();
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
    pianoArpeggio_ = piano_->Arpeggio();
    pianoMute_ = piano_->Mute();
    piano_.reset();
}

void CConsonaCord::OnPaint(ui::DeviceContext& dc)
{
    const ui::Rect client = ClientRect();
    DrawSkinBackground(dc, "Back_Mode_Consona", client.Width(), client.Height());
    dc.SetFont("Arial", kLabelPoints);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Palette::kTextMuted);
    for (int f = 0; f < kFieldCount; ++f) {
        const ui::Rect& r = kFields[f].rect;
        dc.DrawText(kFieldNames[f], {r.left - kFieldNameWidth - 2, r.top, r.left - 3, r.bottom},
            ui::DT_RIGHT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    }
}

ui::LRESULT CConsonaCord::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case CSN_CHECK_CHANGED:
        if (wParam == hlsRadio_.AsWParam() || wParam == hsvRadio_.AsWParam())
            circle_.SetSpaceMode(wParam == hsvRadio_.AsWParam() ? 1 : 0);
        return 0;
    case ui::CSN_LIST_CHANGED:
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
        overrideColor_ = 0;
        editGroup_ = kNoEditGroup;
        RefreshFields();
        UpdateLabel();
        SchemeChanged(0);
        return 0;
    case CSN_EDIT_CHANGED:
        for (int f = 0; f < kFieldCount; ++f)
            if (fields_[f].AsWParam() == wParam) {
                TypedValue(kFields[f].group);
                break;
            }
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
            Post(WM_HARMONY_CLOSE_PIANO, 0, 0);
            if (k == 0) {
                ui::MessageBox(PopupOwner(), "A coloration selected by keyboard does not exist.", "warning", ui::MB_OK);
                return 0;
            }
            const bool recognised = model.ChordIndex() != PianoModel::kNoChord;
            chordName_ = recognised ? model.ChordName() : std::string("UserChord");
            chordIndex_ = kUserChord;
            FromPiano(reinterpret_cast<const int*>(lParam), k, chordName_);
            SetChordButton(k, recognised ? model.ChordIndex() : kUserChord);
            UpdateLabel();
            countList_.SetCurSel(k - kMinChordNotes);
            overrideColor_ = 0;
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
            const bool on = (m & 0xF0) == 0x90 && ((m >> 16) & 0x7F) != 0;
            piano_->MidiNote(int((m >> 8) & 0x7F), on);
        }
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}
