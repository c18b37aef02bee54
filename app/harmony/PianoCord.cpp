/*
 * Builds and runs the two-octave piano popup. Open loads the chord set into a PianoModel and lays
 * out the child controls. After that, each input (a key click, a MIDI note, or a root or chord
 * list choice) changes the model first and then calls ShowModel. ShowModel pushes the model's key
 * numbers and recognised chord back into the key controls and lists, then repaints. Sound goes
 * through player_ as mute_ and arpeggio_ allow. OK hands the keys' values to the parent through a
 * pointer into okValues_.
 */
#include "PianoCord.h"

#include "ChordRules.h"
#include "ColorSystem.h"
#include "ConsonaSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "DrawListItem.h"
#include "HarmonyMessages.h"
#include "HarmonySkin.h"
#include "ProgramPlaces.h"
#include "ShellObjects.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"
#include "ui/Region.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
// Key geometry in client pixels. The upper octave is the lower one shifted right by kOctaveWidth.
constexpr int kKeyTop = 53, kOctaveWidth = 154;
constexpr int kWhiteWidth = 22, kWhiteHeight = 119, kBlackWidth = 15, kBlackHeight = 70;
// Left edge of each key in the lower octave and its shape: 1..3 white, 0 black.
constexpr struct {
    int left;
    int shape;
} kKeys[12] = {
    {9, 1}, {22, 0}, {31, 2}, {44, 0}, {53, 3}, {75, 1}, {89, 0}, {97, 2}, {111, 0}, {119, 2}, {133, 0}, {141, 3}};
constexpr ui::Rect kArpeggioBox{192, 1, 277, 16}, kMuteBox{277, 1, 317, 16};
constexpr ui::Rect kPlay{234, 21, 262, 48}, kOk{266, 21, 317, 48};
constexpr ui::Rect kRootList{105, 27, 158, 137}, kChordList{163, 27, 228, 137};
constexpr ui::Rect kBoxesArea{8, 182, 272, 218};
constexpr ui::Rect kUpperMix{281, 182, 317, 200}, kLowerMix{281, 200, 317, 218};
constexpr int kListItemHeight = 14, kRootDroppedWidth = 50, kChordDroppedWidth = 70, kLabelPoints = 9;
constexpr int kInitialChordItem = 38, kArpeggioStepMs = 120;
// "No root" comes first, so that the list opens at its top (at C) when no
// root is chosen, and at the chosen root otherwise.
constexpr const char* kRootNames[13] = {"------", "C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
// The list item of a model root item (0..11, or kNoRoot) and back.
int RootListItem(int root) { return root == PianoModel::kNoRoot ? 0 : root + 1; }
// The inverse of RootListItem: the "------" item (0) gives -1, which the list handler rejects.
int RootOfListItem(int item) { return item - 1; }
// Always the last chord list item. ShowModel and the list handler find it as GetCount() - 1 or by
// its text.
constexpr const char* kNoChordItem = "---------";
constexpr const char* kTooFewKeysText = "Press at least two keys for a scheme: a scheme has two to seven colours.";

// The clickable area of a white key inside its 22 x 119 box, cut so that it does not take clicks
// on the black keys beside it. Every shape keeps the full width below y 70 (the black key height).
// Shape 1 keeps the left 14 pixels above that, shape 2 the middle 7..14, and shape 3 the right
// part from 7.
ui::Region WhiteShape(int shape)
{
    using ui::Rect;
    using ui::Region;
    switch (shape) {
    case 1: return Region(Rect{0, 0, 14, 119}) | Region(Rect{14, 70, 22, 119});
    case 2: return Region(Rect{7, 0, 14, 119}) | Region(Rect{0, 70, 7, 119}) | Region(Rect{14, 70, 22, 119});
    default: return Region(Rect{7, 0, 22, 119}) | Region(Rect{0, 70, 7, 119});
    }
}

}  // namespace

CPianoCord::~CPianoCord() { Destroy(); }

