/*
 * Lets the user pick the MIDI output device. Open records the device in use in openedWith_. Each
 * list selection then writes Program().midiOutDevice at once and reopens player_ through Reopen.
 * Finish either keeps the choice or restores openedWith_, then ends the modal loop or hides the
 * dialog. Run combines Open with RunModal.
 */
#include "MidiDeviceDlg.h"

#include "ControlImages.h"
#include "ControlMessages.h"
#include "DrawListItem.h"
#include "HarmonyMessages.h"
#include "ProgramPlaces.h"
#include "ui/Dialogs.h"
#include "ui/Palette.h"

namespace {

constexpr uint32_t kChildVisible = ui::WS_CHILD | ui::WS_VISIBLE;
constexpr ui::Rect kPortsLabel{10, 8, 118, 22}, kPorts{120, 8, 310, 102};
constexpr ui::Rect kTestLabel{10, 78, 70, 96}, kPlay{72, 72, 100, 99}, kOk{10, 36, 61, 63}, kCancel{64, 36, 115, 63};
constexpr int kItemHeight = 14, kItemPoints = 9, kTestStepMs = 120;

}  // namespace

CMidiDeviceDlg::~CMidiDeviceDlg() { Destroy(); }

// Opens player_ on whatever Program().midiOutDevice holds now; on failure it shows the MIDI
// message and returns false.
bool CMidiDeviceDlg::Reopen()
{
    if (player_.Open(Program().midiOutDevice))
        return true;
    ui::MessageBox(owner_, kNoMidiText, "Error", ui::MB_OK | ui::MB_ICONSTOP);
    return false;
}

bool CMidiDeviceDlg::Open(ui::Window* owner)
{
    owner_ = owner;
    // Recorded before anything can change the device, so a cancel can restore it.
    openedWith_ = Program().midiOutDevice;
    if (!Reopen())
        return false;
    // The dialog sits 40,60 inside the owner's client area, converted to screen pixels, or at
    // 100,100 on the screen when there is no owner.
    const ui::Point at = owner ? owner->ClientToScreen({40, 60}) : ui::Point{100, 100};
    if (!Create({at.x, at.y, at.x + kWidth, at.y + kHeight}, nullptr, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU,
            "CMidiDeviceDlg"))
        return false;
    SetWindowText("MIDI Device");
    SetOwner(owner);
    ports_.Create(ui::ListControl::Kind::ListBox, kPorts, this, kChildVisible, kListId);
    ports_.SetItemHeight(kItemHeight);
    ports_.SetDrawer([this](const ui::ListItemDraw& item) { DrawListItem(item, ports_, item.selected, kItemPoints); });
    for (const std::string& name : tna::MidiOutDeviceNames()) ports_.AddString(name);
    // The device is mapped to its list item, so the built-in synthesiser (-1) selects item 0.
    ports_.SetCurSel(std::min(ItemOfDevice(Program().midiOutDevice), ports_.GetCount() - 1));
    play_.Create(kPlay, this, kChildVisible);
    play_.SetImages(&ControlImage("PLAY_ON"), &ControlImage("PLAY_OFF"), nullptr);
    ok_.Create(kOk, this, kChildVisible);
    ok_.SetImages(&ControlImage("OK_ON"), &ControlImage("OK_OFF"), nullptr);
    cancelFaces_.Make(kCancel.Width(), kCancel.Height(), "Cancel", 10, true);
    cancel_.Create(kCancel, this, kChildVisible);
    cancel_.SetImages(&cancelFaces_.pressed, &cancelFaces_.normal, &cancelFaces_.disabled);
    ports_.SetFocus();
    return true;
}

void CMidiDeviceDlg::Finish(bool ok)
{
    // Cancelling restores the device and reopens the player only when the device changed; OK
    // leaves the new choice in Program().
    if (!ok && Program().midiOutDevice != openedWith_) {
        Program().midiOutDevice = openedWith_;
        player_.Open(openedWith_);
    }
    // Works both under Run's modal loop and when the dialog was only opened modelessly.
    if (IsModal())
        EndModal(ok ? ui::IDOK : ui::IDCANCEL);
    else
        Show(false);
}

bool CMidiDeviceDlg::OnKeyDown(int vk, ui::Modifiers)
{
    if (vk != ui::VK_RETURN && vk != ui::VK_ESCAPE)
        return false;
    Finish(vk == ui::VK_RETURN);
    return true;
}

bool CMidiDeviceDlg::OnClose()
{
    Finish(false);
    return true;
}

int CMidiDeviceDlg::Run(ui::Window* owner)
{
    // 0 when Open fails, before any modal loop runs.
    if (!Open(owner))
        return 0;
    return RunModal();
}

void CMidiDeviceDlg::OnPaint(ui::DeviceContext& dc)
{
    dc.FillSolidRect(ClientRect(), ui::Palette::kPanel);
    dc.SetFont("Arial", 10);
    dc.SetBkMode(ui::BkMode::Transparent);
    dc.SetTextColor(ui::Palette::kText);
    dc.DrawText("MIDI Output Ports:", kPortsLabel, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
    dc.DrawText("Test Midi", kTestLabel, ui::DT_LEFT | ui::DT_VCENTER | ui::DT_SINGLELINE);
}

ui::LRESULT CMidiDeviceDlg::OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam)
{
    switch (message) {
    case ui::CSN_LIST_CHANGED:
        if (wParam == ports_.AsWParam()) {
            // The choice takes effect immediately. If the new device fails to open, the message
            // shows but the device stays set until OK or Cancel.
            Program().midiOutDevice = DeviceOfItem(int(lParam));
            Reopen();
        }
        return 0;
    case CSN_BUTTON_CLICKED:
        if (wParam == play_.AsWParam()) {
            // Test scale C D E F G A B of octave 5, which is MIDI keys 60 through 71. Only the
            // first 7 entries play, 120 ms apart, and the last one is released at 840 ms.
            NoteWord scale[12];
            const int notes[7] = {0, 2, 4, 5, 7, 9, 11};
            for (int i = 0; i < 12; ++i) scale[i] = MakeNoteWord(i < 7 ? notes[i] : 0, 5);
            player_.PlayArpeggio(scale, 7, kTestStepMs);
        } else if (wParam == ok_.AsWParam())
            Finish(true);
        else if (wParam == cancel_.AsWParam())
            Finish(false);
        return 0;
    default: return ui::Window::OnMessage(message, wParam, lParam);
    }
}
