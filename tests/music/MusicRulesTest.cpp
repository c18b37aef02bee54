/*
 * Checks the window-free rules behind the music panel: MusicPanelRules for timer periods, time
 * labels, display names, settings words, frame conversions, note names and column tips, and
 * SoundSourceChoices for the source menu. FlowColumns and InstantFrames are checked for layout,
 * draw order, selection and browsing. Most tests run a table of cases in a loop and print the case
 * on failure. The Flow fixture gives each test a fresh ColorSystem and an empty FlowColumns.
 */
#include "ColorSystem.h"
#include "FlowColumns.h"
#include "InstantFrames.h"
#include "MusicPanelRules.h"
#include "SoundSourceChoice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace MusicPanelRules;

TEST(MusicPanelRules, TimerPeriodPerLevel)
{
    const struct {
        int level;
        bool midi;
        std::optional<int> ms;
    } cases[] = {{0, false, 500}, {1, false, 400}, {2, false, 300}, {3, false, 200}, {4, false, 100}, {4, true, 500},
        {0, true, 500}, {5, false, std::nullopt}, {-1, false, std::nullopt}};
    // Outside MIDI the period is 500 − 100 × level; MIDI gives 500 at every valid level, and
    // levels outside 0..4 give no period.
    for (const auto& c : cases) EXPECT_EQ(TimerPeriodMs(c.level, c.midi), c.ms) << c.level << " midi " << c.midi;
}

TEST(MusicPanelRules, TimeLabels)
{
    // SecondsOf divides bytes by the byte rate: 10584000 / 176400 = 60 s, shown as 01:00.
    EXPECT_EQ(TimeLabel(0, SecondsOf(10584000, 176400)), "<00:00/01:00>");
    // 3725 s is 62 min 5 s; the minutes are taken modulo 60, so it shows 02:05.
    EXPECT_EQ(TimeLabel(SecondsOf(176400 * 75, 176400), SecondsOf(176400 * 3725, 176400)), "<01:15/02:05>")
        << "minutes modulo 60";
    // A zero byte rate gives dashes in both places.
    EXPECT_EQ(TimeLabel(SecondsOf(5000, 0), SecondsOf(10584000, 0)), "<--:--/--:-->") << "no byte rate";
}

TEST(MusicPanelRules, DisplayNames)
{
    std::string eAcute41;
    // é is two bytes in UTF-8, so 41 of them take 82 bytes and the first 80 bytes are 40 whole
    // characters.
    for (int i = 0; i < 41; ++i) eAcute41 += "\xC3\xA9";
    std::string eAcute40 = eAcute41.substr(0, 80);
    const struct {
        std::string path, shown;
    } cases[] = {
        {"/music/a.b.mp3", "a.b"},
        {"/music.d/noext", "noext"},
        {"plain.wav", "plain"},
        {"/x/" + std::string(45, 'n') + ".mp3", std::string(40, 'n') + "..."},
        {"/x/" + std::string(40, 'n') + ".mp3", std::string(40, 'n')},
        {"/x/" + eAcute41 + ".wav", eAcute40 + "..."},
        {"", ""},
    };
    // The cases show that the extension after the last dot is removed, a dot in a folder name is
    // ignored, at most 40 characters are kept by character, not by byte, and "..." is added only
    // when a name is cut.
    for (const auto& c : cases) EXPECT_EQ(DisplayName(c.path), c.shown) << c.path;
}

TEST(SoundSources, OfferedEntriesFollowTheSoundFileAndOpenByTheirSourcesKind)
{
    const std::vector<PlugInHost::OfferedItem> offered = {
        {kSourcePcmFile, "Audio CD (ACME): Track 01  3:20", "/dev/sr0/Track01.cda", true},
        {kSourcePcmFile, "Audio CD (/dev/sr1): no audio disc", "", false},
        {kSourcePcmNoFile, "Live input: USB Microphone", "USB Microphone", true},
        {kSourceMidiNoFile, "MIDI keyboard (port Tintonia)", "Tintonia", true},
    };
    // A leading "Sound file..." entry is added, followed by one entry per offered item.
    const std::vector<SoundSourceChoice> choices = SoundSourceChoices(offered);
    ASSERT_EQ(choices.size(), 5u);
    EXPECT_EQ(choices[0].text, "Sound file...");
    EXPECT_EQ(choices[0].fileName, "");
    EXPECT_TRUE(choices[0].selectable);
    EXPECT_EQ(choices[1].text, offered[0].text);
    EXPECT_EQ(choices[1].fileName, "/dev/sr0/Track01.cda");
    EXPECT_EQ(choices[1].kind, SoundSourceChoice::Kind::File);
    // The item's last field is false, so the entry is listed but cannot be chosen.
    EXPECT_FALSE(choices[2].selectable) << "an entry the source cannot open is shown only";
    EXPECT_EQ(choices[3].kind, SoundSourceChoice::Kind::LiveInput);
    EXPECT_EQ(choices[3].device, "USB Microphone");
    EXPECT_EQ(choices[3].fileName, "");
    EXPECT_EQ(choices[4].kind, SoundSourceChoice::Kind::MidiKeyboard);
    EXPECT_EQ(choices[4].device, "Tintonia");
    // An empty offer still yields the sound-file entry.
    EXPECT_EQ(SoundSourceChoices({}).size(), 1u);
}

