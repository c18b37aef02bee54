// The CD player and the cdplay plug-in on the fake bus: opening tracks by name,
// reading, seeking, the track listing, and a track played through the host.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "CdTrackList.h"
#include "FakeCdBus.h"
#include "PlayerHarness.h"
#include "PlugInHost.h"
#include "SystemScsiBus.h"
#include "TalCdaOut.h"
#include "WaveOut.h"
#include "WindowMessage.h"

namespace {

using test::CdOp;
using test::FakeCdBus;
using test::FakeDrive;
using test::MakeToc;

// The size of a 20-frame chunk, which is the most one read of the player returns here.
constexpr std::uint32_t kChunkBytes = 20 * cd::kFrameBytes;

FakeDrive DriveWithDisc(std::vector<test::FakeTrack> tracks, std::uint32_t leadOut)
{
    FakeDrive drive;
    drive.toc = MakeToc(1, tracks, leadOut);
    // Accepting READ CD (whole) lets detection succeed on its first method, so these tests see no
    // failed reads.
    drive.supported = {CdOp::ReadCdWhole};
    return drive;
}

// A player reading the fake bus directly, with its format set as Open would.
struct OpenedPlayer {
    explicit OpenedPlayer(FakeCdBus& bus) : player(bus) { }
    bool Open(const char* name)
    {
        SourceInfo format;
        // The format filled in by OpenSource is thrown away; only the success result counts.
        return player.OpenSource(name, format);
    }
    std::int32_t Read(std::vector<std::uint8_t>& out, std::uint32_t capacity = kChunkBytes)
    {
        // The buffer is cut to the returned count, and a negative result leaves it empty. The
        // caller still gets the raw count, so it can tell -1 apart from 0.
        out.assign(capacity, 0);
        const std::int32_t count = Reader::Call(player, out.data(), capacity);
        out.resize(count > 0 ? std::size_t(count) : 0);
        return count;
    }
    // The derived struct only gives access to ReadData. Its member pointer is then applied to a
    // plain TalCdaOut, so the player under test needs no subclass.
    struct Reader : TalCdaOut {
        static std::int32_t Call(TalCdaOut& p, std::uint8_t* b, std::uint32_t c)
        {
            return (p.*(&Reader::ReadData))(b, c);
        }
    };
    TalCdaOut player;
};

TEST(TalCdaOut, PresentsItselfAsTheCdSource)
{
    FakeCdBus bus;
    TalCdaOut player(bus);
    EXPECT_STREQ(player.name, "TalCdaOut");
    EXPECT_EQ(player.version, 0x10008u);
    EXPECT_STREQ(player.filter, "CDDA Audio Tracks (*.CDA)|*.CDA|");
    // 44100 samples × 2 channels × 16 bits = 1411200 bits per second. The length stays 0 until a
    // track is open.
    EXPECT_EQ(player.GetBitRate(), 1411200u);
    EXPECT_EQ(player.GetLength(), 0u);
}

TEST(TalCdaOut, OpensTheTrackNamedOnTheFirstDriveThatHasIt)
{
    FakeCdBus bus;
    bus.drives = {
        FakeDrive{}, DriveWithDisc({{0}, {100}, {200}}, 300), DriveWithDisc({{0}, {100}, {200}, {300}, {400}}, 500)};
    // The drives are searched in order. Drive 0 has no disc, drive 1 has three tracks and drive 2
    // has five.
    bus.drives[0].toc.clear();  // no disc
    OpenedPlayer p(bus);

    // Track02 is found first on drive 1. The index counts from 0, and the length is 200 − 100 =
    // 100 frames.
    ASSERT_TRUE(p.Open("Track02.cda"));
    EXPECT_EQ(p.player.TrackIndex(), 1);
    EXPECT_EQ(p.player.Track().firstFrame, 100u);
    EXPECT_EQ(p.player.GetLength(), 100u * cd::kFrameBytes);
    EXPECT_STREQ(p.player.Path(), "Track02.cda");
    EXPECT_TRUE(p.player.IsOpen());

    bus.ClearLog();
    ASSERT_TRUE(p.Open("Track05.cda")) << "only the third drive's disc has five tracks";
    EXPECT_EQ(p.player.TrackIndex(), 4);
    EXPECT_EQ(p.player.Track().firstFrame, 400u);
    std::vector<std::uint8_t> bytes;
    ASSERT_GT(p.Read(bytes), 0);
    EXPECT_EQ(bus.Reads().back().device, 2u);

    // The drive named by the folder is tried first.
    ASSERT_TRUE(p.Open("/dev/fake2/Track02.cda"));
    bus.ClearLog();
    ASSERT_GT(p.Read(bytes), 0);
    EXPECT_EQ(bus.Reads().back().device, 2u);

    // A data track opens and reads like any other.
    FakeCdBus enhanced;
    // Track 2 spans 100 to 11600, but a data track follows it, so 11500 − 11400 = 100 frames. The
    // data track spans 11600 to 11700.
    enhanced.drives = {DriveWithDisc({{0}, {100}, {11600, true}}, 11700)};
    OpenedPlayer q(enhanced);
    ASSERT_TRUE(q.Open("Track03.cda"));
    EXPECT_EQ(q.player.Track().dataFlag, 1);
    EXPECT_EQ(q.player.GetLength(), 100u * cd::kFrameBytes);
    ASSERT_EQ(q.Read(bytes), std::int32_t(kChunkBytes));
    EXPECT_EQ(bytes, test::SectorBytes(11600, 20));
    ASSERT_TRUE(q.Open("Track02.cda"));
    EXPECT_EQ(q.player.GetLength(), 100u * cd::kFrameBytes) << "11500 frames less the gap between the sessions";

    // No drive has a sixth track, 00 is not a track, and the last two names do not have the
    // required form. A failed open also closes the track opened before it and clears the path.
    for (const char* name : {"Track06.cda", "Track00.cda", "Track2.cda", "Trk02.cd"}) {
        EXPECT_FALSE(p.Open(name)) << name;
        EXPECT_FALSE(p.player.IsOpen());
        EXPECT_STREQ(p.player.Path(), "");
    }
    FakeCdBus empty;
    OpenedPlayer none(empty);
    EXPECT_FALSE(none.Open("Track01.cda")) << "no drive";
}

TEST(TalCdaOut, ReadsTheTrackInChunksAndEndsAfterAWait)
{
    FakeCdBus bus;
    // Track 2 spans frames 150 to 194, which is 45 frames: chunks of 20, 20 and 5, then one wait
    // of 1000 before the reader returns end.
    bus.drives = {DriveWithDisc({{0}, {150}}, 195)};
    OpenedPlayer p(bus);
    ASSERT_TRUE(p.Open("Track02.cda"));
    bus.ClearLog();

    std::vector<std::uint8_t> all, bytes;
    std::vector<std::int32_t> counts;
    while (p.Read(bytes) > 0) {
        counts.push_back(std::int32_t(bytes.size()));
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(counts,
        (std::vector<std::int32_t>{
            std::int32_t(kChunkBytes), std::int32_t(kChunkBytes), std::int32_t(5 * cd::kFrameBytes)}));
    EXPECT_EQ(all, test::SectorBytes(150, 45));
    EXPECT_EQ(bus.Sleeps(), std::vector<int>{1000});

    // A smaller buffer gets the chunk in parts, nothing lost.
    p.player.Seek(0);
    all.clear();
    while (p.Read(bytes, 10000) > 0) all.insert(all.end(), bytes.begin(), bytes.end());
    EXPECT_EQ(all, test::SectorBytes(150, 45));
}

TEST(TalCdaOut, AFailedReadEndsTheDataAfterTheWait)
{
    FakeCdBus bus;
    bus.drives = {DriveWithDisc({{0}}, 100)};
    // The first chunk, frames 0 to 19, reads fine. The second chunk's read of frames 17 to 39
    // reaches frame 30 and fails all four attempts, so the result is -1 after one wait, and the
    // reader stays at frame 20.
    bus.drives[0].failFromFrame = 30;
    OpenedPlayer p(bus);
    ASSERT_TRUE(p.Open("Track01.cda"));
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(p.Read(bytes), std::int32_t(kChunkBytes));
    bus.ClearLog();
    EXPECT_EQ(p.Read(bytes), -1);
    EXPECT_EQ(bus.Sleeps(), std::vector<int>{1000});
    EXPECT_EQ(bus.Reads().size(), 4u);
    EXPECT_EQ(p.player.Reader().CurrentFrame(), 20u);
}

TEST(TalCdaOut, SeekMovesToTheByteAndOnlyOnSuccess)
{
    FakeCdBus bus;
    bus.drives = {DriveWithDisc({{0}, {150}}, 250)};
    OpenedPlayer p(bus);
    ASSERT_TRUE(p.Open("Track02.cda"));

    // Positions are byte offsets into the track, so 7 frames in means reading starts at disc frame
    // 157.
    ASSERT_TRUE(p.player.Seek(7 * cd::kFrameBytes));
    EXPECT_EQ(p.player.GetPosition(), 7 * cd::kFrameBytes);
    std::vector<std::uint8_t> bytes;
    ASSERT_GT(p.Read(bytes), 0);
    const auto frames = test::SectorBytes(157, 21);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(frames.begin(), frames.begin() + std::ptrdiff_t(kChunkBytes)));

    // Into the middle of a frame: whole samples, from that byte on.
    const std::uint32_t middle = 3 * cd::kFrameBytes + 1003;
    ASSERT_TRUE(p.player.Seek(middle));
    // The position is rounded down to a multiple of 4 bytes, one 16-bit stereo sample, so 1003
    // becomes 1000 and the data starts at byte 1000 of frame 153.
    EXPECT_EQ(p.player.GetPosition(), middle & ~3u);
    ASSERT_GT(p.Read(bytes), 0);
    const auto from3 = test::SectorBytes(153, 21);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 16),
        std::vector<std::uint8_t>(from3.begin() + 1000, from3.begin() + 1016));

    // Past the end: refused, and the position stays where the data is.
    ASSERT_TRUE(p.player.Seek(10 * cd::kFrameBytes));
    // The track has 100 frames (150 to 249), so a position of 101 frames is refused and the
    // position stays at 10 frames. The read then starts at frame 160, which is 3 frames into
    // `frames` (it begins at 157).
    EXPECT_FALSE(p.player.Seek(101 * cd::kFrameBytes));
    EXPECT_EQ(p.player.GetPosition(), 10 * cd::kFrameBytes);
    ASSERT_GT(p.Read(bytes), 0);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 8),
        std::vector<std::uint8_t>(frames.begin() + 3 * cd::kFrameBytes, frames.begin() + 3 * cd::kFrameBytes + 8));
    EXPECT_TRUE(p.player.Seek(100 * cd::kFrameBytes)) << "the very end";
}

