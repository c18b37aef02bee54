/*
 * Checks the optimizer's page file, SetUp/Image/BC.cmf in the build folder. The file must be a
 * container of bcpages::kPageCount WMF pages and match byte for byte what bcpages::DrawPages
 * draws. OptimizerPages must load and play single pages onto an image. One test ties the gamma
 * squares on the pages to the monitor dialog's test levels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "MetaContainer.h"
#include "MetaFiles.h"
#include "MonitorState.h"
#include "OptimizerPages.h"
#include "PageFile.h"
#include "TestToolkit.h"

namespace {

const std::string kPageFile = std::string(TINTONIA_BIN_DIR) + "/SetUp/Image/BC.cmf";

meta::Bytes ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // A missing file yields empty bytes, which the first test reports together with the path.
    return meta::Bytes((std::istreambuf_iterator<char>(file)), {});
}

}  // namespace

TEST(OptimizerPages, PageFileHoldsSevenReadablePages)
{
    const meta::Bytes file = ReadAll(kPageFile);
    ASSERT_FALSE(file.empty()) << kPageFile;
    uint32_t count = 0;
    ASSERT_TRUE(meta::ReadContainerCount(file, count));
    EXPECT_EQ(count, uint32_t(bcpages::kPageCount));
    for (uint32_t i = 0; i < count; ++i) {
        meta::Bytes entry;
        ASSERT_TRUE(meta::ReadContainerEntry(file, i, entry)) << i;
        meta::WmfFile wmf;
        const FileResult read = meta::ReadWmf(entry, wmf);
        EXPECT_TRUE(read) << "page " << i + 1 << ": " << read.error;
        EXPECT_GT(wmf.records.size(), 20u) << "page " << i + 1;
    }
    meta::Bytes past;
    // An index equal to the count is refused. Because of the next check, the stored file has to be
    // rewritten whenever DrawPages changes.
    EXPECT_FALSE(meta::ReadContainerEntry(file, count, past));
    // The file is what the generator draws now.
    EXPECT_EQ(file, meta::WriteContainer(bcpages::DrawPages()));
}

TEST(OptimizerPages, GammaSquaresMatchTheMonitorDialogsTestLevels)
{
    // The monitor dialog's half-light levels for the same gammas (slider
    // positions 16, 20, 24, 28, 32 are gammas 1.8 ... 2.6).
    const struct {
        double gamma;
        int position;
    } cases[] = {{1.8, 16}, {2.0, 20}, {2.2, 24}, {2.4, 28}, {2.6, 32}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(TableGamma(c.position), c.gamma);
        // The page's grey may differ from the dialog's level by at most one.
        EXPECT_NEAR(bcpages::HalfLightLevel(c.gamma), TestLevel(c.position), 1) << c.gamma;
    }
}

TEST(OptimizerPages, PageFilePlaysEachPageOverTheWholePicture)
{
    std::unique_ptr<OptimizerPages> pages = OpenOptimizerPages(kPageFile);
    ui::Image picture(bcpages::kPageWidth, bcpages::kPageHeight);
    ASSERT_TRUE(pages->Load(0));
    pages->Play(picture);
    EXPECT_EQ(picture.GetPixel(5, 5), ui::Rgb(0, 0, 0));
    ASSERT_TRUE(pages->Load(1));
    pages->Play(picture);
    EXPECT_EQ(picture.GetPixel(5, 5), ui::Rgb(255, 255, 255));
    EXPECT_EQ(picture.GetPixel(1915, 1075), ui::Rgb(255, 255, 255));

    // At the page's own size the gamma page is pixel exact: the grey square
    // for gamma 2.2 and one-pixel stripes of white and black around it.
    ASSERT_TRUE(pages->Load(3));
    pages->Play(picture);
    const int level = bcpages::HalfLightLevel(2.2);
    // A point inside the 2.2 square. The three rows below alternate white, black, white.
    EXPECT_EQ(picture.GetPixel(948, 346), ui::Rgb(level, level, level));
    EXPECT_EQ(picture.GetPixel(880, 273), ui::Rgb(255, 255, 255));
    EXPECT_EQ(picture.GetPixel(880, 274), ui::Rgb(0, 0, 0));
    EXPECT_EQ(picture.GetPixel(880, 275), ui::Rgb(255, 255, 255));

    // Past the last page, and files that are missing or no page file.
    EXPECT_FALSE(pages->Load(bcpages::kPageCount));
    EXPECT_FALSE(pages->Load(-1));
    EXPECT_FALSE(OpenOptimizerPages(kPageFile + ".missing")->Load(0));
    meta::Bytes damaged = ReadAll(kPageFile);
    // A file cut in half still loads its first entry but not its last; each Load reports only on
    // its own entry.
    damaged.resize(damaged.size() / 2);
    const std::string cut = testing::TempDir() + "/tintonia-bc-cut.cmf";
    std::ofstream(cut, std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
    std::unique_ptr<OptimizerPages> half = OpenOptimizerPages(cut);
    EXPECT_TRUE(half->Load(0));
    EXPECT_FALSE(half->Load(bcpages::kPageCount - 1));
}
