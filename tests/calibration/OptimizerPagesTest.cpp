#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "MetaContainer.h"
#include "MetaFiles.h"
#include "MonitorState.h"
#include "OptimizerPages.h"

namespace {

const std::string kPageFile = std::string(TINTONIA_BIN_DIR) + "/SetUp/Image/BC.cmf";

meta::Bytes ReadAll(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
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
        EXPECT_NEAR(bcpages::HalfLightLevel(c.gamma), TestLevel(c.position), 1) << c.gamma;
    }
}
