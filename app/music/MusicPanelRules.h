#pragma once
// The rules of the music panel that need no window: the analysis clock, the
// labels, the settings kept in a project, and the three forms a frame of voices
// takes (history frame, flow column, instant items).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "FlowColumns.h"
#include "InstantFrames.h"
#include "MusicAnalysisKind.h"
#include "MusicVoice.h"
#include "ProjectDoc.h"

namespace MusicPanelRules {

constexpr int kLevels = 5;          // level slider positions 0..4
constexpr int kCountPositions = 6;  // colour count slider positions 0..5: 2..7 colours
constexpr int kStartTimerMs = 300;
constexpr int kMidiTimerMs = 500;
constexpr size_t kMaxNameCharacters = 40;

// The analysis period for a level slider position; MIDI sources always 500 ms.
// None for a position outside 0..4.
std::optional<int> TimerPeriodMs(int level, bool midi);

// The name shown for a sound file: the part after the last "/" up to its last
// ".", cut to 40 characters (never inside a UTF-8 character) followed by "...".
std::string DisplayName(const std::string& path);

// Whole seconds of a byte count at a byte rate; none when the rate is 0.
std::optional<uint32_t> SecondsOf(uint64_t bytes, uint32_t bytesPerSecond);
// "<mm:ss/mm:ss>", minutes modulo 60; an unknown time shows "--:--".
std::string TimeLabel(std::optional<uint32_t> position, std::optional<uint32_t> length);

// What the project keeps of the panel.
struct Settings {
    int flowView = 1;      // 1 flow, 0 instant
    int flowScale = 1;     // 1 absolute
    int flowOrder = 1;     // 1 arrival order
    int flowStyle = 0;     // 1 mixed
    int instantStyle = 1;  // 1 stripes
    int countPosition = 5;
    int levelPosition = 2;
    int notesAnalysis = 1;  // 1 the Notes analysis (a new project's), 0 Classic
    bool operator==(const Settings&) const = default;
};
// The check word: flow view, flow scale, flow order, flow style, instant style
// and the analysis in bits 0-3, 4-7, 8-11, 12-15, 16-19, 20-23 (files written
// before the analysis choice have 0 there: Classic, the only analysis then).
int32_t PackChecks(const Settings& s);
int32_t PackSliders(const Settings& s);
// Out-of-range fields are clamped: checks to 0/1, count 0..5, level 0..4.
Settings Unpack(int32_t checks, int32_t sliders);

// The equal-tempered note nearest a frequency, with its octave ("A4" for
// 440 Hz, "C4" for middle C); "" for none below 16 Hz or above 20 kHz.
std::string NoteOfFrequency(double hz);
// The flow column's tooltip: a line per voice in the column's order, the
// note and its frequency ("E4  330 Hz"); "" for a column without voices.
std::string ColumnTip(const FlowColumn& column);

// The two analyses as the panel offers them, and what each does.
const char* AnalysisTip(MusicAnalysis analysis);

// The frame forms: the first 100 voices for the history, the first 7 as a flow
// column (the other slots zero), every voice as instant items.
HistoryFrame ToHistory(const MusicVoice* voices, int count);
FlowColumn ToFlow(const HistoryFrame& frame);
std::vector<InstantItem> ToInstant(const HistoryFrame& frame);

}  // namespace MusicPanelRules
