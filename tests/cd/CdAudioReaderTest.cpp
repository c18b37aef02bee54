// The CD reader on the fake bus: drive scan, handles, read-method detection and
// chunk reads.
#include <gtest/gtest.h>

#include "CdAudioReader.h"
#include "CdDriveScan.h"
#include "FakeCdBus.h"

namespace {

using test::CdOp;
using test::FakeCdBus;
using test::FakeDrive;
using test::MakeToc;

// Only the table of contents is set, numbered from track 1; every other field keeps the FakeDrive
// default, so each caller chooses which read commands the drive accepts.
FakeDrive DriveWithDisc(std::vector<test::FakeTrack> tracks, std::uint32_t leadOut)
{
    FakeDrive drive;
    drive.toc = MakeToc(1, tracks, leadOut);
    return drive;
}

// Copies just the `held` bytes, so a short last chunk is compared against exactly the frames it
// carries and not against the whole allocation.
std::vector<std::uint8_t> ChunkBytes(const cd::ChunkBuffer& chunk)
{
    return {chunk.Bytes(), chunk.Bytes() + chunk.held};
}

// Small chunks (20 frames, 3 retries, 2 in flight), the first drive, its table
// of contents read, and the track started: what every chunk test begins with.
::testing::AssertionResult StartTrackOfDrive0(cd::CdAudioReader& reader, int track)
{
    // The steps run in this order because a track can only be started from a table of contents,
    // and that table belongs to the selected drive. Each step returns its own failure message, so
    // a failing test names the step that broke.
    reader.SetReadSettings(20, 3, 2);
    if (!reader.SelectDrive(0))
        return ::testing::AssertionFailure() << "drive 0 not selected";
    if (!reader.ReadTableOfContents())
        return ::testing::AssertionFailure() << "table of contents not read";
    if (!reader.StartTrack(track))
        return ::testing::AssertionFailure() << "track " << track << " did not start";
    return ::testing::AssertionSuccess();
}

TEST(CdDriveScan, ListsOnlyCdDrivesWithTheirNames)
{
    FakeCdBus bus;
    bus.drives.resize(4);
    bus.drives[0].deviceType = 0;  // a disk
    bus.drives[1].vendor = "PLEXTOR";
    bus.drives[1].product = "DVDR   PX-760A";
    bus.drives[1].revision = "1.07";
    bus.drives[2].opens = false;
    // Drive 0 is a disk (type 0) and drive 2 does not open, so only bus entries 1 and 3 are
    // listed. `busIndex` keeps the position on the bus, not the position in the result.
    const auto drives = tna::ScanCdDrives(bus, 8);
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].busIndex, 1u);
    EXPECT_EQ(drives[0].vendor, "PLEXTOR");
    EXPECT_EQ(drives[0].product, "DVDR   PX-760A");
    EXPECT_EQ(drives[0].description, "PLEXTOR, DVDR   PX-760A v1.07 (/dev/fake1)");
    EXPECT_EQ(drives[1].device, "/dev/fake3");

    // Drives 1 and 3 plus eight new default drives make ten candidates, and the limit of 8 cuts
    // the list to eight.
    bus.drives.resize(12);
    EXPECT_EQ(tna::ScanCdDrives(bus, 8).size(), 8u) << "at most eight drives are listed";
}