bool CPianoCord::Open(
    ui::Point at, ui::Window* harmonyWindow, ui::Window* owner, bool arpeggio, bool mute, int midiDevice)
{
    // MIDI output comes first: without it the window reports the error and is never created.
    if (!player_.Open(midiDevice)) {
        ui::MessageBox(owner, kNoMidiText, "Error", ui::MB_OK | ui::MB_ICONSTOP);
        return false;
    }
    ChordSet chords;
    // A missing or unreadable chord file also stops Open before any window exists, so model_ is
    // set whenever the window exists.
    if (!ReadChordFile(Program().SetupFolder() + "Chord.csd", chords, 3))
        return false;
    model_ = std::make_unique<PianoModel>(std::move(chords));
    arpeggio_ = arpeggio;
    mute_ = mute;
    // Child controls below need this window as their parent, so it is created before them.
    if (!Create({at.x, at.y, at.x + kWidth, at.y + kHeight}, harmonyWindow,
            ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, "CPianoCord"))
        return false;
    SetOwner(owner);
    SetWindowText("Piano");

    arpeggioBox_.Create(kArpeggioBox, this, kChildVisible, CsCheckCtrl::kToggle);
    arpeggioBox_.SetImages(&ControlImage("CHECK_ON"), &ControlImage("CHECK_OFF"), &ControlImage("CHECK_DIS"));
    arpeggioBox_.SetState(arpeggio_ ? 1 : 0, false);
    muteBox_.Create(kMuteBox, this, kChildVisible, CsCheckCtrl::kToggle);
    muteBox_.SetImages(&ControlImage("CHECK_ON"), &ControlImage("CHECK_OFF"), &ControlImage("CHECK_DIS"));
    muteBox_.SetState(mute_ ? 1 : 0, false);
    play_.Create(kPlay, this, kChildVisible);
    play_.SetImages(&ControlImage("CHORD_PLAY_ON"), &ControlImage("CHORD_PLAY_OFF"), nullptr);
    ok_.Create(kOk, this, kChildVisible);
    ok_.SetImages(&ControlImage("OK_ON"), &ControlImage("OK_OFF"), nullptr);

    rootList_.Create(ui::ListControl::Kind::DropDown, kRootList, this, kChildVisible, kRootListId);
    rootList_.SetItemHeight(kListItemHeight);
    rootList_.SetDroppedWidth(kRootDroppedWidth);
    rootList_.SetDrawer(
        [this](const ui::ListItemDraw& item) { DrawListItem(item, rootList_, item.selected, kLabelPoints); });
    for (const char* name : kRootNames) rootList_.AddString(name);
    // Item 0, "------": no root chosen yet.
    rootList_.SetCurSel(RootListItem(PianoModel::kNoRoot));
    chordList_.Create(ui::ListControl::Kind::DropDown, kChordList, this, kChildVisible, kChordListId);
    chordList_.SetItemHeight(kListItemHeight);
    chordList_.SetDroppedWidth(kChordDroppedWidth);
    chordList_.SetDrawer(
        [this](const ui::ListItemDraw& item) { DrawListItem(item, chordList_, item.selected, kLabelPoints); });
    FillChordList(model_->AllChordNames());
    // Clamped so that a short chord set selects the last item (the dash item) instead of an item
    // past the end.
    chordList_.SetCurSel(std::min(kInitialChordItem, chordList_.GetCount() - 1));

    for (int o = 0; o < 2; ++o) {
        for (int n = 0; n < 12; ++n) {
            CsPianoCtrl& key = keys_[std::size_t(n)][std::size_t(o)];
            // For example, D (n 2) in the upper octave starts at 31 + 154 = 185.
            const int left = kKeys[n].left + kOctaveWidth * o;
            const bool last = o == 1 && n == 11;
            const int group = 1 | (last ? 2 : 0);
            if (kKeys[n].shape == 0) {
                key.Create({left, kKeyTop, left + kBlackWidth, kKeyTop + kBlackHeight}, this, kChildVisible, group);
                key.SetImages(&PianoKeyImage("BLACK_KEYBORAD1_ON"), &PianoKeyImage("BLACK_KEYBORAD1_OFF"));
            } else {
                // White keys get a region as well as a rectangle, so their overlap with black keys
                // is not theirs.
                const ui::Region shape = WhiteShape(kKeys[n].shape);
                key.Create(
                    {left, kKeyTop, left + kWhiteWidth, kKeyTop + kWhiteHeight}, this, kChildVisible, group, &shape);
                const std::string base = "WHITE_KEYBORAD" + std::to_string(kKeys[n].shape);
                key.SetImages(&PianoKeyImage(base + "_ON"), &PianoKeyImage(base + "_OFF"));
            }
        }
    }
    // Black keys lie over the white ones.
    for (int o = 0; o < 2; ++o)
        for (int n : {1, 3, 6, 8, 10}) keys_[std::size_t(n)][std::size_t(o)].Show(true);
    Show(true);
    Activate();
    return true;
}