TEST(CdTrackList, ListsEveryDriveWithItsDiscsTracks)
{
    FakeCdBus bus;
    // Track 1 spans 0 to 15000, track 2 spans 15000 to 30000 and is followed by a data track, and
    // the data track runs up to the lead-out at 45000.
    bus.drives = {DriveWithDisc({{0}, {75 * 200}, {75 * 400, true}}, 75 * 600), FakeDrive{}};
    bus.drives[1].product = "EMPTY DRIVE";
    const auto list = cd::ListCdTracks(bus);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].device, "/dev/fake0");
    EXPECT_EQ(list[0].description, "TINTONIA, FAKE CD-ROM v1.00 (/dev/fake0)");
    ASSERT_EQ(list[0].tracks.size(), 3u);
    // 15000 frames ÷ 75 frames per second = 200 seconds. Track 2 loses the 11400-frame gap because
    // the next track holds data.
    EXPECT_EQ(list[0].tracks[0].seconds, 200u);
    EXPECT_EQ(list[0].tracks[1].frames, 75u * 200 - 11400);
    EXPECT_EQ(list[0].tracks[1].title, "Track 2");
    EXPECT_EQ(list[0].tracks[1].fileName, "/dev/fake0/Track02.cda");
    EXPECT_TRUE(list[0].tracks[2].data);
    EXPECT_EQ(list[0].tracks[2].title, "Data Track");
    // Drive 1 refuses its table, so it is listed with no tracks instead of inheriting drive 0's
    // tracks.
    EXPECT_TRUE(list[1].tracks.empty()) << "no disc, and nothing of the first drive's";

    EXPECT_TRUE(cd::HasCdDrive(bus));
    FakeCdBus none;
    EXPECT_TRUE(cd::ListCdTracks(none).empty());
    EXPECT_FALSE(cd::HasCdDrive(none));
    none.drives.resize(1);
    none.drives[0].deviceType = 0;
    // An empty bus has no drive, and a bus holding only a disk device (type 0) has none either.
    EXPECT_FALSE(cd::HasCdDrive(none)) << "a disk is no CD drive";
}

