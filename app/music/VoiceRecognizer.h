#pragma once
// VoiceRecognizer: turns the strongest peaks of a frame into coloured voices.
//
// Peaks are grouped by stereo position (pan rounded to a multiple of 5 dB); the
// centre group keeps its 5 strongest, every side group its 2 strongest; inside a
// group the even overtones (2, 4, 6 ... times the strongest entry's frequency,
// within 0.02) are dropped; of what remains the 45 strongest are the voices,
// strongest first. Mode 0 passes every peak through. Colours come from the
// ConsonaSystem it is given (not owned); amplitudes are capped at 100.
#include <cstdint>

#include "MusicVoice.h"

class ConsonaSystem;

class VoiceRecognizer {
public:
    static constexpr int kMaxVoices = 100;
    static constexpr int kCentreLimit = 5;
    static constexpr int kSideLimit = 2;
    static constexpr int kStrongVoices = 45;
    static constexpr int kNoPanKey = -9999;

    explicit VoiceRecognizer(ConsonaSystem& consona) : consona_(consona) { }

    void SetMode(int mode) { mode_ = mode; }
    // Hz per bin: the sample rate over the transform size.
    void SetBinWidth(double hz) { binWidth_ = hz; }

    // Recognises up to kMaxVoices inputs (strongest first) into out, which needs
    // room for kMaxVoices; returns the number of voices.
    int Recognize(const VoiceInput* inputs, int count, MusicVoice* out);

    // The pan group of a pan in decibels: the nearest multiple of 5 (ties toward
    // the smaller), kNoPanKey beyond 250 dB or for NaN.
    static int PanKey(float pan);

private:
    ConsonaSystem& consona_;
    int mode_ = 1;
    double binWidth_ = 44100.0 / 2048;
};
