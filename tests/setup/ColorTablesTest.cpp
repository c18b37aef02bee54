/*
 * Tests the reference colour name tables and the ColorTables reader of a .csd file. It checks the
 * name tables' sizes and end entries and the mapping from list items to systems. A fixture writes
 * its own small file so that block counts, nearest-entry matching, scheme conversion and
 * simulation modes can be checked against known values. The fixture writes one file per test in
 * SetUp, named after the test, and deletes it in TearDown. Tests that need damaged data overwrite
 * that file with Write before they build a ColorTables. The last test reads the shipped file from
 * the build folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ColorSystem.h"
#include "ColorTables.h"

namespace {

// Shipped table file under the build folder given by the TINTONIA_BIN_DIR macro; only the last
// test reads it.
const std::string kShipped = TINTONIA_BIN_DIR "/SetUp/ColorSystem.csd";

// Builds file bytes in the layout the tests rely on: a 28-byte header of seven little-endian
// 32-bit counts, then each block's colours as three bytes, low byte first, so the top byte of each
// uint32_t is dropped. Passing counts writes those numbers into the header instead of the real
// sizes, so a header can disagree with the data. Example: blocks of sizes 3, 2, 0, 1, 2, 2, 3 give
// 28 + 13 * 3 = 67 bytes.
std::vector<uint8_t> CsdBytes(const std::vector<std::vector<uint32_t>>& blocks, const int32_t* counts = nullptr)
{
    std::vector<uint8_t> out;
    // With counts null this reads blocks[b] for b up to 6, so blocks must hold at least seven
    // entries.
    for (size_t b = 0; b < 7; ++b) {
        const uint32_t n = counts ? static_cast<uint32_t>(counts[b]) : static_cast<uint32_t>(blocks[b].size());
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(n >> (8 * i)));
    }
    for (const auto& block : blocks)
        for (uint32_t c : block) out.insert(out.end(), {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)});
    return out;
}

// A small ColorSystem.csd written by the test in its own temporary folder.
class ColorTablesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test name in the file name gives each test its own file under TempDir.
        path = ::testing::TempDir() + "ColorSystem-" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
            ".csd";
        // Writing here, before the test body, means any ColorTables a test builds finds the good
        // file unless the test has overwritten it.
        Write(CsdBytes(blocks));
    }
    void TearDown() override { std::remove(path.c_str()); }
    void Write(const std::vector<uint8_t>& bytes)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Pantone 3, NCS 2, Toyo none, DIC 1, COS 2, palette B 2, palette A 3.
    std::vector<std::vector<uint32_t>> blocks = {
        {0x000000FF, 0x00F0F0F0, 0x00F0F0F0},
        {0x00102030, 0x00FFFFFE},
        {},
        {0x0000FF00},
        {0x00808080, 0x00FEFEFE},
        {0x00000000, 0x00FFFFFF},
        {0x000000FF, 0x0000FF00, 0x00FF0000},
    };
    std::string path;
    // Passed to every ColorTables the fixture tests build.
    ColorSystem colors;
};

}  // namespace

TEST(ColorNames, TablesHaveTheirSizesAndEnds)
{
    struct Case {
        int system;
        int size;
        const char* first;
        const char* last;
    } cases[] = {
        {kPantone, 1002, "Yellow C", "877 C"},
        {kNcs, 1750, "S 0500-N", "S 8010-G90Y"},
        {kToyo, 1050, "0001pc*", "1050pc*"},
        {kDic, 1280, "1p", "2638p"},
        {kCos, 1305, "R1-90020", "N-15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReferenceNameCount(c.system), c.size);
        EXPECT_STREQ(ReferenceColorName(c.system, 0), c.first);
        EXPECT_STREQ(ReferenceColorName(c.system, c.size - 1), c.last);
        // One past the end, a negative index and the no-system value all give an empty string
        // rather than failing.
        EXPECT_STREQ(ReferenceColorName(c.system, c.size), "");
    }
    EXPECT_STREQ(ReferenceColorName(kNoReferenceSystem, 0), "");
    EXPECT_STREQ(ReferenceColorName(kPantone, -1), "");
    EXPECT_STREQ(ReferenceColorName(kPantone, 17), "Process Black C");
    int plainToyo = 0;
    // Counts the Toyo names without a '*'; 623 of the 1050 have none.
    for (int k = 0; k < 1050; ++k) plainToyo += std::strchr(ReferenceColorName(kToyo, k), '*') == nullptr;
    EXPECT_EQ(plainToyo, 623);
}

TEST(ColorNames, SystemListMapsToSystems)
{
    const char* items[] = {"System", "Pantone", "NCS", "DIC", "COS", "Toyo"};
    // List order differs from system numbers: item 3 "DIC" maps to system 3 and item 5 "Toyo" to
    // system 2, while item 0 maps to no system.
    const int systems[] = {kNoReferenceSystem, 0, 1, 3, 4, 2};
    for (int i = 0; i < kColorSystemListSize; ++i) {
        EXPECT_STREQ(ColorSystemListItem(i), items[i]);
        EXPECT_EQ(SystemOfListItem(i), systems[i]) << items[i];
    }
    // An index past the list also maps to no system.
    EXPECT_EQ(SystemOfListItem(6), kNoReferenceSystem);
}

TEST_F(ColorTablesFixture, BlocksComeFromTheCountsInTheFile)
{
    ColorTables tables(colors, path);
    for (int s = 0; s < kReferenceSystemCount; ++s) {
        // ReadSystemBlock returns the entry count and leaves the entries in Block() for the next
        // check.
        EXPECT_EQ(tables.ReadSystemBlock(s), static_cast<int>(blocks[static_cast<size_t>(s)].size())) << s;
        EXPECT_EQ(tables.Block(), blocks[static_cast<size_t>(s)]) << s;
    }
    // Palette A comes from block 6 and palette B from block 5; web-safe mode has no block, so its
    // palette is empty.
    EXPECT_EQ(tables.ReadPaletteBlock(kSimulatePaletteA), blocks[6]);
    EXPECT_EQ(tables.ReadPaletteBlock(kSimulatePaletteB), blocks[5]);
    EXPECT_TRUE(tables.ReadPaletteBlock(kSimulateWebSafe).empty());
}

TEST_F(ColorTablesFixture, NearestEntryTakesTheFirstOfEquals)
{
    ColorTables tables(colors, path);
    // Pantone entries 1 and 2 are both 0x00F0F0F0, so they tie; the lower index wins, and its name
    // comes from the Pantone name table at that index.
    const ReferenceMatch white = tables.Nearest(kPantone, 0x00FFFFFF);
    EXPECT_EQ(white.index, 1) << "entries 1 and 2 are equally near";
    EXPECT_EQ(white.color, 0x00F0F0F0u);
    EXPECT_EQ(white.name, "Yellow 012 C");
    const ReferenceMatch ncs = tables.Nearest(kNcs, 0x00112233);
    EXPECT_EQ(ncs.index, 0);
    EXPECT_EQ(ncs.name, "S 0500-N");

    uint32_t scheme[3] = {0x00FFFFFF, 0x00000001, 0x00777777};
    // Each colour is replaced in place by its nearest COS entry: white goes to 0x00FEFEFE, and
    // both 0x00000001 and 0x00777777 go to 0x00808080, the only other entry.
    tables.ConvertScheme(kCos, scheme, 3);
    EXPECT_EQ(scheme[0], 0x00FEFEFEu);
    EXPECT_EQ(scheme[1], 0x00808080u);
    EXPECT_EQ(scheme[2], 0x00808080u);
}

TEST_F(ColorTablesFixture, SimulationModesUseTheirPalettes)
{
    ColorTables tables(colors, path);
    struct Case {
        int mode;
        uint32_t in, out;
    } cases[] = {
        {kSimulatePaletteA, 0x002000F0, 0x000000FF},   // block 6: red is nearest
        {kSimulatePaletteB, 0x002000F0, 0x00000000},   // block 5: black is nearest
        {kSimulateWebSafe, 0x00FF1A19, 0x00FF3300},    // (25, 26, 255) -> (0, 51, 255)
        {kSimulateHighColor, 0x001C0204, 0x00210408},  // (4, 2, 28) -> (8, 4, 33)
        {kSimulateNone, 0x00123456, 0x00123456},
    };
    for (const Case& c : cases) {
        // Two equal entries check that every element of the scheme is converted, not only the
        // first.
        uint32_t scheme[2] = {c.in, c.in};
        tables.SimulateScheme(c.mode, scheme, 2);
        EXPECT_EQ(scheme[0], c.out) << c.mode;
        EXPECT_EQ(scheme[1], c.out) << c.mode;
    }
    const std::vector<uint32_t> paletteA = tables.ReadPaletteBlock(kSimulatePaletteA);
    tables.ReadSystemBlock(kPantone);  // later reads do not disturb a palette the caller holds
    // SimulateColor matches against the palette passed in: the nearest palette A entry to
    // 0x0011EE00 is 0x0000FF00.
    EXPECT_EQ(tables.SimulateColor(kSimulatePaletteA, 0x0011EE00, paletteA), 0x0000FF00u);
    // An empty palette leaves the colour as it was.
    EXPECT_EQ(tables.SimulateColor(kSimulatePaletteA, 0x0011EE00, {}), 0x0011EE00u);
}

TEST_F(ColorTablesFixture, BadFilesGiveNoData)
{
    const std::vector<uint8_t> good = CsdBytes(blocks);
    // Keeps the real data but plants one header count, so each case differs from the good file in
    // one place.
    auto withCount = [&](int block, int32_t count) {
        int32_t counts[7];
        for (int b = 0; b < 7; ++b) counts[b] = static_cast<int32_t>(blocks[static_cast<size_t>(b)].size());
        counts[block] = count;
        return CsdBytes(blocks, counts);
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    } cases[] = {
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 27), "shorter than its 28-byte header"},
        {"short data", std::vector<uint8_t>(good.begin(), good.end() - 1), "shorter than the"},
        {"negative count", withCount(1, -1), "block 1 claims -1 entries"},
        {"more than the names", withCount(3, 1281), "block 3 claims 1281 entries"},
        {"huge palette", withCount(5, 1 << 30), "block 5 claims"},
        {"counts past the data", withCount(6, 4), "shorter than the"},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        ColorTables tables(colors, path);
        // After any damaged file, Nearest gives index -1, the input colour unchanged and an empty
        // name, and LastError names the fault.
        const ReferenceMatch m = tables.Nearest(kPantone, 0x00ABCDEF);
        EXPECT_EQ(m.index, -1) << c.what;
        EXPECT_EQ(m.color, 0x00ABCDEFu) << c.what;
        EXPECT_EQ(m.name, "") << c.what;
        EXPECT_NE(tables.LastError().find(c.expect), std::string::npos) << c.what << ": " << tables.LastError();
        uint32_t scheme[1] = {0x00ABCDEF};
        tables.SimulateScheme(kSimulatePaletteB, scheme, 1);
        EXPECT_EQ(scheme[0], 0x00ABCDEFu) << c.what;
    }
    // A file that does not exist yields no entries and no match.
    ColorTables missing(colors, path + ".missing");
    EXPECT_EQ(missing.ReadSystemBlock(kNcs), 0);
    EXPECT_EQ(missing.Nearest(kToyo, 0x00FFFFFF).index, -1);
    // Built while the file still holds the last damaged case; the good bytes are written
    // afterwards, and Toyo's block is empty in the good data.
    ColorTables emptyBlock(colors, path);
    Write(good);
    EXPECT_EQ(emptyBlock.Nearest(kToyo, 0x00FFFFFF).name, "") << "Toyo has no values in this file";
}

TEST(ShippedColorTables, HoldDerivedSystemsAndThePalettes)
{
    ColorSystem colors;
    ColorTables tables(colors, kShipped);
    // Only NCS and COS have entries in the shipped file, and their counts equal their name table
    // sizes; Pantone, Toyo and DIC are empty.
    const int expected[5] = {0, 1750, 0, 0, 1305};
    for (int s = 0; s < kReferenceSystemCount; ++s)
        EXPECT_EQ(tables.ReadSystemBlock(s), expected[s]) << ReferenceSystemTitle(s);
    EXPECT_EQ(tables.ReadPaletteBlock(kSimulatePaletteA).size(), 16u);
    EXPECT_EQ(tables.ReadPaletteBlock(kSimulatePaletteB).size(), 256u);
    EXPECT_EQ(tables.Nearest(kNcs, 0x00FFFFFF).name, "S 0500-N");
    EXPECT_EQ(tables.Nearest(kCos, 0x00000000).name, "N-15");
    EXPECT_EQ(tables.Nearest(kNcs, 0x000000FF).name.substr(0, 4), "S 10") << "pure red is a strong NCS red";
}
