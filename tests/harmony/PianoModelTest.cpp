/*
 * Checks PianoModel built from the chord set read out of the shipped Chord.csd. It covers chords
 * recognised from keys in the order they were pressed, the seven-key limit and MarkRestart, both
 * of which clear the keys, and renumbering on release. It also covers choosing a root and then a
 * chord, which presses that chord's keys, the refusal of chords whose keys fall outside octaves 5
 * and 6, and the OK values with the two-key minimum. Each test builds a fresh model through
 * ShippedPiano, so no pressed keys carry over from one test to the next.
 */
#include "PianoModel.h"

#include <gtest/gtest.h>

namespace {

// A failed read is recorded by EXPECT_TRUE with its error text, but the model is still built from
// whatever the set then holds and returned, so the test goes on and fails later on its own
// assertions.
PianoModel ShippedPiano()
{
    ChordSet set;
    const FileResult r = ReadChordFile(TINTONIA_BIN_DIR "/SetUp/Chord.csd", set, 3);
    EXPECT_TRUE(r) << r.error;
    return PianoModel(set);
}

TEST(PianoModel, RecognisesChordsPressedInTheirOrder)
{
    PianoModel piano = ShippedPiano();
    // Notes 0, 4, 7 pressed in this order are recognised as chord 0, "Major", at root item 0; the
    // same notes pressed in reverse below match no chord and no root, so recognition depends on
    // the press order.
    for (int note : {0, 4, 7}) piano.Press(note, 0);
    EXPECT_EQ(piano.ChordName(), "Major");
    EXPECT_EQ(piano.ChordIndex(), 0);
    EXPECT_EQ(piano.RootItem(), 0);

    PianoModel reversed = ShippedPiano();
    for (int note : {7, 4, 0}) reversed.Press(note, 0);
    EXPECT_EQ(reversed.ChordIndex(), PianoModel::kNoChord);
    EXPECT_EQ(reversed.RootItem(), PianoModel::kNoRoot);
}

TEST(PianoModel, EighthPressAndRestartClear)
{
    PianoModel piano = ShippedPiano();
    for (int k = 0; k < 7; ++k) EXPECT_TRUE(piano.Press(k, 0));
    EXPECT_EQ(piano.KeyCount(), 7);
    // Seven presses succeed; the eighth returns false and empties every key instead of adding one,
    // and KeyNumber(0, 0) then reads 0, so the first key pressed has lost its number too.
    EXPECT_FALSE(piano.Press(0, 1));
    EXPECT_EQ(piano.KeyCount(), 0);
    EXPECT_EQ(piano.KeyNumber(0, 0), 0);

    piano.Press(2, 0);
    // After MarkRestart the next press also clears the keys rather than adding to them, and
    // returns false.
    piano.MarkRestart();
    EXPECT_FALSE(piano.Press(4, 0));
    EXPECT_EQ(piano.KeyCount(), 0);
}

TEST(PianoModel, ReleaseRenumbersTheLaterKeys)
{
    PianoModel piano = ShippedPiano();
    const int notes[] = {0, 4, 7, 11};
    for (int n : notes) piano.Press(n, 0);
    // Releasing the second of four keys drops the count to 3 and moves each later key down one
    // place: note 7 goes from number 3 to 2 and note 11 from 4 to 3. KeyNote counts from 0, so
    // KeyNote(1) is 7.
    piano.Release(4, 0);
    EXPECT_EQ(piano.KeyCount(), 3);
    EXPECT_EQ(piano.KeyNumber(7, 0), 2);
    EXPECT_EQ(piano.KeyNumber(11, 0), 3);
    EXPECT_EQ(piano.KeyNote(1), 7);
    EXPECT_EQ(piano.KeyNote(2), 11);
    // A key that carries no number changes nothing.
    piano.Release(5, 1);
    EXPECT_EQ(piano.KeyCount(), 3);
}

TEST(PianoModel, RootAndChordPressTheChordsKeys)
{
    PianoModel piano = ShippedPiano();
    // Choosing root 4 returns the chord names to offer; choosing Major from there presses notes 4,
    // 8 and 11 in octave 0, numbered 1, 2 and 3 in that order.
    const auto names = piano.ChooseRoot(4);
    ASSERT_FALSE(names.empty());
    ASSERT_TRUE(piano.ChooseChord("Major"));
    EXPECT_EQ(piano.KeyCount(), 3);
    EXPECT_EQ(piano.KeyNumber(4, 0), 1);
    EXPECT_EQ(piano.KeyNumber(8, 0), 2);
    EXPECT_EQ(piano.KeyNumber(11, 0), 3);
    const auto ok = piano.OkValues();
    EXPECT_EQ(ok[0], 120);
    EXPECT_EQ(ok[2], 330);
}

TEST(PianoModel, ChordWithoutARootStartsAtC)
{
    PianoModel piano = ShippedPiano();
    // Clear followed by the unrecognised 1, 2, 3 leaves no root chosen, so choosing Minor must
    // start from item 0 with the hue back at 0 and press notes 0 and 3 as keys 1 and 2.
    piano.ChooseRoot(9);
    piano.Clear();
    for (int note : {1, 2, 3}) piano.Press(note, 0);  // no chord: the root list shows "------"
    ASSERT_EQ(piano.RootItem(), PianoModel::kNoRoot);
    ASSERT_TRUE(piano.ChooseChord("Minor"));
    EXPECT_EQ(piano.RootItem(), 0);
    EXPECT_EQ(piano.RootHue(), 0) << "the root hue goes back to C with the list";
    EXPECT_EQ(piano.KeyNumber(0, 0), 1);
    EXPECT_EQ(piano.KeyNumber(3, 0), 2);
}

TEST(PianoModel, ChordsThatLeaveTheKeyboardAreRefused)
{
    PianoModel piano = ShippedPiano();
    // Find a chord whose middle note climbs past the upper octave at root B.
    piano.ChooseRoot(11);
    // Every chord name is tried on a fresh model at root 11: a refused chord must leave no keys
    // pressed, an accepted one must keep each key in octave 5 or 6, and at least one chord must be
    // refused.
    bool refusedOne = false;
    for (const std::string& name : piano.AllChordNames()) {
        PianoModel p = ShippedPiano();
        p.ChooseRoot(11);
        if (!p.ChooseChord(name)) {
            refusedOne = true;
            EXPECT_EQ(p.KeyCount(), 0) << name;
        }
        for (int k = 0; k < p.KeyCount(); ++k) EXPECT_TRUE(p.KeyOctave(k) == 5 || p.KeyOctave(k) == 6) << name;
    }
    EXPECT_TRUE(refusedOne);
}

TEST(PianoModel, OkValuesAndTheTwoKeyMinimum)
{
    PianoModel piano = ShippedPiano();
    // One key is not enough to accept; a second key, in another octave, makes CanAccept true.
    piano.Press(11, 1);
    EXPECT_FALSE(piano.CanAccept());
    piano.Press(0, 0);
    EXPECT_TRUE(piano.CanAccept());
    EXPECT_EQ(piano.OkValues()[0], 331);
    EXPECT_EQ(piano.OkValues()[1], 0);
}

}  // namespace
