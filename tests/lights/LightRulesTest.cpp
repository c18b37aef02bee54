// Fixture layouts, the frames of the scheme and of the voices, targets and the
// wire's pace, as tables.
#include <gtest/gtest.h>

#include "LightFrame.h"
#include "LightSettings.h"
#include "MusicVoice.h"
#include "WirePacing.h"

namespace {

TEST(FixtureLayout, ChannelsOfEachLayout)
{
    struct Case {
        FixtureLayout layout;
        LightFixture fixture;
        std::vector<int> channels;
    };
    // Worked cases: Rgb at level 0.5 halves 200, 100, 50 to 100, 50, 25; Rgbw takes 50, the
    // smallest of the three, leaving 150, 50, 0 plus white 50; DimmerRgb at level 0.5 puts 128 in
    // the dimmer, 127.5 rounded up.
    const Case cases[] = {
        {FixtureLayout::Rgb, {200, 100, 50, 1, {}}, {200, 100, 50}},
        {FixtureLayout::Rgb, {200, 100, 50, 0.5f, {}}, {100, 50, 25}},
        // White is the part the three share, taken out of each.
        {FixtureLayout::Rgbw, {200, 100, 50, 1, {}}, {150, 50, 0, 50}},
        {FixtureLayout::Rgbw, {255, 255, 255, 1, {}}, {0, 0, 0, 255}},
        {FixtureLayout::Rgbw, {255, 0, 0, 1, {}}, {255, 0, 0, 0}},
        // The dimmer carries the level; the colour stays whole.
        {FixtureLayout::DimmerRgb, {200, 100, 50, 0.5f, {}}, {128, 200, 100, 50}},
        {FixtureLayout::DimmerRgb, {200, 100, 50, 0, {}}, {0, 200, 100, 50}},
    };
    for (const Case& c : cases) {
        LightFrame frame;
        frame.fixtures = {c.fixture};
        // From start channel 10 the fixture's channels begin at values[9]; values[8] and the slot
        // after the last channel must stay 0, and `used` counts 9 plus the layout's channel count.
        const DmxSlots slots = LayOut(frame, c.layout, 10);
        SCOPED_TRACE(LayoutName(c.layout));
        EXPECT_EQ(slots.used, 9 + static_cast<int>(c.channels.size()));
        EXPECT_EQ(slots.values[8], 0);
        for (std::size_t i = 0; i < c.channels.size(); ++i) EXPECT_EQ(slots.values[9 + i], c.channels[i]) << i;
        EXPECT_EQ(slots.values[9 + c.channels.size()], 0);
    }
}

TEST(FixtureLayout, FixturesPastTheUniverseAreLeftOut)
{
    const uint32_t colours[] = {0x0000ff, 0x00ff00, 0xff0000};
    const LightFrame frame = SchemeFrame(colours, 3);
    struct Case {
        int start;
        FixtureLayout layout;
        int fitted, used;
    };
    // Three Rgb fixtures need 9 channels. From 505 only two fit, ending at 510; one Rgbw fits from
    // 507, also ending at 510; from 510 one Rgb fixture fills 510 to 512; from 511 nothing fits
    // and `used` is 0.
    const Case cases[] = {{1, FixtureLayout::Rgb, 3, 9}, {505, FixtureLayout::Rgb, 2, 510},
        {507, FixtureLayout::Rgbw, 1, 510}, {510, FixtureLayout::Rgb, 1, 512}, {511, FixtureLayout::Rgb, 0, 0}};
    for (const Case& c : cases) {
        const DmxSlots slots = LayOut(frame, c.layout, c.start);
        EXPECT_EQ(slots.fitted, c.fitted) << c.start;
        EXPECT_EQ(slots.used, c.used) << c.start;
    }
    // The first colour, 0x0000ff, gives 255 in channel 510, its first channel, so the low byte of
    // a colour is red.
    EXPECT_EQ(LayOut(frame, FixtureLayout::Rgb, 510).values[509], 255);
}

TEST(LightFrames, SchemeColoursRepeatOverTheFixtures)
{
    const uint32_t colours[] = {0x332211, 0x665544};
    // The low byte becomes red and the high byte blue. With a fixture count of 5 the two colours
    // repeat, so fixture 3 gets the second colour again; without a count there is one fixture per
    // colour.
    const LightFrame frame = SchemeFrame(colours, 2, 5);
    ASSERT_EQ(frame.fixtures.size(), 5u);
    EXPECT_EQ(frame.fixtures[0], (LightFixture{0x11, 0x22, 0x33, 1, {}}));
    EXPECT_EQ(frame.fixtures[3], (LightFixture{0x44, 0x55, 0x66, 1, {}}));
    EXPECT_EQ(SchemeFrame(colours, 2).fixtures.size(), 2u);
}

TEST(LightFrames, VoicesLoudestFirstDarkWhenFewer)
{
    // The test expects the loudest voice first, with amplitudes 80 and 20 giving levels 0.8 and
    // 0.2, the silent voice left out and the last two fixtures dark; asking for 40 fixtures from
    // these voices gives 12.
    MusicVoice voices[3];
    voices[0].amplitude = 20, voices[0].frequency = 440, voices[0].red = 10;
    voices[1].amplitude = 80, voices[1].frequency = 261.63f, voices[1].blue = 30;
    voices[2].amplitude = 0, voices[2].frequency = 100;  // silent: not a voice to show
    const LightFrame frame = VoicesFrame(voices, 3, 4);
    EXPECT_EQ(frame.feed, LightFeed::Music);
    ASSERT_EQ(frame.fixtures.size(), 4u);
    EXPECT_EQ(frame.fixtures[0], (LightFixture{0, 0, 30, 0.8f, "C4"}));
    EXPECT_EQ(frame.fixtures[1], (LightFixture{10, 0, 0, 0.2f, "A4"}));
    EXPECT_EQ(frame.fixtures[2], (LightFixture{0, 0, 0, 0, {}}));
    EXPECT_EQ(frame.fixtures[3].level, 0);
    EXPECT_EQ(VoicesFrame(voices, 3, 40).fixtures.size(), 12u);
}

TEST(LightFrames, NoteNames)
{
    // Standard pitch names with A4 at 440 Hz and octaves counted from C, so 261.63 is C4 and 185
    // is F#3; zero and negative frequencies give an empty name.
    const std::pair<double, const char*> cases[] = {
        {440, "A4"}, {261.63, "C4"}, {185, "F#3"}, {27.5, "A0"}, {4186, "C8"}, {0, ""}, {-5, ""}};
    for (const auto& [frequency, name] : cases) EXPECT_EQ(NoteName(frequency), name) << frequency;
}

TEST(LightTargets, ParsedOrRefused)
{
    // A case listed with only `false` keeps these defaults, and only its non-empty problem text is
    // checked.
    struct Case {
        const char* target;
        bool ok;
        LightProtocol protocol = LightProtocol::Sacn;
        const char* host = "";
        int universe = 0, port = 0;
    };
    // sACN takes an optional universe that defaults to 1 and refuses 0 and 64000. Art-Net takes 0
    // to 32767 and refuses 32768 and an empty host. OSC needs both a host and a non-zero port, and
    // any other protocol prefix, or none at all, is refused.
    const Case cases[] = {
        {"sacn:10.0.0.2", true, LightProtocol::Sacn, "10.0.0.2", 1, 0},
        {"sacn:desk.local:7", true, LightProtocol::Sacn, "desk.local", 7, 0},
        {"sacn:", true, LightProtocol::Sacn, "", 1, 0},
        {"sacn::300", true, LightProtocol::Sacn, "", 300, 0},
        {"artnet:10.0.0.255:0", true, LightProtocol::ArtNet, "10.0.0.255", 0, 0},
        {"artnet:node:32767", true, LightProtocol::ArtNet, "node", 32767, 0},
        {"osc:127.0.0.1:9000", true, LightProtocol::Osc, "127.0.0.1", 1, 9000},
        {"sacn:host:0", false},
        {"sacn:host:64000", false},
        {"sacn:host:x", false},
        {"artnet:node:32768", false},
        {"artnet:", false},
        {"osc:host", false},
        {"osc:host:0", false},
        {"osc::9000", false},
        {"dmx:host", false},
        {"10.0.0.2", false},
    };
    for (const Case& c : cases) {
        LightSettings settings;
        const std::string problem = ParseTarget(c.target, settings);
        SCOPED_TRACE(c.target);
        EXPECT_EQ(problem.empty(), c.ok) << problem;
        if (!c.ok)
            continue;
        EXPECT_EQ(settings.protocol, c.protocol);
        EXPECT_EQ(settings.host, c.host);
        if (c.protocol != LightProtocol::Osc) {
            EXPECT_EQ(settings.universe, c.universe);
        }
        EXPECT_EQ(settings.port, c.port);
    }
}

TEST(LightTargets, WireAddressAndDescription)
{
    LightSettings settings;
    settings.universe = 0x1234 & 0x7fff;
    EXPECT_EQ(settings.WireHost(), "239.255.18.52");
    EXPECT_EQ(settings.WirePort(), 5568);
    settings.universe = 1;
    EXPECT_EQ(settings.Describe(7), "sACN universe 1, 7 fixtures");
    // Start channel 513 lies past the 512 slots, so Check reports a problem; Describe uses the
    // singular "fixture" for a count of 1.
    settings.startChannel = 513;
    EXPECT_NE(settings.Check(), "");
    settings.protocol = LightProtocol::ArtNet;
    settings.host = "node";
    settings.startChannel = 1;
    EXPECT_EQ(settings.WirePort(), 6454);
    EXPECT_EQ(settings.Describe(1), "Art-Net universe 1, 1 fixture");
}

TEST(WirePacing, NewFramesAtMost44ASecondUnchangedAgainWithinASecond)
{
    WirePacing pacing;
    // Due stays false until Changed marks a frame. A changed frame then waits 1/44 s after the
    // last send, while an unchanged one waits for the keep-alive.
    EXPECT_FALSE(pacing.Due(100));  // nothing to send yet
    pacing.Changed();
    EXPECT_TRUE(pacing.Due(100));
    pacing.Sent(100);
    pacing.Changed();
    // 0.02 s is less than 1/44, about 0.0227 s, so the changed frame is not yet due; it becomes
    // due exactly 1/44 s after the last send.
    EXPECT_FALSE(pacing.Due(100.02));
    EXPECT_TRUE(pacing.Due(100 + 1.0 / 44));
    pacing.Sent(100.03);
    EXPECT_FALSE(pacing.Due(100.5));  // unchanged: waits for the keep-alive
    EXPECT_TRUE(pacing.Due(100.83));
    pacing.Sent(100.83);
    // A keep-alive does not hold back the next new frame.
    pacing.Changed();
    EXPECT_TRUE(pacing.Due(100.835));
    EXPECT_LE(WirePacing::kKeepAlive, 1.0);
}

TEST(WirePacing, NoSecondHoldsMoreThan44Packets)
{
    // A new frame whenever one may go, with a keep-alive first: in every
    // second there are at most 44 packets.
    WirePacing pacing;
    std::vector<double> sent;
    double now = 0;
    pacing.Changed();
    pacing.Sent(now);
    sent.push_back(now);
    // NextAt is the earliest time the next send may go; the keep-alive is sent then without a call
    // to Changed.
    now = pacing.NextAt();
    pacing.Sent(now);  // the keep-alive
    sent.push_back(now);
    for (int i = 0; i < 200; ++i) {
        pacing.Changed();
        // max keeps the clock from going backwards when NextAt lies before the last send.
        now = std::max(now, pacing.NextAt());
        pacing.Sent(now);
        sent.push_back(now);
    }
    // Any 45 sends in a row must span at least one second, with 1e-9 of slack for rounding, which
    // is the same as no second holding more than 44 packets.
    for (std::size_t i = 0; i + 44 < sent.size(); ++i) EXPECT_GE(sent[i + 44] - sent[i], 1.0 - 1e-9) << i;
}

}  // namespace
