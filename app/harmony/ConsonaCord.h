#pragma once
// CConsonaCord: the harmony chord window, the mode window of ModeChord. It
// shows the colour circle with the current chord's notes, the colour count
// list, the chord button (opening the chord list), the keyboard button
// (opening the piano), the chord's label and fourteen fields with the first
// colour in HSV, Lab, RGB, CMYK and hexadecimal that also take typed values.
// Whatever changes the chord or its place on the circle, the window writes the
// chord's colours into the shared scheme (chordColors, schemeColors,
// chordOctaveColors, referenceColors) and reports it through the
// scheme-changed callback with the new note count (0: count unchanged).
//
// While the chord list or the piano is open the main window (the owner given
// to the popups) is disabled. Chord indices from files are checked: one out of
// range falls back to the first chord.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ChordDef.h"
#include "ChordRules.h"
#include "ColorSpace.h"
#include "CsButtonCtrl.h"
#include "CsCheckCtrl.h"
#include "CsColorFields.h"
#include "CsStaticCtrl.h"
#include "MidiOut.h"
#include "SchemeState.h"
#include "SkinImage.h"
#include "ui/ListControl.h"
#include "ui/Window.h"

class CCordList;
class CPianoCord;

class CConsonaCord : public ui::Window {
public:
    static constexpr int kUserChord = 100;
    static constexpr int kCountListId = 100;
    enum Field { H, S, V, L, A, B, R, G, Bl, C, M, Y, K, Hex, OkL, OkC, OkH, kFieldCount };

    CConsonaCord();
    ~CConsonaCord() override;

    // The scheme this window writes its chord's colours into; until one is
    // given it keeps a scheme of its own.
    void UseScheme(SchemeModel& scheme);
    SchemeModel& SharedScheme() { return *scheme_; }
    // Told with the note count (0: unchanged) when the chord makes the scheme
    // anew, before the scheme's listeners.
    void SetSchemeChanged(std::function<void(int)> callback) { schemeChanged_ = std::move(callback); }
    // Told each note's reference saturation (percent) when the chord's colours
    // are made: the contrast engine's saturation factor of that colour.
    void SetSaturationFactorSink(std::function<void(int, double)> sink) { saturationFactor_ = std::move(sink); }
    // Tells the sink the factors of the chord now on show.
    void PublishSaturationFactors();
    void SetMidiDevice(int device) { midiDevice_ = device; }

    void ShowFirstChord(int noteCount);
    void Reset();
    int NoteCount() const { return circle_.GetState().noteCount; }
    int GetNoteCount() const { return NoteCount(); }
    const std::string& Label() const { return label_; }
    const std::string& GetLabel() const { return label_; }
    const std::string& ChordName() const { return chordName_; }
    int ChordIndex() const { return chordIndex_; }
    void SetQuantizeKind(int kind) { circle_.SetQuantizeKind(kind); }
    // The part of a project this window keeps: the chord word (note count,
    // chord index, circle mode), the hue offsets and the chord's name.
    uint32_t ChordWord() const;
    std::array<int32_t, 7> Hues() const;
    void ApplyDocument(uint32_t word, const int32_t* hues, const std::string& name);

    void OpenChordList();
    void OpenPiano();
    CCordList* ChordList() const { return chordList_.get(); }
    CPianoCord* Piano() const { return piano_.get(); }
    CColorSpace& Circle() { return circle_; }
    CsEditCtrl& FieldCtrl(Field f) { return fields_.Field(f); }
    CsButtonCtrl& ChordButton() { return chordButton_; }
    CsButtonCtrl& KeyboardButton() { return keyboardButton_; }
    ui::ListControl& CountList() { return countList_; }
    CsStaticCtrl& RootStatic() { return rootStatic_; }
    CsStaticCtrl& NameStatic() { return nameStatic_; }
    CsCheckCtrl& SpaceRadio(int mode) { return mode ? hsvRadio_ : hlsRadio_; }

protected:
    void OnCreate() override;
    void OnPaint(ui::DeviceContext& dc) override;
    ui::LRESULT OnMessage(uint32_t message, ui::WPARAM wParam, ui::LPARAM lParam) override;

private:
    void SelectChord(int n, int index);
    void StoreScheme(const ChordDef& state);
    void RecomputeFromCircle();
    void FromPiano(const int* values, int count, const std::string& name);
    void RefreshFields();
    void TypedValue(int group);
    void UpdateLabel();
    void SetChordButton(int n, int index);
    void CloseChordList();
    void ClosePiano();
    void SchemeChanged(int count);
    ui::Window* PopupOwner();
    ui::Point ScreenOrigin() const;

    SchemeModel ownScheme_;
    SchemeModel* scheme_ = &ownScheme_;
    CColorSpace circle_;
    CsCheckCtrl hlsRadio_, hsvRadio_;
    CsColorFields fields_;
    CsButtonCtrl chordButton_, keyboardButton_;
    CsStaticCtrl rootStatic_, nameStatic_;
    ui::ListControl countList_;
    SkinImage chordButtonOn_, chordButtonOff_;
    SkinImage radioImages_[2][2];

    std::vector<ChordDef> chords_;
    int chordIndex_ = 0;
    std::string chordName_ = "Major2nd";
    std::string label_;
    int editGroup_ = colorfields::kNoGroup;
    // The colour last typed (or read from a project) and the circle state it
    // was made at: while the circle stays there, the chord's root holds that
    // colour exactly instead of its rounded HLS values.
    struct ExactRoot {
        uint32_t colour = 0;
        float hue = -1, lightness = 0, saturation = 0;
    } exactRoot_;
    void KeepExactRoot(uint32_t colour);
    bool listArpeggio_ = true;
    bool pianoArpeggio_ = true;
    bool pianoMute_ = false;
    int midiDevice_ = tna::kMidiMapper;
    std::unique_ptr<CCordList> chordList_;
    std::unique_ptr<CPianoCord> piano_;
    std::unique_ptr<tna::MidiIn> midiIn_;
    std::function<void(int)> schemeChanged_;
    std::function<void(int, double)> saturationFactor_;

    void PublishSaturationFactors(const chordrules::ChordScheme& scheme);
};
