/*
 * Tests reading the hearing-threshold table from an "InFi" container. Container assembles a file
 * from a 12-byte header, a directory with a name, a fixed tail, an offset and a size for each
 * entry, and then the entries' data in directory order. The tests check that ParseAthData picks
 * the exactly named "Ath_Data" entry out of several. Each damaged layout must be refused with a
 * specific message while the output vector stays as it was. The shipped ath.dat is compared
 * against independently computed values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "HearingThreshold.h"

namespace {

// Builds "InFi" containers; each entry's data is appended after the directory.
struct Container {
    struct Entry {
        std::string name;
        std::vector<uint8_t> data;
        // The shift fields let a test store an offset or a size that disagrees with the data
        // actually written.
        int64_t offsetShift = 0;  // moves the stored offset away from the data
        int64_t sizeShift = 0;
    };
    // Version 8 and one bucket make a header that parses; the damage cases set them to 7 and 0.
    uint16_t version = 8;
    uint32_t buckets = 1;
    std::vector<Entry> entries;

    // Writes v little-endian into the given number of bytes; higher bytes are dropped.
    static void Put(std::vector<uint8_t>& out, uint64_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> Bytes() const
    {
        // Each directory entry takes the name and its terminator, 5 bytes of "note\0", 34 zero
        // bytes, and a 4-byte offset and size. For "Ath_Data" that is 8 + 1 + 5 + 34 + 8 = 56, so
        // its data starts at 68.
        size_t directory = 12;
        for (const Entry& e : entries) directory += e.name.size() + 1 + 5 + 34 + 8;
        std::vector<uint8_t> out{'I', 'n', 'F', 'i'};
        Put(out, version, 2);
        Put(out, buckets, 4);
        Put(out, entries.size(), 2);
        size_t dataAt = directory;
        for (const Entry& e : entries) {
            out.insert(out.end(), e.name.begin(), e.name.end());
            out.push_back(0);
            out.insert(out.end(), {'n', 'o', 't', 'e', 0});
            out.insert(out.end(), 34, 0);
            // dataAt advances by each entry's real size, so entries' data lies back to back; the
            // shifts only change what is stored.
            Put(out, static_cast<uint64_t>(static_cast<int64_t>(dataAt) + e.offsetShift), 4);
            Put(out, static_cast<uint64_t>(static_cast<int64_t>(e.data.size()) + e.sizeShift), 4);
            dataAt += e.data.size();
        }
        for (const Entry& e : entries) out.insert(out.end(), e.data.begin(), e.data.end());
        return out;
    }
};

// Holds kAthBins little-endian doubles. Bin 0 holds first and bin i holds -i * 0.01, so bin 1023
// reads -10.23.
std::vector<uint8_t> Table(double first)
{
    std::vector<uint8_t> data;
    for (int i = 0; i < kAthBins; ++i) {
        const double v = i == 0 ? first : -i * 0.01;
        uint64_t bits;
        std::memcpy(&bits, &v, sizeof v);
        Container::Put(data, bits, 8);
    }
    return data;
}

// Only the error text is kept; an empty string means the parse succeeded.
std::string Parse(const std::vector<uint8_t>& bytes, std::vector<double>& out)
{
    return ParseAthData(bytes.data(), bytes.size(), out).error;
}

}  // namespace

TEST(AthContainer, FindsTheTableAmongOtherEntries)
{
    Container c;
    // "Ath_Dat" and the empty entry must be passed over; only the exact name is taken.
    c.entries = {{"Empty", {}}, {"Ath_Dat", {1, 2, 3}}, {"Ath_Data", Table(42.5)}};
    std::vector<double> table;
    ASSERT_EQ(Parse(c.Bytes(), table), "");
    ASSERT_EQ(table.size(), static_cast<size_t>(kAthBins));
    EXPECT_EQ(table[0], 42.5);
    EXPECT_EQ(table[1023], -10.23);
}

TEST(AthContainer, DamagedContainersAreRefused)
{
    auto with = [](auto change) {
        Container c;
        c.entries = {{"Ath_Data", Table(1.0)}};
        change(c);
        return c.Bytes();
    };
    auto cut = [](std::vector<uint8_t> bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    const std::vector<uint8_t> good = with([](Container&) {});
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    // The cut sizes: 11 is one byte short of the header, 16 ends inside the name that starts at
    // 12, and 12 + 9 + 5 + 20 ends inside the 34 zero bytes. 8184 bytes hold 1023 doubles.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* expect;
    } cases[] = {
        {"short header", cut(good, 11), "shorter than the 12-byte header"},
        {"magic", badMagic, "no \"InFi\""},
        {"version", with([](Container& c) { c.version = 7; }), "header version 7"},
        {"buckets", with([](Container& c) { c.buckets = 0; }), "bucket count 0"},
        {"no entries", with([](Container& c) { c.entries.clear(); }), "empty directory"},
        {"name runs off", cut(good, 16), "end of file inside"},
        {"tail runs off", cut(good, 12 + 9 + 5 + 20), "end of file inside"},
        {"offset past end", with([](Container& c) { c.entries[0].offsetShift = 100000; }), "outside the file"},
        {"size past end", with([](Container& c) { c.entries[0].sizeShift = 8; }), "outside the file"},
        {"data cut", cut(good, good.size() - 1), "outside the file"},
        {"table too small", with([](Container& c) { c.entries[0].data.resize(8184); }), "holds 8184 bytes"},
        {"no table", with([](Container& c) { c.entries[0].name = "Ath_data"; }), "no entry \"Ath_Data\""},
        {"not a number", with([](Container& c) { c.entries[0].data = Table(NAN); }), "bin 0 is not a number"},
    };
    for (const Case& c : cases) {
        // A failed parse must leave this single 7.0 unchanged.
        std::vector<double> table{7.0};
        const std::string error = Parse(c.bytes, table);
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(table, std::vector<double>{7.0}) << c.what;
    }
}

TEST(ShippedAth, FollowsTerhardtOnTheAnalyserScale)
{
    std::vector<double> table;
    ASSERT_EQ(ReadAthFile(TINTONIA_BIN_DIR "/SetUp/ath.dat", table).error, "");
    ASSERT_EQ(table.size(), static_cast<size_t>(kAthBins));
    // Independent values: Terhardt's curve at the bin frequency, minus 11.71 dB
    // (96 dB SPL for a full-scale tone shown at 84.29 dB), capped at 84.29.
    struct Case {
        int bin;
        double expected;
    } cases[] = {{0, 71.5074}, {46, -8.3080}, {153, -16.6916}, {1000, 84.2881}};
    for (const Case& c : cases) EXPECT_NEAR(table[c.bin], c.expected, 1e-3) << c.bin;
    const auto lowest = std::min_element(table.begin(), table.end()) - table.begin();
    // Bin times 44100 / 2048 gives its frequency in Hz. The lowest threshold must lie near 3300
    // Hz, and bin 153 works out to about 3295 Hz.
    EXPECT_NEAR(lowest * 44100.0 / 2048, 3300, 50);
}
