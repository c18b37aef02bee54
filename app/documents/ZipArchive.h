#pragma once
#include "FileResult.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The zip container of palette formats that are packed (Krita's ".kpl"):
// writing stores members uncompressed; reading finds one member through the
// central directory, bounds every offset and size by the archive, inflates
// deflated members into a buffer of the declared size (at most
// kMaxMemberBytes) and checks the CRC.
namespace ZipArchive {

constexpr std::size_t kMaxMemberBytes = 8u << 20;

struct Member {
    std::string name;
    std::string data;
};

std::string Write(const std::vector<Member>& members);

// The data of the member called `name`; fails with where the archive broke.
FileResult Read(std::string_view archive, const std::string& name, std::string& data);

// Whether the bytes start like a zip archive.
bool LooksLikeZip(std::string_view bytes);

}  // namespace ZipArchive