TEST(CdTrackList, TheSystemBusWithoutADriveFindsNothingAndNothingOpens)
{
    // On a machine with CD drives this lists them; the test only asks that the
    // system's bus answers without failing.
    const auto list = cd::ListCdTracks(tna::SystemScsiBus());
    for (const auto& drive : list) EXPECT_FALSE(drive.device.empty());
    // The check is that the two queries agree on this machine, whatever drives it has.
    EXPECT_EQ(cd::HasCdDrive(tna::SystemScsiBus()), !list.empty());
    if (!list.empty())
        GTEST_SKIP() << "this machine has a CD drive";
    TalCdaOut player(tna::SystemScsiBus());
    SourceInfo format;
    EXPECT_FALSE(player.OpenSource("Track01.cda", format));
}

// Collects everything the null audio output plays. Take appends under the mutex so that appends
// are serialized, and `played` is only compared after the tap has been removed.
struct Tap {
    std::mutex mutex;
    std::vector<std::uint8_t> played;
    static void Take(const std::uint8_t* data, std::size_t size, void* context)
    {
        Tap* tap = static_cast<Tap*>(context);
        std::lock_guard lock(tap->mutex);
        tap->played.insert(tap->played.end(), data, data + size);
    }
};

TEST(CdPlay, ATrackPlaysThroughTheHostSampleForSample)
{
    FakeCdBus bus;
    // Track 2: 70 frames (0.93 s), read as chunks of 20 with 3 frames read again.
    bus.drives = {DriveWithDisc({{0}, {300}}, 370)};
    bus.drives[0].supported = {CdOp::ModeSelectBlock, CdOp::Read10};
    // The plug-in is loaded from a shared library, so `installed` is the only thing that puts this
    // fake bus under it.
    test::InstalledBus installed(bus);
    tna::SetNullAudio(true);
    Tap tap;
    tna::SetNullAudioTap(&Tap::Take, &tap);

    tna::MessageQueue queue;
    tna::SetMessageDispatcher(&queue);
    test::RecordingWindow recorder;
    const HWND window = tna::RegisterWindow(&recorder);
    {
        PlugInHost host;
        ASSERT_EQ(host.LoadPlugIn(window, 20, 47040, std::string(TINTONIA_BIN_DIR) + "/cdplay.so"), 1);
        const AudioSourceInterface* source = host.PlugIn(0);
        EXPECT_STREQ(source->name, "TalCdaOut");
        EXPECT_EQ(source->type, kSourcePcmFile);
        EXPECT_EQ(host.IsSupported("/dev/fake0/Track02.cda"), 1);
        ASSERT_EQ(host.OpenFile("/dev/fake0/Track02.cda"), 1);
        EXPECT_EQ(host.GetSampleRate(), 44100u);
        EXPECT_EQ(host.GetChannels(), 2u);
        EXPECT_EQ(host.GetBitsPerSample(), 16u);
        EXPECT_EQ(host.GetLength(), 70u * cd::kFrameBytes);
        EXPECT_EQ(source->GetBitRate(source->player), 1411200u);
        ASSERT_EQ(host.Play(), 1);

        // Messages are pumped in 10 ms waits until WM_SOURCE_ENDED arrives or ten seconds pass, so
        // a hang fails the test instead of blocking it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (recorder.Count(WM_SOURCE_ENDED) == 0 && std::chrono::steady_clock::now() < end) queue.WaitAndPump(10);
        EXPECT_EQ(recorder.Count(WM_SOURCE_ENDED), 1);
        EXPECT_EQ(host.IsStopped(), 1);
    }
    tna::SetNullAudioTap(nullptr, nullptr);
    // The host is gone at this point. This pump delivers any messages still queued before the
    // recorder's counts are checked.
    queue.Pump();
    tna::UnregisterWindow(window);
    tna::SetMessageDispatcher(nullptr);

    EXPECT_EQ(recorder.Count(WM_SOURCE_OPENED), 1);
    EXPECT_EQ(recorder.Count(WM_SOURCE_FAILED), 0);
    EXPECT_EQ(tap.played, test::SectorBytes(300, 70)) << "the played bytes are the track's frames, once each";
    // The drive was read with overlapping chunks, and got its 2048-byte blocks back.
    std::vector<test::LoggedCommand> reads;
    // Failed detection attempts are left out.
    for (const auto& read : bus.Reads())
        if (read.ok)
            reads.push_back(read);
    // 70 frames are handed out as 20, 20, 20 and 10. The reads are 300×20, 317×23, 337×23 and
    // 357×13, each with 3 frames of overlap after the first.
    ASSERT_EQ(reads.size(), 4u);
    EXPECT_EQ(reads[0].lba, 300u);
    EXPECT_EQ(reads[1].lba, 317u);
    EXPECT_EQ(reads[3].frames, 13u);
    EXPECT_EQ(bus.BlockLength(0), 2048u);
}

}  // namespace
