// The MIDI keyboard source on an injected input port: the keys held become the
// note table, the analyser's MIDI path gives one voice per key, and the chord
// list names the chord.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ChordDef.h"
#include "HeldChord.h"
#include "MidiOut.h"
#include "MusicAnalyser.h"
#include "TalMidiKeyboard.h"

namespace {

// Stands in for the sequencer: hands the keys pressed in the test to the
// port's listener.
struct InjectedPort {
    std::function<void(std::uint32_t)> listener;
    std::string portName;
    bool refuse = false;

    InjectedPort()
    {
        tna::SetMidiInOpener([this](const std::string& name, std::function<void(std::uint32_t)> onMessage) {
            portName = name;
            if (refuse)
                return std::unique_ptr<tna::MidiIn>();
            listener = std::move(onMessage);
            return std::make_unique<tna::MidiIn>();
        });
    }
    ~InjectedPort() { tna::SetMidiInOpener(nullptr); }
    void Key(bool down, int key, int velocity = 100)
    {
        listener((down ? 0x90u : 0x80u) | (std::uint32_t(key) << 8) | (std::uint32_t(velocity) << 16));
    }
};

ChordSet Chords()
{
    ChordSet set;
    EXPECT_EQ(ReadChordFile(std::string(TINTONIA_BIN_DIR) + "/SetUp/Consona.csd", set).error, "");
    return set;
}

TEST(MidiKeyboard, HeldKeysAreVoicesAndANamedChord)
{
    InjectedPort port;
    TalMidiKeyboard keyboard;
    ASSERT_EQ(keyboard.RefreshDevices(), 1);
    EXPECT_STREQ(keyboard.DeviceName(0), "Tintonia");
    ASSERT_TRUE(keyboard.OpenSource(""));
    EXPECT_EQ(port.portName, "Tintonia") << "the piano's port";
    MidiNoteTable table;
    EXPECT_FALSE(keyboard.GetNoteTable(table)) << "no table before Play";
    ASSERT_TRUE(keyboard.Play());

    port.Key(true, 60, 90);
    port.Key(true, 64, 70);
    port.Key(true, 67, 50);
    port.Key(true, 62, 40);
    port.Key(false, 62);  // D pressed and let go
    ASSERT_TRUE(keyboard.GetNoteTable(table));
    EXPECT_EQ(table.notes[0][60].loudness, 90);
    EXPECT_NEAR(table.notes[0][60].frequency, 261.63, 0.01);
    EXPECT_FALSE(table.notes[0][62].present);

    CMusicAnalyser analyser;
    MusicVoice voices[CMusicAnalyser::kMaxMidiVoices];
    const int count = analyser.AnalyseMidi(table, voices);
    ASSERT_EQ(count, 3);
    EXPECT_NEAR(voices[0].frequency, 261.63, 0.01) << "the loudest key first";
    EXPECT_EQ(HeldChordName(Chords(), table), "C Major");

    port.Key(true, 67, 0);  // a note-on of velocity 0 lets go
    ASSERT_TRUE(keyboard.GetNoteTable(table));
    EXPECT_FALSE(table.notes[0][67].present);
}

TEST(MidiKeyboard, ChordNamesFollowTheHeldPitchClasses)
{
    const ChordSet chords = Chords();
    const struct {
        std::vector<int> keys;
        const char* name;
    } cases[] = {
        {{60, 64, 67}, "C Major"},
        {{72, 76, 79}, "C Major"},      // an octave up
        {{64, 67, 72}, "E MajorInv1"},  // the list names an inversion from its lowest key
        {{57, 60, 64}, "A Minor"},
        {{60, 72}, ""},  // one pitch class is no chord
        {{60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70}, ""},
    };
    for (const auto& c : cases) {
        MidiNoteTable table{};
        for (int key : c.keys) table.notes[0][key] = MidiNoteEntry{1, 100, 0};
        EXPECT_EQ(HeldChordName(chords, table), c.name) << c.keys.front();
    }
}

TEST(MidiKeyboard, WithoutASequencerThereIsNoPortToOffer)
{
    InjectedPort port;
    port.refuse = true;
    TalMidiKeyboard keyboard;
    EXPECT_FALSE(keyboard.OpenSource(""));
    EXPECT_NE(std::string(keyboard.ErrorText()).find("no MIDI sequencer"), std::string::npos);
    EXPECT_FALSE(keyboard.Play());
    tna::SetMidiInOpener(nullptr);
    if (!tna::MidiInAvailable()) {
        EXPECT_EQ(keyboard.RefreshDevices(), 0);
        EXPECT_EQ(keyboard.DeviceName(0), nullptr) << "the choice is absent";
    }
}

}  // namespace