TEST(MusicPanelRules, SettingsWordsAndClamping)
{
    // A new project analyses by notes; a word of before the choice (0 in bits
    // 20-23) is Classic, as such projects were made.
    const Settings defaults;
    EXPECT_EQ(PackChecks(defaults), 0x110111);
    EXPECT_EQ(PackSliders(defaults), 0x25);
    EXPECT_EQ(Unpack(0x110111, 0x25), defaults);
    EXPECT_EQ(Unpack(0x10111, 0x25).notesAnalysis, 0);
    Settings s;
    s.flowView = 0;
    s.flowStyle = 1;
    s.countPosition = 0;
    s.levelPosition = 4;
    s.notesAnalysis = 0;
    EXPECT_EQ(PackChecks(s) >> 20, 0) << "the analysis in bits 20-23";
    EXPECT_EQ(Unpack(PackChecks(s), PackSliders(s)), s);
    // Fields out of range are clamped: the flow view to 1, the count position to 5 and the level
    // to 4.
    const Settings clamped = Unpack(0x70707, 0x9F);
    EXPECT_EQ(clamped.flowView, 1);
    EXPECT_EQ(clamped.countPosition, 5);
    EXPECT_EQ(clamped.levelPosition, 4);
}

TEST(MusicPanelRules, FrameForms)
{
    MusicVoice voices[120];
    // 120 voices with frequencies 100 to 219 Hz check the cap on frame size.
    for (int i = 0; i < 120; ++i) voices[i] = {i, 100.0f - i * 0.5f, 0, 100.0f + i, uint8_t(i), 2, 3};
    const HistoryFrame frame = ToHistory(voices, 120);
    // The history keeps only the first 100 voices, so the last frequency is 100 + 99 = 199 Hz.
    ASSERT_EQ(frame.size(), 100u);
    EXPECT_EQ(frame[99].frequency, 199.0f);
    const FlowColumn column = ToFlow(frame);
    EXPECT_EQ(column[0].level, 255);
    EXPECT_EQ(column[6].red, 6);
    // Slots beyond the voices given stay zero after ToFlow.
    EXPECT_EQ(ToFlow(ToHistory(voices, 3))[3].level, 0) << "unused slots are zero";
    EXPECT_EQ(ToInstant(frame).size(), 100u);
}

// Builds a column from levels, with red set to ten times the voice index and green, blue and
// frequency zero, so a colour value identifies the voice's position.
FlowColumn Column(std::initializer_list<int> levels)
{
    FlowColumn c{};
    int i = 0;
    for (int l : levels) {
        c[static_cast<size_t>(i)] = {static_cast<uint16_t>(l), static_cast<uint8_t>(10 * i), 0, 0};
        ++i;
    }
    return c;
}

class Flow : public ::testing::Test {
protected:
    ColorSystem colors_;
    FlowColumns flow_;
};

TEST_F(Flow, ColumnsStepAndScale)
{
    const int w = 360, h = 140;
    // A 360 px width gives a column step of 32.
    EXPECT_EQ(FlowColumns::ColumnStep(w), 32);
    flow_.AddColumn(Column({255}));
    flow_.AddColumn(Column({100, 50}));
    auto drawn = flow_.Layout(w, h, colors_);
    ASSERT_EQ(drawn.size(), 2u);
    // On the absolute scale a level of 255 fills a seventh of the height, 20 px of 140, in a 30 px
    // wide rectangle.
    EXPECT_EQ(drawn[0].segments[0].rect, (FlowRect{0, h - h / 7, 30, h})) << "absolute: 255 is a seventh";
    EXPECT_EQ(drawn[1].area.left, 32);

    flow_.SetScale(0);
    drawn = flow_.Layout(w, h, colors_);
    for (const auto& d : drawn) EXPECT_EQ(d.area.top, 0) << "relative fills the height";
    // On the relative scale the column sum of 150 fills the height, so level 100 starts at 140 −
    // 100 × 140 / 150 = 47.
    EXPECT_EQ(drawn[1].segments[0].rect.top, h - 100 * h / 150);
}

