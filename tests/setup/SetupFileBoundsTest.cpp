#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ChordDef.h"
#include "ColorSystem.h"
#include "ColorTables.h"
#include "HearingThreshold.h"
#include "MonitorState.h"
#include "SafeFile.h"

namespace {

namespace fs = std::filesystem;

// Every setup file is read whole through one bounded reader: a FIFO in its
// place is given up instead of stalling the start, and a file far larger than
// its format allows is refused before it is held in memory.
class SetupFileBounds : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path() / ("tintonia-bounds-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
        SafeFileTesting::SetPipeWait(100);
    }
    void TearDown() override
    {
        SafeFileTesting::SetPipeWait(-1);
        fs::remove_all(folder_);
    }

    struct Reader {
        const char* name;
        std::size_t most;  // the largest file the reader takes
        std::function<FileResult(const std::string&)> read;
    };
    std::vector<Reader> Readers() const
    {
        return {
            {"Chord.csd", 1u << 20,
                [](const std::string& p) {
                    ChordSet set;
                    return ReadChordFile(p, set);
                }},
            {"ColorSystem.csd", kMostColorTableBytes,
                [this](const std::string& p) { return ColorTables(colors_, p).CheckFile(); }},
            {"ath.dat", 16u << 20,
                [](const std::string& p) {
                    std::vector<double> table;
                    return ReadAthFile(p, table);
                }},
            {"profile.icc", 64u << 20,
                [](const std::string& p) {
                    XyzValue white;
                    return ReadXyzTag(p, "wtpt", white);
                }},
            {"Monitor.csd", 1u << 20,
                [](const std::string& p) { return MonitorState().ReadSettings(fs::path(p).parent_path().string()); }},
        };
    }

    fs::path folder_;
    ColorSystem colors_;
};

TEST_F(SetupFileBounds, AFifoIsGivenUpAndAnOversizedFileRefused)
{
    for (const Reader& r : Readers()) {
        const std::string path = (folder_ / r.name).string();
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << r.name;
        FileResult result = r.read(path);
        EXPECT_FALSE(result) << r.name;
        EXPECT_NE(result.error.find("FIFO"), std::string::npos) << r.name << ": " << result.error;
        fs::remove(path);

        // A sparse file one byte over the limit: nothing of it is parsed.
        {
            std::ofstream(path, std::ios::binary) << "";
        }
        fs::resize_file(path, r.most + 1);
        result = r.read(path);
        EXPECT_FALSE(result) << r.name;
        EXPECT_NE(result.error.find("too large"), std::string::npos) << r.name << ": " << result.error;
        fs::remove(path);
    }
}

}  // namespace
