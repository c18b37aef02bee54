#include "ChordRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ColorSystem.h"
#include "MonitorState.h"

namespace chordrules {

namespace {

constexpr const char* kNoteNames[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

// Chord button colour boxes, rows 2..7, all from y = 26 to 44.
constexpr int kChordBoxEdges[8][8] = {{}, {}, {5, 65, 105}, {5, 49, 77, 105}, {5, 39, 61, 83, 105},
    {5, 33, 51, 69, 87, 105}, {5, 30, 45, 60, 75, 90, 105}, {5, 27, 40, 53, 66, 79, 92, 105}};
// Piano colour boxes, rows 1..7, all from y = 182 to 218.
constexpr int kPianoBoxEdges[8][8] = {{}, {8, 272}, {8, 165, 272}, {8, 120, 196, 272}, {8, 98, 156, 214, 272},
    {8, 80, 128, 176, 224, 272}, {8, 67, 108, 149, 190, 231, 272}, {8, 56, 92, 128, 164, 200, 236, 272}};

}  // namespace

const char* NoteName(int note) { return kNoteNames[((note % 12) + 12) % 12]; }

int RoundHue(float hue)
{
    int a = int(hue + 0.5f);
    return ((a % 360) + 360) % 360;
}

int NearestNote(int hue)
{
    int n = hue / 30;
    if (hue - 30 * n > 14)
        ++n;
    return n % 12;
}

std::string RootLabel(int hue)
{
    int n = hue / 30;
    if (hue % 30 > 14)
        ++n;
    char text[32];
    std::snprintf(text, sizeof text, "%d\xCB\x9A%s", hue - 30 * n, kNoteNames[n % 12]);
    return text;
}

ChordScheme ChordColours(ColorSystem& colors, const ChordDef& chord, float baseHue, float lightness, float saturation)
{
    ChordScheme scheme;
    scheme.count = std::clamp(int(chord.noteCount), 0, 7);
    for (int i = 0; i < scheme.count; ++i) {
        float h = float(chord.hue[i]) + baseHue;
        int octave = chord.octave[i];
        if (h >= 360) {
            h -= 360;
            ++octave;
        }
        scheme.colors[std::size_t(i)] = colors.HHlsToRgb(h, float((octave % 5) * 10) + lightness, saturation, 255);
        scheme.notePositions[std::size_t(i)] = h / 30.0;
        scheme.octaveColors[std::size_t(i)] = colors.OctaveToColor(h / 30.0 + 0.00005, octave % 5);
    }
    return scheme;
}

std::array<NoteWord, 12> ChordNotes(const ChordDef& chord, int baseHue)
{
    std::array<NoteWord, 12> words;
    words.fill(MakeNoteWord(0, 5));
    for (int i = 0; i < chord.noteCount && i < 7; ++i) {
        const PlacedNote note = PlaceNote(chord, i, baseHue);
        words[std::size_t(i)] = MakeNoteWord(NearestNote(note.hue), note.octave);
    }
    return words;
}

int ChordListGrowth(int groupCount) { return 69 + 49 * ((std::max(groupCount, 1) - 1) / 3); }

Box ChordButtonRect(int k) { return {110 * (k % 3), 50 + 49 * (k / 3), 110 * (k % 3) + 110, 99 + 49 * (k / 3)}; }

Box ChordNoteBox(int n, int k)
{
    if (n < 2 || n > 7 || k < 0 || k >= n)
        return {0, 0, 0, 0};
    return {kChordBoxEdges[n][k], 26, kChordBoxEdges[n][k + 1], 44};
}

Box PianoNoteBox(int n, int k)
{
    if (n < 1 || n > 7 || k < 0 || k >= n)
        return {0, 0, 0, 0};
    return {kPianoBoxEdges[n][k], 182, kPianoBoxEdges[n][k + 1], 218};
}

ChordDef ChordFromPiano(const int* values, int count, const char* name)
{
    ChordDef chord;
    std::snprintf(chord.name, sizeof chord.name, "%s", name);
    chord.noteCount = uint8_t(std::clamp(count, 0, 7));
    const int base = values[0] & ~1;
    chord.baseHue = float(base);
    for (int i = 0; i < chord.noteCount; ++i) {
        const int hue = values[i] & ~1;
        const int octave = (values[i] & 1) ? 6 : 5;
        int offset = hue - base;
        int stored = octave;
        if (offset < 0) {
            // Placed at the base this note wraps into the next octave: store
            // it one lower so that it comes back in its own.
            offset += 360;
            stored -= 1;
        }
        chord.hue[i] = offset;
        chord.octave[i] = uint8_t(stored);
    }
    return chord;
}

std::array<double, 3> LabOf(const MonitorState& monitor, uint32_t colour)
{
    const int channels[3] = {int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF)};
    double linear[3];
    for (int i = 0; i < 3; ++i)
        linear[i] = std::pow(channels[i] / 255.0, monitor.gammas[i]) * monitor.whiteScale.Get(i, 0);
    double xyz[3];
    for (int row = 0; row < 3; ++row) {
        xyz[row] = 0;
        for (int i = 0; i < 3; ++i) xyz[row] += monitor.toXyz.Get(row, i) * linear[i];
    }
    const double fx = std::cbrt(xyz[0] / monitor.white[0]);
    const double y = xyz[1] / monitor.white[1];
    const double fy = std::cbrt(y);
    const double fz = std::cbrt(xyz[2] / monitor.white[2]);
    const double l = y > 0.008856 ? 116.0 * fy - 16.0 : 903.3 * y;
    return {l, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

uint32_t ColourOfLab(const MonitorState& monitor, double l, double a, double b)
{
    l = std::clamp(l, 0.0, 100.0);
    a = std::clamp(a, -100.0, 100.0);
    b = std::clamp(b, -100.0, 100.0);
    const double yn = monitor.white[1];
    const double y = l > 7.9996248 ? yn * std::pow((l + 16) / 116, 3) : yn * l / 903.3;
    const double fy = std::cbrt(y / yn);
    const double xyz[3] = {
        monitor.white[0] * std::pow(fy + a / 500, 3), y, monitor.white[2] * std::pow(fy - b / 200, 3)};
    uint32_t colour = 0;
    for (int c = 0; c < 3; ++c) {
        double v = 0;
        for (int i = 0; i < 3; ++i) v += monitor.fromXyz.Get(c, i) * xyz[i];
        // Outside the monitor's gamut a channel comes out negative or above
        // its white: clamp before the power so it never turns into NaN.
        const double w = monitor.whiteScale.Get(c, 0);
        const double ratio = w > 0 ? std::clamp(v / w, 0.0, 1.0) : 0.0;
        int channel = int(std::pow(ratio, 1.0 / monitor.gammas[c]) * 255);
        channel = std::min(channel, 255);
        colour |= uint32_t(channel) << (8 * c);
    }
    return colour;
}

uint32_t ColourOfHex(const std::string& text)
{
    std::string digits = text.size() > 6 ? text.substr(text.size() - 6) : text;
    digits.insert(0, 6 - digits.size(), '0');
    auto digit = [](char c) -> uint32_t {
        if (c >= '0' && c <= '9')
            return uint32_t(c - '0');
        if (c >= 'A' && c <= 'F')
            return uint32_t(c - 'A' + 10);
        if (c >= 'a' && c <= 'f')
            return uint32_t(c - 'a' + 10);
        return 0;
    };
    const uint32_t r = digit(digits[0]) * 16 + digit(digits[1]);
    const uint32_t g = digit(digits[2]) * 16 + digit(digits[3]);
    const uint32_t b = digit(digits[4]) * 16 + digit(digits[5]);
    return r | (g << 8) | (b << 16);
}

std::string HexOf(uint32_t colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    return text;
}

FieldValues FieldsOf(
    ColorSystem& colors, const MonitorState& monitor, uint32_t colour, float baseHue, uint32_t overrideColour)
{
    const uint32_t shown = overrideColour ? overrideColour : colour;
    FieldValues f;
    f.h = RoundHue(baseHue);
    const HSVINFO hsv = colors.RgbToHHsv(colour, 100);
    f.s = int(std::lround(hsv.saturation));
    f.v = int(std::lround(hsv.value));
    const auto lab = LabOf(monitor, colour);
    f.l = int(std::floor(lab[0] + 0.5));
    f.a = int(std::floor(lab[1] + 0.5));
    f.b = int(std::floor(lab[2] + 0.5));
    f.red = int(shown & 0xFF);
    f.green = int((shown >> 8) & 0xFF);
    f.blue = int((shown >> 16) & 0xFF);
    const CMYKINFO cmyk = colors.RgbToCmyk(colour);
    f.c = int(std::lround(cmyk.cyan));
    f.m = int(std::lround(cmyk.magenta));
    f.y = int(std::lround(cmyk.yellow));
    f.k = int(std::lround(cmyk.black));
    f.hex = HexOf(shown);
    return f;
}

}  // namespace chordrules
