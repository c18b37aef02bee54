#pragma once
// CCordList: the chord list popup of the harmony chord window. One button per
// chord of the current note count (its icon, name and colours at the circle's
// state), an arpeggio box and OK. Choosing a chord sounds it; a double click,
// OK or Enter sends CSN_CHORD_PICKED (lParam the chord index) to the harmony window;
// Escape or the close box posts WM_HARMONY_CLOSE_LIST to it. The list owns
// its note player: without a MIDI output it shows the MIDI message and is not
// created.
#include <memory>
#include <vector>

#include "ChordDef.h"
#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "MidiNotePlayer.h"
#include "SkinImage.h"
#include "ui/Window.h"

class CCordList : public ui::Window {
public:
    static constexpr int kWidth = 333, kInitialHeight = 50;

    ~CCordList() override;
    // `at` is the top-left corner in screen pixels; `owner` the window that
    // stays disabled below the list.
    bool Open(ui::Point at, ui::Window* harmonyWindow, ui::Window* owner, std::vector<ChordDef> chords,
        const ChordDef& circleState, bool arpeggio, int midiDevice);
    int CurrentIndex() const { return current_; }
    bool Arpeggio() const { return arpeggio_; }
    int ButtonCount() const { return int(buttons_.size()); }
    CsCheckCtrl& Button(int k) { return *buttons_[std::size_t(k)]; }
    CsCheckCtrl& ArpeggioBox() { return arpeggioBox_; }
    CsButtonCtrl& OkButton() { return ok_; }

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;
    bool OnClose() override;

private:
    void MakeButtonImages(int k, const ChordDef& chord);
    void Sound(int k);

    std::vector<ChordDef> chords_;
    ChordDef circle_;
    bool arpeggio_ = true;
    int current_ = 0;
    MidiNotePlayer player_;
    CsCheckCtrl arpeggioBox_;
    CsButtonCtrl ok_;
    std::vector<std::unique_ptr<CsCheckCtrl>> buttons_;
    std::vector<SkinImage> onImages_, offImages_;
};