// The dash item is appended after the names, so it stays last whatever the root.
void CPianoCord::FillChordList(const std::vector<std::string>& names)
{
    chordList_.ResetContent();
    for (const std::string& name : names) chordList_.AddString(name);
    chordList_.AddString(kNoChordItem);
}

// Key k's colour in the order of pressing. Keys in octave 5 (the lower row) use the consona colour
// at 50, and the upper row uses the octave colour. It is 0 (black) when either colour system is
// absent.
uint32_t CPianoCord::KeyColour(int k) const
{
    ConsonaSystem* consona = Shell().consona.get();
    ColorSystem* colors = Shell().colors.get();
    if (!consona || !colors)
        return 0;
    const int note = model_->KeyNote(k);
    return model_->KeyOctave(k) == 5 ? consona->ToConsonaColor(note, 50) : colors->OctaveToColor(double(note), 1);
}

// Only the first KeyCount() words are real. The rest hold note 0 in octave 5, and the player is
// told the count and reads no further.
std::array<NoteWord, 12> CPianoCord::Words() const
{
    std::array<NoteWord, 12> words;
    words.fill(MakeNoteWord(0, 5));
    for (int k = 0; k < model_->KeyCount(); ++k)
        words[std::size_t(k)] = MakeNoteWord(model_->KeyNote(k), model_->KeyOctave(k));
    return words;
}

// Key controls are set only when their state differs from the model, so a clicked key that the
// model rejected pops back up.
void CPianoCord::ShowModel()
{
    for (int o = 0; o < 2; ++o) {
        for (int n = 0; n < 12; ++n) {
            CsPianoCtrl& key = keys_[std::size_t(n)][std::size_t(o)];
            const int number = model_->KeyNumber(n, o);
            if (bool(number) != key.IsDown())
                key.SetState(number ? 1 : 0, false);
            key.SetLabel(number ? std::to_string(number) : std::string(), kLabelPoints);
        }
    }
    // A recognised chord selects its root and name. If the name is not in the current list, the
    // dash item is selected.
    if (model_->ChordIndex() != PianoModel::kNoChord) {
        rootList_.SetCurSel(RootListItem(model_->RootItem()));
        const int item = chordList_.FindStringExact(model_->ChordName());
        chordList_.SetCurSel(item >= 0 ? item : chordList_.GetCount() - 1);
    } else if (model_->KeyCount() < 3 || model_->RootItem() == PianoModel::kNoRoot) {
        rootList_.SetCurSel(RootListItem(PianoModel::kNoRoot));
        chordList_.SetCurSel(chordList_.GetCount() - 1);
    }
    Invalidate();
}

void CPianoCord::KeyChanged(int note, int octave, bool down)
{
    if (down) {
        // A false Press means the model cleared the keyboard (an eighth key, or the first key
        // after Play). ShowModel then lifts every key and no note sounds.
        if (!model_->Press(note, octave)) {
            ShowModel();
            return;
        }
        ShowModel();
        // Key octave 0 sounds in MIDI octave 5 and octave 1 in octave 6, matching the model's
        // KeyOctave.
        if (!mute_)
            player_.PlayNote(MakeNoteWord(note, octave ? 6 : 5));
    } else {
        model_->Release(note, octave);
        ShowModel();
    }
}

void CPianoCord::MidiNote(int key, bool on)
{
    // Only note-ons from 60 to 83 (two octaves) reach the keys. Note-offs are ignored, so a key
    // stays down until its note comes again.
    if (!on || key < 60 || key >= 84)
        return;
    // For example, key 73 gives note 1 in the upper octave.
    const int note = key % 12, octave = key >= 72 ? 1 : 0;
    // Each note-on toggles the key, as a click would.
    const bool down = !Key(note, octave).IsDown();
    Key(note, octave).SetState(down ? 1 : 0, false);
    KeyChanged(note, octave, down);
}