TEST_F(Flow, OrderStyleAndEmptyColumns)
{
    flow_.AddColumn(Column({10, 20, 30, 40, 50, 60, 70}));
    flow_.SetOrder(0);
    // Order 0 draws the seven voices in this fixed arrangement rather than by index.
    EXPECT_EQ(flow_.DrawOrder(flow_.Column(0)), (std::vector<int>{0, 5, 1, 3, 4, 6, 2}));
    flow_.SetItems(4);
    // With 4 items only voices 0 to 3 are drawn, keeping their relative order from the 7-item
    // arrangement.
    EXPECT_EQ(flow_.DrawOrder(flow_.Column(0)), (std::vector<int>{0, 1, 3, 2}));

    flow_.AddColumn(Column({}));
    flow_.SetStyle(0);
    const auto drawn = flow_.Layout(360, 140, colors_);
    // The empty column adds no drawn entry, leaving only the first column.
    ASSERT_EQ(drawn.size(), 1u) << "a column without voices draws nothing, in either style";
    EXPECT_EQ(drawn[0].segments.size(), 1u);
    // x = 40 is beyond the one drawn column, so no column is hit.
    EXPECT_EQ(flow_.HitColumn(40, 130, 360, 140, colors_), -1);
    EXPECT_EQ(flow_.HitColumn(5, 130, 360, 140, colors_), 0);
}

TEST_F(Flow, SelectGivesColoursInTheConfiguredOrderAndPositionBrowses)
{
    flow_.AddColumn(Column({10, 20, 30, 40, 50, 60, 70}));
    auto colours = flow_.Select(0).colours;
    // With the default order, voice 1, whose red is 10, is the second colour.
    EXPECT_EQ(colours[1], 10u);
    flow_.SetOrder(0);
    colours = flow_.Select(0).colours;
    EXPECT_EQ(colours[1], 50u) << "item 5 second";
    EXPECT_EQ(flow_.Selected(), 0);

    for (int i = 0; i < 29; ++i) flow_.AddColumn(Column({100}));
    // Adding a column clears the selection.
    EXPECT_EQ(flow_.Selected(), -1) << "a new column clears the selection";
    // After 30 columns the view starts at 18, so the newest twelve are shown.
    EXPECT_EQ(flow_.FirstColumn(), 18) << "following the newest twelve";
    EXPECT_TRUE(flow_.SetPosition(0.5f));
    EXPECT_EQ(flow_.FirstColumn(), 15);
    // A position outside 0..1 is refused.
    EXPECT_FALSE(flow_.SetPosition(1.5f));
    // Setting the position it already has returns false.
    EXPECT_FALSE(flow_.SetPosition(0.5f));
}

// A click takes the voices the column draws and no more: a chord of three
// notes under a count of seven gives three colours, not four black ones, and
// a count of three never takes a voice it does not draw.
TEST_F(Flow, SelectTakesOnlyTheVoicesOnShow)
{
    struct Case {
        std::initializer_list<int> levels;
        int items, arrival;
        std::vector<uint32_t> colours;
    };
    const Case cases[] = {
        {{30, 20, 10}, 7, 1, {0, 10, 20}}, {{10, 20, 30, 40, 50, 60, 70}, 3, 0, {0, 10, 20}},
        {{10, 20, 30, 40, 50, 60, 70}, 7, 0, {0, 50, 10, 30, 40, 60, 20}},
        {{10, 20, 0, 40}, 7, 1, {0, 10}},  // a silent voice ends the column
    };
    for (const Case& c : cases) {
        FlowColumns flow;
        flow.SetItems(c.items);
        flow.SetOrder(c.arrival);
        flow.AddColumn(Column(c.levels));
        const FlowColumns::Taken taken = flow.Select(0);
        SCOPED_TRACE(testing::Message() << c.items << " items, arrival " << c.arrival);
        // The count covers only the voices the column draws, and every slot past the count is
        // zero.
        ASSERT_EQ(taken.count, int(c.colours.size()));
        for (int i = 0; i < FlowColumns::kItems; ++i)
            EXPECT_EQ(taken.colours[size_t(i)], i < taken.count ? c.colours[size_t(i)] : 0u) << i;
    }
    EXPECT_EQ(FlowColumns().Select(0).count, 0) << "no column, nothing taken";
}

