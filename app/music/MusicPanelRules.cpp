/*
 * Stateless helpers behind the music panel. They give the analysis timer period for a level, a
 * file's shown name and its time label, and pack the panel's checks and sliders into two integers
 * for the project and back. They also convert analyser voices into stored history frames, and
 * history frames into the items of the flow and instant visuals.
 */
#include "MusicPanelRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ChordRules.h"

namespace MusicPanelRules {

std::optional<int> TimerPeriodMs(int level, bool midi)
{
    if (level < 0 || level >= kLevels)
        return std::nullopt;
    if (midi)
        return kMidiTimerMs;
    // Level 0 gives 4 * 100 + 100 = 500 ms and level 2 gives 300 ms; higher levels tick faster.
    return (4 - level) % 5 * 100 + 100;
}

std::string DisplayName(const std::string& path)
{
    // Only '/' counts as a separator, and only the last extension is dropped.
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    size_t characters = 0, cut = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        // UTF-8 continuation bytes (10xxxxxx) are not counted, so the cut always falls at the
        // start of a character and never splits a multibyte sequence.
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80)
            continue;
        if (++characters > kMaxNameCharacters) {
            cut = i;
            break;
        }
    }
    if (characters > kMaxNameCharacters)
        return name.substr(0, cut) + "...";
    return name;
}

std::optional<uint32_t> SecondsOf(uint64_t bytes, uint32_t bytesPerSecond)
{
    if (bytesPerSecond == 0)
        return std::nullopt;
    // Integer division, so the result is truncated to whole seconds.
    return static_cast<uint32_t>(bytes / bytesPerSecond);
}

namespace {
std::string Clock(std::optional<uint32_t> seconds)
{
    if (!seconds)
        return "--:--";
    char text[16];
    // Minutes wrap at 60, so hours are lost: 3725 seconds shows as "02:05".
    std::snprintf(text, sizeof text, "%02u:%02u", *seconds / 60 % 60, *seconds % 60);
    return text;
}
}  // namespace

std::string TimeLabel(std::optional<uint32_t> position, std::optional<uint32_t> length)
{
    return "<" + Clock(position) + "/" + Clock(length) + ">";
}

int32_t PackChecks(const Settings& s)
{
    // Each flag gets its own 4-bit nibble, and Unpack reads a nibble as true if any of its bits is
    // set.
    return s.flowView | s.flowScale << 4 | s.flowOrder << 8 | s.flowStyle << 12 | s.instantStyle << 16 |
        s.notesAnalysis << 20;
}

int32_t PackSliders(const Settings& s) { return s.countPosition | s.levelPosition << 4; }

Settings Unpack(int32_t checks, int32_t sliders)
{
    auto bit = [&](int shift) { return ((checks >> shift) & 0xF) ? 1 : 0; };
    Settings s;
    s.flowView = bit(0);
    s.flowScale = bit(4);
    s.flowOrder = bit(8);
    s.flowStyle = bit(12);
    s.instantStyle = bit(16);
    s.notesAnalysis = bit(20);
    // A stored position past the last valid one is clamped to it rather than rejected.
    s.countPosition = std::min(sliders & 0xF, kCountPositions - 1);
    s.levelPosition = std::min((sliders >> 4) & 0xF, kLevels - 1);
    return s;
}

HistoryFrame ToHistory(const MusicVoice* voices, int count)
{
    HistoryFrame frame;
    // A negative count gives an empty frame, and a count above the project's limit is cut to that
    // limit.
    const int n = std::clamp(count, 0, CProjectDoc::kMaxFrameItems);
    frame.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        frame.push_back({voices[i].amplitude, voices[i].frequency, voices[i].red, voices[i].green, voices[i].blue});
    return frame;
}

std::string NoteOfFrequency(double hz)
{
    // Written as a negated range test so that NaN is rejected too.
    if (!(hz >= 16 && hz <= 20000))
        return "";
    // MIDI numbering: A4 = 69 at 440 Hz, C4 = 60.
    const int note = static_cast<int>(std::lround(69 + 12 * std::log2(hz / 440)));
    return std::string(chordrules::NoteName(note)) + std::to_string(note / 12 - 1);
}

std::string ColumnTip(const FlowColumn& column)
{
    std::string tip;
    for (const FlowItem& item : column) {
        // The first silent item ends the list, so nothing after it is shown. Items whose frequency
        // has no note are skipped.
        if (item.level == 0)
            break;
        const std::string note = NoteOfFrequency(item.frequency);
        if (note.empty())
            continue;
        char hz[32];
        std::snprintf(hz, sizeof hz, "  %.0f Hz", double(item.frequency));
        tip += (tip.empty() ? "" : "\n") + note + hz;
    }
    return tip;
}

const char* AnalysisTip(MusicAnalysis analysis)
{
    if (analysis == MusicAnalysis::Notes)
        return "Notes: finds the notes a musician would name, each with its own colour; a note's overtones "
               "belong to it and add no colours of their own. Best for songs and chords.";
    return "Classic: colours the strongest peaks of the spectrum, grouped by where they sound in the stereo "
           "field; a chord played in one place can come out as one mixed colour.";
}

FlowColumn ToFlow(const HistoryFrame& frame)
{
    // Value-initialised, so slots past the frame's size keep level 0, which ColumnTip reads as the
    // end of the column.
    FlowColumn column{};
    const size_t n = std::min<size_t>(frame.size(), FlowColumns::kItems);
    for (size_t i = 0; i < n; ++i)
        column[i] = {static_cast<uint16_t>(VoiceLevel(frame[i].amplitude)), frame[i].red, frame[i].green, frame[i].blue,
            frame[i].frequency};
    return column;
}

std::vector<InstantItem> ToInstant(const HistoryFrame& frame)
{
    std::vector<InstantItem> items;
    for (const HistoryItem& h : frame)
        items.push_back({h.frequency, static_cast<uint8_t>(VoiceLevel(h.amplitude)), h.red, h.green, h.blue});
    return items;
}

}  // namespace MusicPanelRules