void CPianoCord::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
    if (const SkinImage* back = HarmonyPicture("Back_KeyBoard"))
        back->Draw(dc, 0, 0);
    const int n = model_ ? model_->KeyCount() : 0;
    ColorSystem* colors = Shell().colors.get();
    // With no keys or no colour system, the boxes and both mixes are painted black.
    if (n == 0 || !colors) {
        dc.FillSolidRect(kBoxesArea, 0);
        dc.FillSolidRect(kUpperMix, 0);
        dc.FillSolidRect(kLowerMix, 0);
        return;
    }
    uint32_t colours[PianoModel::kMaxKeys];
    uint32_t reference[PianoModel::kMaxKeys];
    for (int k = 0; k < n; ++k) {
        colours[k] = KeyColour(k);
        const auto b = chordrules::PianoNoteBox(n, k);
        dc.FillSolidRect({b.left, b.top, b.right, b.bottom}, colours[k]);
        // The reference colour keeps only the key colour's hue, with the other HLS parts fixed.
        // The lower mix therefore shows the hues alone and the upper mix the real colours.
        reference[k] = colors->HHlsToRgb(colors->RgbToHHue(colours[k]), 127.5f, 255, 255);
    }
    dc.FillSolidRect(kUpperMix, colors->CalculMix(colours, n));
    dc.FillSolidRect(kLowerMix, colors->CalculMix(reference, n));
}

ui::LRESULT CPianoCord::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    // The key is found by its control among all 24, and lParam says down or up.
    case CSN_PIANO_KEY:
        for (int o = 0; o < 2; ++o)
            for (int n = 0; n < 12; ++n)
                if (keys_[std::size_t(n)][std::size_t(o)].AsWParam() == wParam) {
                    KeyChanged(n, o, lParam != 0);
                    return 0;
                }
        return 0;
    case CSN_CHECK_CHANGED:
        if (wParam == arpeggioBox_.AsWParam())
            arpeggio_ = lParam != 0;
        else if (wParam == muteBox_.AsWParam())
            mute_ = lParam != 0;
        return 0;
    case CSN_BUTTON_CLICKED:
        if (wParam == play_.AsWParam()) {
            // Marked even when muted, so the next key press starts a new chord.
            model_->MarkRestart();
            if (!mute_) {
                const auto words = Words();
                if (arpeggio_)
                    player_.PlayArpeggio(words.data(), model_->KeyCount(), kArpeggioStepMs);
                else
                    player_.PlayChord(words.data(), model_->KeyCount());
            }
        } else if (wParam == ok_.AsWParam() && !model_->CanAccept()) {
            // OK stays offered, so that it can say what it still needs.
            ui::MessageBox(this, kTooFewKeysText, "Warning", ui::MB_OK | ui::MB_ICONEXCLAMATION);
        } else if (wParam == ok_.AsWParam()) {
            // The values live in a member, so the pointer sent to the parent stays valid after
            // this handler returns, until OK is pressed again or the window goes.
            okValues_ = model_->OkValues();
            NotifyParent(CSN_CHECK_ALT, reinterpret_cast<ui::LPARAM>(okValues_.data()));
        }
        return 0;
    case ui::CSN_LIST_CHANGED:
        if (wParam == rootList_.AsWParam()) {
            // Item 0 ("------") maps to -1 and changes nothing.
            if (const int root = RootOfListItem(int(lParam)); root >= 0 && root < 12) {
                FillChordList(model_->ChooseRoot(root));
                chordList_.SetCurSel(0);
                // The first fitting chord is built at once. If nothing fits, the list holds only
                // the dash item and no chord is chosen.
                model_->ChooseChord(chordList_.GetText(0) == kNoChordItem ? "" : chordList_.GetText(0));
                ShowModel();
            }
        } else if (wParam == chordList_.AsWParam()) {
            // A chord that does not fit at the current root leaves the keys as they were, and
            // ShowModel still refreshes the lists.
            const std::string name = chordList_.GetText(int(lParam));
            if (name != kNoChordItem && model_->ChooseChord(name))
                rootList_.SetCurSel(RootListItem(model_->RootItem()));
            else if (name == kNoChordItem)
                model_->ChooseChord("");
            ShowModel();
        }
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}

bool CPianoCord::OnKeyDown(int vk, ui::Modifiers)
{
    if (vk != ui::VK_ESCAPE)
        return false;
    // Escape and the close box both hand closing to the harmony window through the same posted
    // message.
    PostParent(WM_HARMONY_CLOSE_PIANO, 0);
    return true;
}

bool CPianoCord::OnClose()
{
    PostParent(WM_HARMONY_CLOSE_PIANO, 0);
    return false;
}
