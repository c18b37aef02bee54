#pragma once
// The analyser's result: one coloured voice of an analysis frame.
#include <cstdint>

struct MusicVoice {
    int32_t bin = 0;      // spectral bin of a 2048-point transform
    float amplitude = 0;  // 0..100
    float pan = 0;        // decibels right minus left; 0 for mono and MIDI
    float frequency = 0;  // Hz
    uint8_t red = 0, green = 0, blue = 0;
};

// What the recogniser takes in: a peak with its stereo position.
struct VoiceInput {
    int32_t bin = 0;
    float amplitude = 0;
    float pan = 0;
};

// The visualisers' level 0..255 of an amplitude 0..100: full amplitude is full
// level (computed in double so that 100 gives 255, not 254).
inline int VoiceLevel(float amplitude)
{
    const double level = static_cast<double>(amplitude) * 255.0 / 100.0;
    if (!(level > 0))
        return 0;
    return level >= 255 ? 255 : static_cast<int>(level);
}
