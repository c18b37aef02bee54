/*
 * Shows the chord list popup. Open starts the note player first, then the window, the arpeggio
 * box, OK and one radio-style image button per chord. Each button draws pictures that
 * MakeButtonImages built from the chord and circle_. A check change from a chord button sets
 * current_ and sounds the chord through player_, as an arpeggio or all at once depending on
 * arpeggio_. A double click, OK or Enter sends current_ to the harmony window. Escape and the
 * close box post a close request instead of destroying the popup.
 */
#include "CordList.h"

#include "ChordIcons.h"
#include "ChordRules.h"
#include "ColorSystem.h"
#include "ControlImages.h"
#include "ControlMessages.h"
#include "HarmonyMessages.h"
#include "HarmonySkin.h"
#include "ShellObjects.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"

namespace {

constexpr ui::Rect kArpeggioBox{249, 1, 334, 16};
constexpr ui::Rect kOk{270, 19, 321, 46};
constexpr ui::Colour kListGrey = ui::Rgb(224, 224, 224);
// The 22-pixel icon stands left of the name, above the colour boxes.
constexpr int kIconX = 3, kIconY = 2, kNameX = 28, kNameY = 6, kNamePoints = 9;
// Pause between arpeggio notes: a four-note chord starts its notes at 0, 120, 240 and 360 ms and
// releases the last one at 480 ms.
constexpr int kArpeggioStepMs = 120;
constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;

}  // namespace

CCordList::~CCordList() { Destroy(); }

bool CCordList::Open(ui::Point at, ui::Window* harmonyWindow, ui::Window* owner, std::vector<ChordDef> chords,
    const ChordDef& circleState, bool arpeggio, int midiDevice)
{
    // The player opens before any window exists, so without a MIDI output Open returns false after
    // the message and no popup is made.
    if (!player_.Open(midiDevice)) {
        ui::MessageBox(owner, kNoMidiText, "Error", ui::MB_OK | ui::MB_ICONSTOP);
        return false;
    }
    chords_ = std::move(chords);
    circle_ = circleState;
    arpeggio_ = arpeggio;
    // Only the first chord's groupCount sets the height, and an empty list counts as one group.
    const int groupCount = chords_.empty() ? 1 : chords_.front().groupCount;
    const int height = kInitialHeight + chordrules::ChordListGrowth(groupCount);
    if (!Create({at.x, at.y, at.x + kWidth, at.y + height}, harmonyWindow,
            ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, "CCordList"))
        return false;
    SetOwner(owner);
    SetWindowText("Chord list");
    arpeggioBox_.Create(kArpeggioBox, this, kChildVisible, CsCheckCtrl::kToggle);
    arpeggioBox_.SetImages(&ControlImage("CHECK_ON"), &ControlImage("CHECK_OFF"), &ControlImage("CHECK_DIS"));
    arpeggioBox_.SetState(arpeggio_ ? 1 : 0, false);
    ok_.Create(kOk, this, kChildVisible);
    ok_.SetImages(&ControlImage("OK_ON"), &ControlImage("OK_OFF"), nullptr);
    const int count = int(chords_.size());
    // Both image vectors get their full size before any button exists and never grow afterwards,
    // because each button keeps pointers to its two elements and a reallocation would move them.
    onImages_.resize(std::size_t(count));
    offImages_.resize(std::size_t(count));
    for (int k = 0; k < count; ++k) {
        MakeButtonImages(k, chords_[std::size_t(k)]);
        auto button = std::make_unique<CsCheckCtrl>();
        const auto r = chordrules::ChordButtonRect(k);
        // All chord buttons are radio members of one group and only the last one carries
        // kGroupEnd: with three chords, k = 2 closes the group.
        const int kind =
            CsCheckCtrl::kRadio | CsCheckCtrl::kGroupMember | (k == count - 1 ? CsCheckCtrl::kGroupEnd : 0);
        button->Create({r.left, r.top, r.right, r.bottom}, this, kChildVisible, kind);
        button->SetImages(&onImages_[std::size_t(k)], &offImages_[std::size_t(k)], nullptr);
        buttons_.push_back(std::move(button));
    }
    // The first chord starts checked, which matches current_'s initial value of 0.
    if (!buttons_.empty())
        buttons_.front()->SetState(1, true);
    Show(true);
    Activate();
    return true;
}