TEST(CdHandles, SlotErrors)
{
    FakeCdBus bus;
    bus.drives.resize(18);
    bus.drives[17].deviceType = 0;
    cd::CdAudioReader reader(bus);

    cd::CdHandleRequest request;
    request.device = 0;
    // Handles are slot numbers counted from 1, so the first request gets handle 1. A second
    // request for the same device is refused while that handle is still held.
    const int first = reader.GetHandle(&request);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(reader.GetHandle(&request), 0);
    EXPECT_EQ(reader.TakeLastError(), cd::kDriveInUse);
    EXPECT_EQ(reader.TakeLastError(), cd::kNoError) << "taking the error clears it";

    // Devices 1 to 15 get handles 2 to 16. With device 0 holding handle 1, all sixteen slots are
    // now taken.
    for (std::uint8_t device = 1; device < 16; ++device) {
        request.device = device;
        EXPECT_EQ(reader.GetHandle(&request), device + 1);
    }
    request.device = 16;
    EXPECT_EQ(reader.GetHandle(&request), 0) << "a seventeenth handle";
    EXPECT_EQ(reader.TakeLastError(), cd::kNoFreeSlot);

    cd::ChunkBuffer buffer;
    buffer.Allocate(1);
    buffer.frameCount = 1;
    // 0, 17 and -1 all lie outside the handle range 1..16, so each is reported as a bad handle.
    for (const int bad : {0, 17, -1}) {
        EXPECT_FALSE(reader.ReadFrames(bad, buffer));
        EXPECT_EQ(reader.TakeLastError(), cd::kBadHandle) << bad;
    }
    // Handle 1 is valid here, so the refusal comes only from asking for two frames in a buffer
    // allocated for one.
    buffer.frameCount = 2;
    EXPECT_FALSE(reader.ReadFrames(1, buffer));
    EXPECT_EQ(reader.TakeLastError(), cd::kBufferTooSmall);
    buffer.frameCount = 1;

    // Handle 5 belongs to device 4. After it is released, the same number counts as a bad handle
    // both for a second release and for a read.
    EXPECT_TRUE(reader.ReleaseHandle(5));
    EXPECT_FALSE(reader.ReleaseHandle(5));
    EXPECT_EQ(reader.TakeLastError(), cd::kBadHandle) << "a released handle";
    EXPECT_FALSE(reader.ReadFrames(5, buffer));
    EXPECT_EQ(reader.TakeLastError(), cd::kBadHandle);

    // Slot 5 is free at this point, but device 17 is a disk, so the request is still refused.
    request.device = 17;
    EXPECT_EQ(reader.GetHandle(&request), 0);
    EXPECT_EQ(reader.TakeLastError(), cd::kNotCdDrive);
    request.device = 16;
    // Device 16 gets slot 5 because it is the only free slot, which shows that released slots are
    // reused.
    EXPECT_EQ(reader.GetHandle(&request), 5) << "the freed slot is given out again";

    // A null request and a request with version 2 are told apart by their error codes.
    EXPECT_EQ(reader.GetHandle(nullptr), 0);
    EXPECT_EQ(reader.TakeLastError(), cd::kNoRequest);
    cd::CdHandleRequest wrong;
    wrong.version = 2;
    EXPECT_EQ(reader.GetHandle(&wrong), 0);
    EXPECT_EQ(reader.TakeLastError(), cd::kBadRequest);
}

