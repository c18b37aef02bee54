// tintonia-cli cd-tracks --read: a track read from a fake drive into a WAVE file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliCommand.h"
#include "FakeCdBus.h"

// The tool's registered commands; RunCdTracks finds cd-tracks in it by name.
std::vector<CliCommand>& CliCommands();

namespace fs = std::filesystem;

namespace {

// Taken by value so data() gives writable char pointers. argv has no program name and no trailing
// null, so argc is just the argument count. Returns -1 if cd-tracks is not registered.
int RunCdTracks(std::vector<std::string> args)
{
    for (const CliCommand& command : CliCommands()) {
        if (command.name != "cd-tracks")
            continue;
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return command.run(static_cast<int>(argv.size()), argv.data());
    }
    return -1;
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CdTracksRead : public ::testing::Test {
protected:
    // Two audio tracks start at frames 0 and 100 with the lead-out at 160. Only whole-frame READ
    // CD is supported, so every other read form is refused.
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tna-cdtracks-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        test::FakeDrive drive;
        drive.toc = test::MakeToc(1, {{0}, {100}}, 160);
        drive.supported = {test::CdOp::ReadCdWhole};
        bus_.drives = {drive};
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    test::FakeCdBus bus_;
    // Declared after bus_, so the bus is installed only once it exists and is uninstalled before
    // it is destroyed.
    test::InstalledBus installed_{bus_};
};

// Track 2 spans frames 100 to 159, which is 60 frames. The file must be a 44-byte header followed
// by exactly those counting frames. The umask is fixed at 022 so that 0644 is the expected mode,
// then it is restored.
TEST_F(CdTracksRead, WritesTheTrackAsSixteenBitStereoWave)
{
    const fs::path out = dir_ / "track.wav";
    const mode_t mask = ::umask(022);
    const int status = RunCdTracks({"--read", "Track02.cda", out.string()});
    ::umask(mask);
    ASSERT_EQ(status, 0);
    const std::string bytes = ReadAll(out);
    constexpr std::uint32_t kData = 60 * 2352;  // 60 frames of CD audio
    ASSERT_EQ(bytes.size(), 44 + kData);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(36, 4), "data");
    const std::vector<std::uint8_t> sectors = test::SectorBytes(100, 60);
    EXPECT_EQ(bytes.substr(44), std::string(sectors.begin(), sectors.end()));
    struct stat info { };
    ASSERT_EQ(::stat(out.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

// Frame 130 falls inside track 2, so the rip fails part-way. The command must exit 1, report the
// sense failure, keep the old file byte for byte, and leave only that one entry in the folder.
TEST_F(CdTracksRead, ADriveThatFailsHalfWayLeavesTheOldFileWhole)
{
    bus_.drives[0].failFromFrame = 130;
    const fs::path out = dir_ / "track.wav";
    std::ofstream(out) << "an earlier rip";
    testing::internal::CaptureStderr();
    const int status = RunCdTracks({"--read", "Track02.cda", out.string()});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("not written"), std::string::npos) << said;
    EXPECT_NE(said.find("the drive failed to read (sense key"), std::string::npos) << said;
    EXPECT_EQ(ReadAll(out), "an earlier rip");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary file left";
}

// The listing is what the CD plug-in offers the music panel, with the names
// that open each track.
TEST_F(CdTracksRead, ListsTheTracksTheCdSourceOffersWithTheirNames)
{
    testing::internal::CaptureStdout();
    ASSERT_EQ(RunCdTracks({}), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    for (const char* expected : {": Track 01  0:01  ", "/Track01.cda\n", ": Track 02  0:00  ", "/Track02.cda\n"})
        EXPECT_NE(said.find(expected), std::string::npos) << expected << " in\n" << said;
}

}  // namespace
