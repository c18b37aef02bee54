#pragma once
// CMidiDeviceDlg: the "MIDI Device" dialog. Lists the MIDI output devices by
// name (the built-in synthesiser first), the current one selected; choosing
// one makes it the program's device (Program().midiOutDevice: -1 for the
// built-in synthesiser, else its index) and reopens the note player on it;
// the play button plays C to B of octave 5. A device that cannot be opened is
// reported with the MIDI message; without any output the dialog closes.
// OK keeps the device chosen; Cancel, Escape and the close box put back the
// device the dialog opened with.
#include "ButtonFaces.h"
#include "CsButtonCtrl.h"
#include "MidiNotePlayer.h"
#include "ui/ListControl.h"
#include "ui/Window.h"

class CMidiDeviceDlg : public ui::Window {
public:
    static constexpr int kWidth = 320, kHeight = 118;
    static constexpr int kListId = 1000;

    ~CMidiDeviceDlg() override;
    // Creates the dialog beside `owner`; false (after the message) when no
    // output opens.
    bool Open(ui::Window* owner);
    // Open, then run until OK (ui::IDOK) or Cancel (ui::IDCANCEL).
    int Run(ui::Window* owner);
    ui::ListControl& Ports() { return ports_; }
    CsButtonCtrl& PlayButton() { return play_; }
    CsButtonCtrl& OkButton() { return ok_; }
    CsButtonCtrl& CancelButton() { return cancel_; }

    // List item of a device number and back.
    static int ItemOfDevice(int device) { return device < 0 ? 0 : device; }
    static int DeviceOfItem(int item) { return item <= 0 ? -1 : item; }

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;
    bool OnClose() override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    bool Reopen();
    void Finish(bool ok);

    MidiNotePlayer player_;
    ui::ListControl ports_;
    CsButtonCtrl play_, ok_, cancel_;
    ButtonFaces cancelFaces_;
    ui::Window* owner_ = nullptr;
    int openedWith_ = -1;  // the device when the dialog opened
};
