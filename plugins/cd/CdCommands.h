#pragma once
// Command blocks and parameter lists of the SCSI multimedia commands the CD
// reader sends. Logical block addresses are big-endian; frame counts up to 255.

#include <array>
#include <cstddef>
#include <cstdint>

namespace cd {

struct Cdb {
    std::array<std::uint8_t, 12> bytes{};
    std::size_t length = 0;
};

constexpr std::uint8_t kReadToc = 0x43;
constexpr std::uint8_t kReadCd = 0xBE;
constexpr std::uint8_t kRead10 = 0x28;
constexpr std::uint8_t kReadD8 = 0xD8;
constexpr std::uint8_t kReadD4 = 0xD4;
constexpr std::uint8_t kModeSelect6 = 0x15;
constexpr std::uint8_t kPauseResume = 0x4B;

// READ CD flag bytes: user data only, or sync, headers, user data and error codes.
constexpr std::uint8_t kReadCdUserData = 0x10;
constexpr std::uint8_t kReadCdWholeSector = 0xF8;

// READ TOC, format 0, addresses as logical block addresses.
Cdb ReadTocCommand(std::uint16_t allocationLength);
Cdb ReadCdCommand(std::uint32_t lba, std::uint8_t frames, std::uint8_t flags);
Cdb Read10Command(std::uint32_t lba, std::uint8_t frames, std::uint8_t unit);
Cdb ReadD8Command(std::uint32_t lba, std::uint32_t frames, std::uint8_t unit);
Cdb ReadD4Command(std::uint32_t lba, std::uint16_t frames);
// pageFormat sets the PF bit (0x10) of byte 1.
Cdb ModeSelect6Command(std::uint8_t listLength, bool pageFormat);
Cdb PauseResumeCommand(bool resume);

// A mode parameter header with one block descriptor (12 bytes).
std::array<std::uint8_t, 12> BlockDescriptorList(std::uint8_t density, std::uint32_t blockLength);
// The same followed by one mode page of 6 bytes (20 bytes).
std::array<std::uint8_t, 20> BlockDescriptorPageList(
    std::uint32_t blockLength, std::uint8_t page, const std::array<std::uint8_t, 6>& pageBytes);

}  // namespace cd
