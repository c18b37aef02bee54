#pragma once
// CPianoCord: the piano popup of the harmony chord window. Two octaves of keys
// (C5 to B6), a root and a chord list, arpeggio and mute boxes, a chord play
// button and OK. Pressed keys are numbered in order and coloured; the window
// recognises them as a chord of "Chord.csd" and sounds each note. OK (two or
// more keys) sends CSN_CHECK_ALT with a pointer to the keys' values (30 x
// note, plus 1 for the upper octave) to the harmony window; Escape or the
// close box posts WM_HARMONY_CLOSE_PIANO to it. Without a MIDI output or
// without "Chord.csd" the window is not created.
#include <array>
#include <memory>

#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsPianoCtrl.h"
#include "MidiNotePlayer.h"
#include "PianoModel.h"
#include "ui/ListControl.h"
#include "ui/Window.h"

class CPianoCord : public ui::Window {
public:
    static constexpr int kWidth = 328, kHeight = 260;
    static constexpr int kRootListId = 300, kChordListId = 200;

    ~CPianoCord() override;
    bool Open(ui::Point at, ui::Window* harmonyWindow, ui::Window* owner, bool arpeggio, bool mute, int midiDevice);

    const PianoModel& Model() const { return *model_; }
    bool Arpeggio() const { return arpeggio_; }
    bool Mute() const { return mute_; }
    CsPianoCtrl& Key(int note, int octave) { return keys_[std::size_t(note)][std::size_t(octave)]; }
    CsButtonCtrl& OkButton() { return ok_; }
    CsButtonCtrl& PlayButton() { return play_; }
    ui::ListControl& RootList() { return rootList_; }
    ui::ListControl& ChordList() { return chordList_; }
    // A note from a MIDI keyboard: a note-on acts as a click on its key.
    void MidiNote(int key, bool on);

protected:
    void OnPaint(ui::DeviceContext& dc) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;
    bool OnKeyDown(int vk, ui::Modifiers mods) override;
    bool OnClose() override;

private:
    void KeyChanged(int note, int octave, bool down);
    void ShowModel();
    void FillChordList(const std::vector<std::string>& names);
    uint32_t KeyColour(int k) const;
    std::array<NoteWord, 12> Words() const;

    std::unique_ptr<PianoModel> model_;
    bool arpeggio_ = true;
    bool mute_ = false;
    MidiNotePlayer player_;
    std::array<std::array<CsPianoCtrl, 2>, 12> keys_;
    CsCheckCtrl arpeggioBox_, muteBox_;
    CsButtonCtrl play_, ok_;
    ui::ListControl rootList_, chordList_;
    std::array<int, PianoModel::kMaxKeys> okValues_{};
};
