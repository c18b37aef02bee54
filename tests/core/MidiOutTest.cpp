/*
 * Tests MIDI output: the built-in software synthesiser must sound a chord and fall silent after
 * the note-offs, the device list must start with it, and an opener set with SetMidiOutOpener must
 * replace device opening.
 */
#include "MidiOut.h"
#include "WaveOut.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

int Peak(const std::vector<std::int16_t>& samples)
{
    // Largest absolute sample value, so 0 means silence.
    int peak = 0;
    for (std::int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

std::vector<std::int16_t> RenderMs(tna::SoftSynth& synth, int ms)
{
    // Two samples per frame; Render takes the frame count.
    std::vector<std::int16_t> out(std::size_t(tna::SoftSynth::kSampleRate * ms / 1000) * 2);
    synth.Render(out.data(), int(out.size() / 2));
    return out;
}

TEST(MidiOut, BuiltInSynthesiserSoundsAChordAndFallsSilentAfterTheOffs)
{
    std::string error;
    auto synth = tna::OpenSoftSynth(&error);
    ASSERT_TRUE(synth) << error;
    EXPECT_EQ(Peak(RenderMs(*synth, 50)), 0);
    // A short message packs status, key and velocity from the low byte up: note-on 0x90 at
    // velocity 0x7F for keys 60, 64 and 67.
    for (std::uint32_t key : {60u, 64u, 67u}) ASSERT_TRUE(synth->ShortMsg(0x7F0090 | (key << 8)));
    EXPECT_GT(Peak(RenderMs(*synth, 250)), 1000);
    // The same note-on with velocity 0 ends each note.
    for (std::uint32_t key : {60u, 64u, 67u}) ASSERT_TRUE(synth->ShortMsg(0x90 | (key << 8)));
    RenderMs(*synth, 3000);  // the release tail
    EXPECT_EQ(Peak(RenderMs(*synth, 100)), 0);
}

TEST(MidiOut, DeviceListStartsWithTheBuiltInSynthesiserAndItOpensOnTheNullDevice)
{
    const std::vector<std::string> names = tna::MidiOutDeviceNames();
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names[0].find("synthesiser"), std::string::npos);
    tna::SetNullAudio(true);
    std::string error;
    auto port = tna::OpenMidiOut(tna::kMidiMapper, &error);
    ASSERT_TRUE(port) << error;
    // On the null audio device the port still accepts note-on messages for key 0x3C, at velocity
    // 0x7F and then 0.
    EXPECT_TRUE(port->ShortMsg(0x7F3C90));
    EXPECT_TRUE(port->ShortMsg(0x003C90));
    EXPECT_FALSE(port->ShortMsg(0xF0));  // not a channel message
    EXPECT_FALSE(tna::OpenMidiOut(int(names.size()) + 5));
}

TEST(MidiOut, AnInjectedOpenerReplacesTheDevices)
{
    tna::SetMidiOutOpener([](int, std::string* error) -> std::unique_ptr<tna::MidiOutPort> {
        *error = "refused";
        return nullptr;
    });
    std::string error;
    EXPECT_FALSE(tna::OpenMidiOut(-1, &error));
    EXPECT_EQ(error, "refused");
    // An empty opener restores normal device opening for later tests.
    tna::SetMidiOutOpener({});
}

}  // namespace