// Each case gives the drive one set of accepted commands and expects the read type number stored
// in the slot after the first chunk. The last case shows that when several methods work, the one
// giving type 2 wins.
TEST(CdDetection, ADriveWithOneReadMethodIsReadWithIt)
{
    struct Case {
        std::set<CdOp> supported;
        std::uint8_t type;
    } cases[] = {
        {{CdOp::ReadCdWhole}, 2},
        {{CdOp::ReadCdUser}, 1},
        {{CdOp::ModeSelectPages, CdOp::ModeSelectBlock, CdOp::Read10}, 8},
        {{CdOp::ModeSelectBlock, CdOp::Read10}, 4},
        {{CdOp::PauseResume, CdOp::ReadD8}, 5},
        {{CdOp::ReadD8}, 5},
        {{CdOp::ReadD4}, 6},
        {{CdOp::ReadCdUser, CdOp::ReadCdWhole, CdOp::ReadD4}, 2},
    };
    for (const Case& c : cases) {
        FakeCdBus bus;
        // Track 2 starts at frame 100, so the first 20-frame chunk must hold frames 100 to 119.
        bus.drives = {DriveWithDisc({{0}, {100}}, 300)};
        bus.drives[0].supported = c.supported;
        cd::CdAudioReader reader(bus);
        ASSERT_TRUE(StartTrackOfDrive0(reader, 1));
        const cd::ChunkBuffer* chunk = nullptr;
        ASSERT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::Read) << int(c.type);
        EXPECT_EQ(reader.SlotReadType(reader.CurrentHandle()), c.type);
        EXPECT_EQ(ChunkBytes(*chunk), test::SectorBytes(100, 20)) << int(c.type);
        // Only types 8 and 4 switch the drive to 2352-byte blocks while reading.
        if (c.type == 8 || c.type == 4) {
            EXPECT_EQ(bus.BlockLength(0), 2352u);
        }
        // Releasing the handle gives the drive its 2048-byte blocks back.
        reader.ReleaseHandle(reader.CurrentHandle());
        // The check covers every case, including those that never changed the block length.
        EXPECT_EQ(bus.BlockLength(0), 2048u) << int(c.type);
    }
}

TEST(CdDetection, TriesEachMethodThreeTimesInOrderAndRestoresTheDriveWhenItGivesUp)
{
    FakeCdBus bus;
    // The disc has a single track, starting at frame 0.
    bus.drives = {DriveWithDisc({{0}}, 300)};
    // Mode selects work, reads do not.
    bus.drives[0].supported = {CdOp::ModeSelectBlock, CdOp::ModeSelectPages, CdOp::PauseResume};
    cd::CdAudioReader reader(bus);
    ASSERT_TRUE(StartTrackOfDrive0(reader, 0));
    bus.ClearLog();

    const cd::ChunkBuffer* chunk = nullptr;
    // A failed read leaves `chunk` null, puts the slot back to automatic detection, sleeps once
    // for 1000, clears the error code and does not advance the frame. Status and sense still hold
    // the last refused command.
    EXPECT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::Failed);
    EXPECT_EQ(chunk, nullptr);
    EXPECT_EQ(reader.SlotReadType(reader.CurrentHandle()), cd::kReadAuto);
    EXPECT_EQ(bus.Sleeps(), std::vector<int>{1000});
    EXPECT_EQ(reader.LastError(), cd::kNoError) << "the failure clears the error";
    EXPECT_EQ(reader.CurrentFrame(), 0u) << "a failed read does not advance";
    EXPECT_EQ(reader.LastStatus(), tna::ScsiStatus::CheckCondition);
    EXPECT_EQ(reader.LastSense().key, tna::kSenseIllegalRequest);
    EXPECT_EQ(reader.LastSense().asc, 0x20) << "invalid command operation code";

    const std::vector<CdOp> order = {
        CdOp::ReadCdWhole, CdOp::ReadCdUser, CdOp::Read10, CdOp::Read10, CdOp::ReadD8, CdOp::ReadD4, CdOp::ReadD4};
    std::vector<CdOp> once;
    // `once` lists each method three times, which is 21 attempts for one full detection.
    for (CdOp op : order) once.insert(once.end(), 3, op);
    const auto reads = bus.Reads();
    // One read and three more: each runs the whole detection.
    ASSERT_EQ(reads.size(), 4 * once.size());
    for (std::size_t i = 0; i < reads.size(); ++i) {
        EXPECT_EQ(reads[i].op, once[i % once.size()]) << i;
        EXPECT_EQ(reads[i].lba, 0u);
        EXPECT_EQ(reads[i].frames, 20u);
    }

    // Every type that set 2352-byte blocks set 2048 again before the next type.
    std::vector<std::uint32_t> blockLengths;
    for (const auto& entry : bus.Log())
        if (entry.op == CdOp::ModeSelectBlock || entry.op == CdOp::ModeSelectPages)
            blockLengths.push_back(entry.blockLength);
    // One detection issues five mode selects with these lengths. Four detections give twenty, and
    // the drive ends at 2048.
    const std::vector<std::uint32_t> oneDetection = {2352, 2352, 2048, 2352, 2048};
    ASSERT_EQ(blockLengths.size(), 4 * oneDetection.size());
    for (std::size_t i = 0; i < blockLengths.size(); ++i)
        EXPECT_EQ(blockLengths[i], oneDetection[i % oneDetection.size()]) << i;
    EXPECT_EQ(bus.BlockLength(0), 2048u);
}