TEST(Instant, StripesTilesAndBlankFrames)
{
    InstantFrames instant;
    EXPECT_TRUE(instant.Layout(100, 100).empty()) << "no frames";
    InstantItem items[60];
    for (int i = 0; i < 60; ++i) items[i] = {440, 10, uint8_t(i), 0, 0};
    instant.SetVoices(items, 60);
    // 60 voices are cut to 48 stripes; 480 / 48 makes each stripe 10 px wide.
    ASSERT_EQ(instant.Layout(480, 100).size(), 48u) << "at most 48 voices";
    EXPECT_EQ(instant.Layout(480, 100)[1].rect, (FlowRect{10, 0, 20, 100}));

    // The tile step is the square root of the area per voice, computed on the size plus 2: 360 ×
    // 240 / 48 = 1800, whose root gives 42.
    EXPECT_EQ(InstantFrames::TileStep(358, 238), static_cast<int>(std::sqrt(360.0 * 240 / 48)));
    // Even a 1 × 1 window gets a step of 3.
    EXPECT_EQ(InstantFrames::TileStep(1, 1), 3) << "a tiny window still steps";
    instant.SetStyle(0);
    const auto tiles = instant.Layout(358, 238);
    ASSERT_FALSE(tiles.empty());
    // The first tile is 40 px square within the 42 px step.
    EXPECT_EQ(tiles[0].rect, (FlowRect{0, 0, 40, 40}));
    EXPECT_TRUE(instant.Layout(1, 1).empty() || instant.Layout(1, 1).size() <= 48u);

    InstantItem silent[2] = {{440, 0, 1, 1, 1}, {220, 0, 2, 2, 2}};
    instant.SetVoices(silent, 2);
    instant.SetStyle(1);
    // All levels are 0, so nothing is drawn in either style.
    EXPECT_TRUE(instant.Layout(100, 100).empty()) << "a level sum of 0 draws nothing";
    instant.SetOffset(5);
    // An offset of 5 is past the only frame, so no frame is shown and no position can be set.
    EXPECT_EQ(instant.ShownFrame(), -1) << "past the end";
    EXPECT_FALSE(instant.SetPosition(0));
    EXPECT_FALSE(instant.SetPosition(1));
    instant.SetOffset(0);
    // Back at offset 0, position 0.25 selects frame 0.
    EXPECT_TRUE(instant.SetPosition(0.25f));
    EXPECT_EQ(instant.ShownFrame(), 0);
}

}  // namespace

TEST(MusicPanelRules, NoteNamesOfFrequencies)
{
    const struct {
        double hz;
        const char* note;
    } cases[] = {
        {440, "A4"},
        {261.63, "C4"},
        {329.63, "E4"},
        {392, "G4"},
        {27.5, "A0"},
        {4186, "C8"},
        {452, "A4"},   // 47 cents sharp is still A
        {454, "Bb4"},  // 55 cents sharp is the next note
        {130.81, "C3"},
        {123.47, "B2"},
        {16, "C0"},
        {15.9, ""},
        {0, ""},
        {-440, ""},
        {20001, ""},
    };
    // Names round to the nearest semitone at 50 cents: 452 Hz is 47 cents above A4 and stays A4,
    // while 454 Hz is 55 cents above and becomes Bb4. No name is given below 16 Hz or above 20000
    // Hz, nor for zero or negative input.
    for (const auto& c : cases) EXPECT_EQ(NoteOfFrequency(c.hz), c.note) << c.hz << " Hz";
}

TEST(MusicPanelRules, ColumnTipListsTheVoicesUpToTheFirstSilentOne)
{
    FlowColumn column{};
    column[0] = {200, 255, 0, 0, 261.63f};
    column[1] = {120, 0, 255, 0, 329.63f};
    column[2] = {0, 0, 0, 255, 392.0f};  // silent: the column ends here
    column[3] = {90, 0, 0, 255, 392.0f};
    // The list stops at the first silent voice, so the voice after it is omitted; frequencies are
    // rounded to whole hertz.
    EXPECT_EQ(ColumnTip(column), "C4  262 Hz\nE4  330 Hz");
    column[0].frequency = 0;  // a voice of unknown pitch is left out
    EXPECT_EQ(ColumnTip(column), "E4  330 Hz");
    EXPECT_EQ(ColumnTip(FlowColumn{}), "");
    // The history keeps the frequency the column's tooltip names.
    const FlowColumn fromHistory = ToFlow({{100, 440, 163, 0, 255}});
    EXPECT_EQ(ColumnTip(fromHistory), "A4  440 Hz");
}