void CCordList::MakeButtonImages(int k, const ChordDef& chord)
{
    ColorSystem* colors = Shell().colors.get();
    // Without the icon set or the colour system the button still gets its face and name: the icon
    // is skipped, and the default ChordScheme decides how many colour boxes are drawn.
    const SkinImage* icon = Shell().chordIcons ? Shell().chordIcons->Icon(chord.noteCount, k) : nullptr;
    const auto scheme = colors
        ? chordrules::ChordColours(*colors, chord, circle_.baseHue, circle_.lightness, circle_.saturation)
        : chordrules::ChordScheme{};
    const char* faces[2] = {"CHORD_ON", "CHORD_OFF"};
    SkinImage* targets[2] = {&onImages_[std::size_t(k)], &offImages_[std::size_t(k)]};
    for (int f = 0; f < 2; ++f) {
        SkinImage& image = *targets[f];
        const SkinImage& face = ControlImage(faces[f]);
        if (face.IsValid()) {
            image.Create(face.Width(), face.Height());
            ui::DeviceContext dc = image.Dc();
            face.Draw(dc, 0, 0);
        } else {
            // Fallback face when the skin lacks the chord face: a plain grey 110×49 picture, so
            // the name and boxes still have a surface.
            image.Create(110, 49);
            image.Fill(kListGrey);
        }
        // A context is taken again after both branches, so the drawing below covers the skin face
        // and the grey fallback alike.
        ui::DeviceContext dc = image.Dc();
        if (icon)
            icon->DrawTransparent(dc, ui::Palette::kSkinKey, kIconX, kIconY);
        dc.SetFont("MS Sans Serif", kNamePoints);
        dc.SetBkMode(ui::BkMode::Opaque);
        dc.SetBkColor(kListGrey);
        dc.SetTextColor(ui::Palette::kFieldText);
        dc.TextOut(kNameX, kNameY, chord.name);
        // One solid box per colour of the scheme, placed by ChordNoteBox from the box count and
        // the index.
        for (int i = 0; i < scheme.count; ++i) {
            const auto b = chordrules::ChordNoteBox(scheme.count, i);
            dc.FillSolidRect({b.left, b.top, b.right, b.bottom}, scheme.colors[std::size_t(i)]);
        }
    }
}

void CCordList::Sound(int k)
{
    // Indices outside the chord list are ignored, so a stale or negative index sounds nothing.
    if (k < 0 || k >= int(chords_.size()))
        return;
    const ChordDef& chord = chords_[std::size_t(k)];
    // The notes are derived from the chord and the circle's base hue rounded by RoundHue, so the
    // sound matches the colours drawn with the same circle state.
    const auto words = chordrules::ChordNotes(chord, chordrules::RoundHue(circle_.baseHue));
    if (arpeggio_)
        player_.PlayArpeggio(words.data(), chord.noteCount, kArpeggioStepMs);
    else
        player_.PlayChord(words.data(), chord.noteCount);
}

void CCordList::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), kListGrey);
    if (const SkinImage* back = HarmonyPicture("Back_Chord"))
        back->Draw(dc, 0, 0);
}

ui::LRESULT CCordList::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    // Maps a notifying control's wParam back to its button index by linear search, and returns -1
    // for any other sender such as OK or the arpeggio box.
    auto buttonOf = [&](ui::WPARAM sender) {
        for (std::size_t k = 0; k < buttons_.size(); ++k)
            if (buttons_[k]->AsWParam() == sender)
                return int(k);
        return -1;
    };
    switch (message) {
    case CSN_CHECK_CHANGED:
        if (wParam == arpeggioBox_.AsWParam()) {
            arpeggio_ = arpeggioBox_.GetState() != 0;
        } else if (const int k = buttonOf(wParam); k >= 0 && lParam) {
            current_ = k;
            Sound(k);
        }
        return 0;
    case CSN_CHECK_DBLCLK:
        // A double click updates current_ and sends the pick without sounding the chord again.
        if (const int k = buttonOf(wParam); k >= 0) {
            current_ = k;
            NotifyParent(CSN_CHORD_PICKED, k);
        }
        return 0;
    case CSN_BUTTON_CLICKED:
        if (wParam == ok_.AsWParam())
            NotifyParent(CSN_CHORD_PICKED, current_);
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}

bool CCordList::OnKeyDown(int vk, ui::Modifiers)
{
    // Enter is OK: the chosen chord is taken.
    if (vk == ui::VK_RETURN) {
        NotifyParent(CSN_CHORD_PICKED, current_);
        return true;
    }
    if (vk != ui::VK_ESCAPE)
        return false;
    PostParent(WM_HARMONY_CLOSE_LIST, 0);
    return true;
}

bool CCordList::OnClose()
{
    PostParent(WM_HARMONY_CLOSE_LIST, 0);
    return false;
}
