// The table of contents and the track file names.
#include <gtest/gtest.h>

#include "CdTableOfContents.h"
#include "CdTrackList.h"
#include "FakeCdBus.h"

namespace {

using test::FakeTrack;
using test::MakeToc;

// Holds the result and the table together, so tests can unpack both with a structured binding.
struct Parsed {
    FileResult result;
    cd::TableOfContents toc;
};

Parsed Parse(const std::vector<std::uint8_t>& reply)
{
    Parsed parsed;
    parsed.result = cd::ParseTableOfContents(reply.data(), reply.size(), parsed.toc);
    return parsed;
}

TEST(CdToc, TracksGetTheirAddressesLengthsAndNames)
{
    // Tracks start at 0, 15000 and 32000, with the lead-out at 50000, so the lengths are 15000,
    // 17000 and 18000. Track() takes an index from 0, so index 2 is track number 3.
    const auto [result, toc] = Parse(MakeToc(1, {{0}, {15000}, {32000}}, 50000));
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(toc.firstTrack, 1);
    EXPECT_EQ(toc.lastTrack, 3);
    ASSERT_NE(toc.Track(2), nullptr);
    EXPECT_EQ(toc.Track(1)->firstFrame, 15000u);
    EXPECT_EQ(toc.Track(1)->length, 17000u);
    EXPECT_EQ(toc.Track(2)->length, 18000u);
    EXPECT_EQ(toc.Track(2)->number, 3);
    EXPECT_EQ(toc.Track(2)->name, "Track 3");
    EXPECT_EQ(toc.Track(3), nullptr);
    // Indexes below 0 or at or past the track count give null.
    EXPECT_EQ(toc.Track(-1), nullptr);

    // A table that starts at track 3 has no tracks 1 and 2.
    const auto [laterResult, later] = Parse(MakeToc(3, {{0}, {100}}, 200));
    ASSERT_TRUE(laterResult);
    EXPECT_EQ(later.Track(1), nullptr);
    EXPECT_EQ(later.Track(2)->length, 100u);
    EXPECT_EQ(later.Track(3)->name, "Track 4");
}

TEST(CdToc, AnEnhancedCdShortensTheAudioTrackBeforeItsDataTrack)
{
    // Lead-out (6750) + lead-in (4500) + pregap (150) lie between the sessions.
    const auto [result, toc] = Parse(MakeToc(1, {{0}, {20000}, {60000, true}}, 90000));
    ASSERT_TRUE(result);
    // Track 2 runs from 20000 to 60000, and 40000 − 11400 = 28600 because the track after it holds
    // data. The data track keeps 90000 − 60000 = 30000.
    EXPECT_EQ(toc.Track(1)->length, 40000u - 11400u);
    EXPECT_EQ(toc.Track(0)->length, 20000u) << "only the track before the data track";
    EXPECT_EQ(toc.Track(2)->dataFlag, 1);
    EXPECT_EQ(toc.Track(2)->name, "Data Track");
    EXPECT_EQ(toc.Track(2)->length, 30000u);

    // A short audio track keeps its length; a data track first shortens nothing.
    EXPECT_EQ(Parse(MakeToc(1, {{0}, {11400, true}}, 20000)).toc.Track(0)->length, 11400u);
    const cd::TableOfContents dataFirst = Parse(MakeToc(1, {{0, true}, {20000}}, 40000)).toc;
    EXPECT_EQ(dataFirst.Track(0)->length, 20000u);
    EXPECT_EQ(dataFirst.Track(1)->length, 20000u);
}

TEST(CdToc, UntrustworthyTablesAreRefused)
{
    const auto good = MakeToc(1, {{0}, {1000}}, 2000);
    // In the reply, byte 2 is the first track number and byte 3 the last. `with` changes one byte,
    // and `cut` drops bytes from the end of the 28-byte good reply.
    auto with = [&good](std::size_t at, std::uint8_t value) {
        auto reply = good;
        reply[at] = value;
        return reply;
    };
    auto cut = [&good](std::size_t length) { return std::vector<std::uint8_t>(good.begin(), good.begin() + length); };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> reply;
        const char* error;
    } cases[] = {
        {"first track 0", with(2, 0), "first track 0"},
        {"first track 100", with(2, 100), "first track 100"},
        {"last track 100", with(3, 100), "last track 100"},
        {"last below first", with(3, 0), "last track 0"},
        {"last below first",
            [&] {
                auto r = with(2, 5);
                r[3] = 4;
                return r;
            }(),
            "before first track 5"},
        {"shorter than it claims", cut(good.size() - 1), "table of contents: claims 28 bytes but holds 27"},
        {"too short for its tracks", with(3, 3), "28 bytes, too short for tracks 1 to 3"},
        {"header only", cut(3), "3 bytes, shorter than its 4-byte header"},
        {"a track ending before it starts", MakeToc(1, {{0}, {3000}}, 2000), "track 2 ends before it starts"},
    };
    for (const Case& c : cases) {
        const auto [result, toc] = Parse(c.reply);
        EXPECT_FALSE(result) << c.what;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
        // A refused table is left empty, with no tracks and last track 0.
        EXPECT_EQ(toc.Track(0), nullptr) << c.what;
        EXPECT_EQ(toc.lastTrack, 0) << c.what;
    }
}

