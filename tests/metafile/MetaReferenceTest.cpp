// Rendering and conversion stay as they were: every reference drawing, the
// sample drawing and their conversions render pixel for pixel as the PNGs in
// tests/data/metafile-reference/ (made by scripts/metafile-references.sh),
// and each conversion gives the same bytes as recorded there.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "MetaRawRecordDrawings.h"
#include "PictureFiles.h"

namespace {

namespace fs = std::filesystem;

// Each rendered drawing is compared with name + ".png" in this folder, and conversions.txt here
// holds the recorded conversion lines.
const fs::path kReferences = fs::path(TINTONIA_TEST_DATA) / "metafile-reference";

// A file that cannot be opened gives an empty byte vector rather than an error.
meta::Bytes ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return meta::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MetaReferenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A per-process directory keeps parallel runs apart, and TearDown removes it with
        // everything rendered into it.
        dir_ = fs::temp_directory_path() / ("metareference-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The drawings are rebuilt for every test from the sample in the build tree; the first
        // test checks that the sample was among them.
        files_ = fixtures::AllReferenceFiles(ReadAll(fs::path(TINTONIA_BIN_DIR) / "SetUp/Preview_Samples/Harbour.wmf"));
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    std::vector<fixtures::NamedDrawing> files_;
};

TEST_F(MetaReferenceTest, RendersMatchTheReferencesPixelForPixel)
{
    ASSERT_TRUE(std::any_of(files_.begin(), files_.end(), [](const auto& f) { return f.first == "Harbour.wmf"; }))
        << "the sample drawing is built";
    for (const auto& [name, bytes] : files_) {
        SCOPED_TRACE(name);
        const std::string in = (dir_ / name).string(), out = (dir_ / (name + ".png")).string();
        fixtures::WriteBytes(in, bytes);
        const std::string cmd =
            std::string(TINTONIA_BIN_DIR) + "/tintonia-cli render '" + in + "' '" + out + "' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        RasterFile now, before;
        ASSERT_TRUE(LoadRasterPicture(out, now));
        ASSERT_TRUE(LoadRasterPicture((kReferences / (name + ".png")).string(), before));
        ASSERT_EQ(now.image.Width(), before.image.Width());
        ASSERT_EQ(now.image.Height(), before.image.Height());
        // The post-increment makes different++ == 0 true only at the first mismatch, so firstX and
        // firstY mark where the images first differ. Unlike the oracle tests, there is no colour
        // tolerance.
        int different = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < now.image.Height(); ++y)
            for (int x = 0; x < now.image.Width(); ++x)
                if (now.image.GetPixel(x, y) != before.image.GetPixel(x, y) && different++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(different, 0) << "first at " << firstX << "," << firstY;
    }
}

TEST_F(MetaReferenceTest, ConversionsGiveTheRecordedBytes)
{
    std::map<std::string, std::string> recorded;
    std::ifstream list(kReferences / "conversions.txt");
    // Lines are keyed by the text before their first space, the drawing's name.
    for (std::string line; std::getline(list, line);) recorded[line.substr(0, line.find(' '))] = line;
    int conversions = 0;
    for (const auto& [name, bytes] : files_) {
        // Conversions are the names with exactly two dots, the same rule the reference writer uses
        // to fill conversions.txt.
        if (std::count(name.begin(), name.end(), '.') != 2)
            continue;
        ++conversions;
        char line[256];
        // The same format as the writer's line, without its newline, which getline has already
        // dropped.
        std::snprintf(
            line, sizeof line, "%s %zu %016" PRIx64, name.c_str(), bytes.size(), fixtures::Fingerprint(bytes));
        // A conversion with no recorded line fails here, and operator[] then adds it, so the count
        // check below catches only recorded lines that no conversion produces now.
        EXPECT_EQ(recorded[name], line);
    }
    EXPECT_EQ(size_t(conversions), recorded.size());
}

}  // namespace