TEST(CdDetection, AReadThatLeavesTheFillPatternHasFailed)
{
    FakeCdBus bus;
    bus.drives = {DriveWithDisc({{0}}, 300)};
    bus.drives[0].supported = {CdOp::ReadCdWhole, CdOp::ReadCdUser};
    // The drive accepts READ CD (whole) but writes nothing, so the buffer keeps its fill pattern.
    // The reader counts that as a failure and moves on to READ CD (user), which is type
    // `kReadCdUser`.
    bus.drives[0].silent = {CdOp::ReadCdWhole};
    cd::CdAudioReader reader(bus);
    ASSERT_TRUE(StartTrackOfDrive0(reader, 0));
    const cd::ChunkBuffer* chunk = nullptr;
    ASSERT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::Read);
    EXPECT_EQ(reader.SlotReadType(reader.CurrentHandle()), cd::kReadCdUser);
    EXPECT_EQ(ChunkBytes(*chunk), test::SectorBytes(0, 20));
}

TEST(CdChunks, ChunksOverlapByTheReferenceFramesAndTheLastOneIsShort)
{
    FakeCdBus bus;
    // Track 2 covers frames 1000 to 1044, because the lead-out is at 1045, which makes 45 frames.
    bus.drives = {DriveWithDisc({{0}, {1000}}, 1045)};
    bus.drives[0].supported = {CdOp::ReadCdWhole};
    cd::CdAudioReader reader(bus);
    ASSERT_TRUE(StartTrackOfDrive0(reader, 1));
    EXPECT_EQ(reader.TrackLength(), 45u);
    bus.ClearLog();

    std::vector<std::uint8_t> all;
    const cd::ChunkBuffer* chunk = nullptr;
    std::vector<std::uint32_t> sizes;
    const cd::ChunkBuffer* previous = nullptr;
    // Each call hands out the other of the two buffers, so the previous chunk is never overwritten
    // by the read that follows it.
    while (reader.ReadNextChunk(chunk) == cd::ChunkResult::Read) {
        EXPECT_NE(chunk, previous) << "the two chunk buffers alternate";
        previous = chunk;
        sizes.push_back(chunk->held / cd::kFrameBytes);
        all.insert(all.end(), chunk->Bytes(), chunk->Bytes() + chunk->held);
    }
    // 45 frames come out as 20 + 20 + 5. The second read starts at 1017, three frames before the
    // first chunk ends at 1020, and reads 3 + 20 = 23 frames. The third starts at 1037 and reads 3
    // + 5 = 8 frames. The re-read overlap frames are compared with the previous chunk and are not
    // handed out again.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{20, 20, 5}));
    EXPECT_EQ(all, test::SectorBytes(1000, 45));
    const auto reads = bus.Reads();
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].lba, 1000u);
    EXPECT_EQ(reads[0].frames, 20u);
    EXPECT_EQ(reads[1].lba, 1017u);
    EXPECT_EQ(reads[1].frames, 23u);
    EXPECT_EQ(reads[2].lba, 1037u);
    EXPECT_EQ(reads[2].frames, 8u);
    EXPECT_EQ(reader.OverlapMismatches(), 0u);
    EXPECT_EQ(bus.Sleeps(), std::vector<int>{1000}) << "the end comes after a wait";

    // A move starts afresh, without an overlap; past the end is refused.
    EXPECT_TRUE(reader.MoveTo(44));
    ASSERT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::Read);
    EXPECT_EQ(ChunkBytes(*chunk), test::SectorBytes(1044, 1));
    EXPECT_TRUE(reader.MoveTo(45));
    EXPECT_FALSE(reader.MoveTo(46));
    EXPECT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::End);
}