TEST(CdTrackNames, TheTrackComesFromTheTwoDigitsAfterTrack)
{
    struct Case {
        const char* name;
        int index;
    } cases[] = {
        {"Track05.cda", 4},
        {"Track12.cda", 11},
        {"/dev/sr1/Track99.cda", 98},
        {"Track01.CDA", 0},
        {"Track00.cda", -1},
        {"Track5.cda", -1},  // 10 characters, '.' where the units digit belongs
        {"Track05.c", -1},   // shorter than 10 characters
        {"/x/Trk05", -1},    // base name shorter than 10
        {"TrackA5.cda", -1},
        {"", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(cd::TrackIndexFromName(c.name), c.index) << c.name;
    EXPECT_EQ(cd::TrackIndexFromName(nullptr), -1);

    // The number is written with two digits under the drive's folder. Track 0 gives an empty name.
    EXPECT_EQ(cd::TrackFileName("/dev/sr1", 5), "/dev/sr1/Track05.cda");
    EXPECT_EQ(cd::TrackFileName("/dev/sr0", 0), "");
    EXPECT_EQ(cd::DriveFromName("/dev/sr1/Track05.cda"), "/dev/sr1");
    EXPECT_EQ(cd::DriveFromName("Track05.cda"), "");
    // 75 × 125 + 74 frames is 125 whole seconds; the leftover 74 frames are dropped, which gives
    // 2:05.
    EXPECT_EQ(cd::FormatTrackLength(75 * 125 + 74), "2:05");
}

TEST(CdOffers, AudioTracksOfEachDriveDataTracksLeftOutAndAnEmptyDriveShownOnly)
{
    cd::CdDriveEntry withDisc{"/dev/sr0", "ACME DVD-RW", {}};
    withDisc.tracks = {{1, 15000, 200, false, "Track 1", "/dev/sr0/Track01.cda"},
        {2, 4500, 60, true, "Data Track", "/dev/sr0/Track02.cda"},
        {3, 300000, 4000, false, "Track 3", "/dev/sr0/Track03.cda"}};
    const cd::CdDriveEntry empty{"/dev/sr1", "", {}};
    // Track 2 holds data and is left out. The empty drive gets one line that cannot be selected
    // and shows its device because its description is empty.
    const std::vector<cd::CdOffer> offers = cd::CdOffers({withDisc, empty});
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[0].text, "Audio CD (ACME DVD-RW): Track 01  3:20");
    EXPECT_EQ(offers[0].fileName, "/dev/sr0/Track01.cda");
    EXPECT_TRUE(offers[0].selectable);
    // 4000 seconds is 1 hour, 6 minutes and 40 seconds. Only lengths of an hour or more get the
    // hours field.
    EXPECT_EQ(offers[1].text, "Audio CD (ACME DVD-RW): Track 03  1:06:40") << "the data track is left out";
    EXPECT_EQ(offers[2].text, "Audio CD (/dev/sr1): no audio disc");
    EXPECT_FALSE(offers[2].selectable);
    EXPECT_TRUE(cd::CdOffers({}).empty());
    for (const auto& [seconds, text] : {std::pair{0u, "0:00"}, std::pair{59u, "0:59"}, std::pair{3599u, "59:59"}})
        EXPECT_EQ(cd::TrackLengthText(seconds), text);
}

}  // namespace
