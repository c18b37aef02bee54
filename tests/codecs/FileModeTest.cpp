// Every writer gives a new file the mode the umask allows and leaves the mode
// of a file it overwrites alone; a failed picture save leaves the old file whole.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FspFile.h"
#include "PaletteExport.h"
#include "PictureFiles.h"
#include "SafeFile.h"

namespace fs = std::filesystem;

namespace {

// The mask 07777 keeps the permission and special bits and drops the file-type bits. A failed stat
// returns 0, so a missing file fails the mode check.
mode_t ModeOf(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0;
}

class FileMode : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("tna-modes-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // With umask 022, a new file created with 0666 ends up 0644. The previous mask is kept so
        // TearDown can restore it.
        oldMask_ = ::umask(022);
        // Pixel (x, y) gets Rgb(30x, 40y, 90), so the corner (6, 4) is Rgb(180, 160, 90); the
        // read-back check below relies on this.
        picture_.Create(7, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) picture_.SetPixel(x, y, geo::Rgb(30 * x, 40 * y, 90));
        scheme_.name = "modes";
        scheme_.count = 2;
        scheme_.colors = {0x0000FF, 0x00FF00};
    }
    void TearDown() override
    {
        ::umask(oldMask_);
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    fs::path dir_;
    mode_t oldMask_ = 0;
    geo::Image picture_;
    FavoriteScheme scheme_;
};

TEST_F(FileMode, NewFilesFollowTheUmaskAndOverwrittenFilesKeepTheirMode)
{
    const struct {
        const char* name;
        std::function<FileResult(const std::string&)> write;
    } writers[] = {
        {"shot.gif", [&](const std::string& p) { return SaveRasterPicture(p, picture_); }},
        {"shot.png", [&](const std::string& p) { return SaveRasterPicture(p, picture_); }},
        {"shot.tif", [&](const std::string& p) { return SaveRasterPicture(p, picture_); }},
        {"kept.fsp", [&](const std::string& p) { return FspFile::Save(p, {scheme_}); }},
        {"swatches.aco", [&](const std::string& p) { return PaletteExport::Export(p, {scheme_}, {}); }},
    };
    for (const auto& w : writers) {
        const std::string path = Path(w.name);
        ASSERT_TRUE(w.write(path)) << w.name;
        EXPECT_EQ(ModeOf(path), 0644u) << w.name << " new";

        // Setting 0640 before the second write means the file can only still be 0640 afterwards if
        // the overwrite kept the existing mode.
        ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
        ASSERT_TRUE(w.write(path)) << w.name;
        EXPECT_EQ(ModeOf(path), 0640u) << w.name << " overwritten";
    }
    // The pictures read back whole after going through memory.
    for (const char* name : {"shot.gif", "shot.png", "shot.tif"}) {
        RasterFile file;
        ASSERT_TRUE(LoadRasterPicture(Path(name), file)) << name;
        EXPECT_EQ(file.image.Width(), 7);
        EXPECT_EQ(file.image.Height(), 5);
        EXPECT_EQ(file.image.GetPixel(6, 4), geo::Rgb(180, 160, 90)) << name;
    }
    // The five writers leave exactly five files, so any temporary file left behind by a save
    // raises the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 5) << "no temporary file left";
}

TEST_F(FileMode, APictureSaveThatFailsLeavesTheOldFileWhole)
{
    for (const char* name : {"old.gif", "old.png"}) {
        const std::string path = Path(name);
        std::ofstream(path) << "the user's picture";
        // The write limit is set only around this one save and put back to -1 before the checks
        // and the next loop pass.
        SafeFileTesting::FailWritesAfter(16);
        const FileResult r = SaveRasterPicture(path, picture_);
        SafeFileTesting::FailWritesAfter(-1);
        EXPECT_FALSE(r) << name << ": a full disk is a failure";
        // The error message must include the file's path.
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
        std::ifstream in(path);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's picture") << name;
    }
    // Only the two old files may remain in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2) << "no temporary file left";
}

}  // namespace
