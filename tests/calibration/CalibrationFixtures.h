#pragma once
// Files the calibration tests make for themselves: a folder per test and a
// small ICC profile carrying three colorant tags.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MonitorState.h"

namespace calibration_test {

inline std::filesystem::path TestFolder(const std::string& prefix)
{
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
        (prefix + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline void PutBig32(std::vector<uint8_t>& out, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(v >> (24 - 8 * i));
}

// A display profile whose rXYZ, gXYZ and bXYZ hold the given primaries
// (s15Fixed16 numbers in big-endian order, as ICC profiles store them).
inline void WriteProfile(const std::filesystem::path& path, const XyzValue primaries[3])
{
    constexpr size_t kTags = 3, kTagSize = 20, kTable = 128 + 4 + 12 * kTags;
    std::vector<uint8_t> icc(kTable + kTags * kTagSize, 0);
    PutBig32(icc, 0, uint32_t(icc.size()));
    std::copy_n("mntrRGB XYZ ", 12, icc.begin() + 12);
    std::copy_n("acsp", 4, icc.begin() + 36);
    PutBig32(icc, 128, kTags);
    const char* names[kTags] = {"rXYZ", "gXYZ", "bXYZ"};
    for (size_t i = 0; i < kTags; ++i) {
        const size_t entry = 132 + 12 * i, tag = kTable + kTagSize * i;
        std::copy_n(names[i], 4, icc.begin() + entry);
        PutBig32(icc, entry + 4, uint32_t(tag));
        PutBig32(icc, entry + 8, kTagSize);
        std::copy_n("XYZ ", 4, icc.begin() + tag);
        const double values[3] = {primaries[i].X, primaries[i].Y, primaries[i].Z};
        for (int k = 0; k < 3; ++k) PutBig32(icc, tag + 8 + 4 * k, uint32_t(int32_t(values[k] * 65536.0 + 0.5)));
    }
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(icc.data()), std::streamsize(icc.size()));
}

// The sRGB primaries (IEC 61966-2-1, D65): their white shares are 21.26,
// 71.52 and 7.22.
inline const XyzValue kSrgbPrimaries[3] = {
    {0.4124, 0.2126, 0.0193}, {0.3576, 0.7152, 0.1192}, {0.1805, 0.0722, 0.9505}};
// Wide-gamut primaries, to tell a matrix computed from a profile from the default.
inline const XyzValue kWidePrimaries[3] = {
    {0.6097, 0.3111, 0.0195}, {0.2053, 0.6257, 0.0609}, {0.1492, 0.0632, 0.7446}};

}  // namespace calibration_test
