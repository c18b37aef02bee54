// The piece summary: notes weighed by loudness and duration.
#include "PieceSummary.h"

#include "ConsonaSystem.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

MusicVoice Voice(float hz, float amplitude)
{
    MusicVoice v;
    v.frequency = hz;
    v.amplitude = amplitude;
    return v;
}

TEST(PieceSummary, NotesWeighByLoudnessAndDuration)
{
    PieceSummary summary;
    // A4 at 90 for 1 s; E5 at 80 (half as loud) for 2 s; C4 at 90 for 0.5 s,
    // twice in its frame (neighbouring bins of one partial: counted once), and
    // voices that carry nothing.
    const MusicVoice a4[] = {Voice(440, 90)};
    const MusicVoice e5[] = {Voice(659.3f, 80), Voice(0, 90), Voice(880, 0)};
    const MusicVoice c4[] = {Voice(261.6f, 90), Voice(262.5f, 90)};
    summary.Add(a4, 1, 1.0);
    summary.Add(e5, 3, 1.0);
    summary.Add(e5, 3, 1.0);
    summary.Add(c4, 2, 0.5);
    ConsonaSystem consona;
    const auto top = summary.Top(consona, 5);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].note, 69) << "equal weights: the lower note first";
    EXPECT_EQ(top[1].note, 76);
    EXPECT_EQ(top[2].note, 60);
    EXPECT_DOUBLE_EQ(top[0].weight, 0.5) << "10 dB below full amplitude: half as loud";
    EXPECT_DOUBLE_EQ(top[1].weight, 0.5);
    EXPECT_DOUBLE_EQ(top[2].weight, 0.25);
    EXPECT_EQ(summary.Top(consona, 1).size(), 1u);
}

}  // namespace