TEST(CdChunks, ADriveThatReturnsOtherDataOnASecondReadIsNoticed)
{
    FakeCdBus bus;
    bus.drives = {DriveWithDisc({{0}}, 100)};
    bus.drives[0].supported = {CdOp::ReadCdWhole};
    int reads = 0;
    // Frame 19 reads differently the second time (the first chunk's last frame).
    bus.drives[0].sector = [&reads](std::uint32_t lba, std::uint32_t offset) {
        if (lba == 19 && offset == 0)
            ++reads;
        return std::uint8_t(lba == 19 && reads > 1 ? 0x42 : test::CountingSector(lba, offset));
    };
    cd::CdAudioReader reader(bus);
    ASSERT_TRUE(StartTrackOfDrive0(reader, 0));
    const cd::ChunkBuffer* chunk = nullptr;
    ASSERT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::Read);
    ASSERT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::Read);
    EXPECT_EQ(reader.OverlapMismatches(), 1u);
}

TEST(CdChunks, RetriesAReadThreeTimesBeforeItFails)
{
    FakeCdBus bus;
    bus.drives = {DriveWithDisc({{0}}, 100)};
    bus.drives[0].supported = {CdOp::ReadCdWhole};
    cd::CdAudioReader reader(bus);
    ASSERT_TRUE(StartTrackOfDrive0(reader, 0));
    const cd::ChunkBuffer* chunk = nullptr;
    // The first chunk settles the read method, so the attempts counted below are retries of that
    // one method and not a new detection.
    ASSERT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::Read);

    // Three failures followed by a success use all four attempts (the first read plus 3 retries),
    // with no sleep.
    bus.drives[0].failReads = 3;
    bus.ClearLog();
    ASSERT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::Read) << "the fourth try succeeds";
    EXPECT_EQ(bus.Reads().size(), 4u);
    EXPECT_TRUE(bus.Sleeps().empty());

    // Four failures use up every attempt: the result is Failed after one sleep of 1000, and the
    // frame stays where it was.
    bus.drives[0].failReads = 4;
    bus.ClearLog();
    const std::uint32_t before = reader.CurrentFrame();
    EXPECT_EQ(reader.ReadNextChunk(chunk), cd::ChunkResult::Failed);
    EXPECT_EQ(bus.Reads().size(), 4u);
    EXPECT_EQ(bus.Sleeps(), std::vector<int>{1000});
    EXPECT_EQ(reader.CurrentFrame(), before);
}

TEST(CdToc, EachDriveIsJudgedByItsOwnTable)
{
    FakeCdBus bus;
    // Drive 0 has three tracks. Drive 1, a default FakeDrive, refuses READ TOC.
    bus.drives = {DriveWithDisc({{0}, {100}, {200}}, 300), FakeDrive{}};
    cd::CdAudioReader reader(bus);
    ASSERT_TRUE(reader.SelectDrive(0));
    ASSERT_TRUE(reader.ReadTableOfContents());
    EXPECT_NE(reader.Track(2), nullptr);
    ASSERT_TRUE(reader.SelectDrive(1));
    // The refused read empties the reader's table instead of keeping the previous drive's tracks.
    EXPECT_FALSE(reader.ReadTableOfContents()) << "no disc in the second drive";
    EXPECT_EQ(reader.TocResult().error, "table of contents: READ TOC refused");
    EXPECT_EQ(reader.Track(0), nullptr) << "the first drive's tracks are gone";
    EXPECT_EQ(reader.Toc().lastTrack, 0);
}

}  // namespace
