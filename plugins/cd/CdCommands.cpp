/*
 * Builds the command blocks and mode-select parameter lists that the CD reader sends. Each
 * function fills a zeroed 12-byte Cdb and sets its length (6, 10 or 12 bytes) and its opcode in
 * byte 0. Addresses and counts are written big-endian through the byte-order helpers. The page
 * list reuses the 12-byte block descriptor list as its first 12 bytes. Nothing is sent from here.
 */
#include "CdCommands.h"

#include "ByteOrder.h"

namespace cd {

namespace {

// Every read command built here keeps its logical block address in bytes 2..5.
void PutLba(Cdb& cdb, std::uint32_t lba) { bytes::PutBe32(cdb.bytes.data() + 2, lba); }

}  // namespace

Cdb ReadTocCommand(std::uint16_t allocationLength)
{
    Cdb cdb;
    cdb.length = 10;
    cdb.bytes[0] = kReadToc;
    bytes::PutBe16(cdb.bytes.data() + 7, allocationLength);
    return cdb;
}

Cdb ReadCdCommand(std::uint32_t lba, std::uint8_t frames, std::uint8_t flags)
{
    Cdb cdb;
    cdb.length = 12;
    cdb.bytes[0] = kReadCd;
    PutLba(cdb, lba);
    // READ CD takes a one-byte count, so a chunk passed here must be at most 255 frames.
    cdb.bytes[8] = frames;
    cdb.bytes[9] = flags;
    return cdb;
}

Cdb Read10Command(std::uint32_t lba, std::uint8_t frames, std::uint8_t unit)
{
    Cdb cdb;
    cdb.length = 10;
    cdb.bytes[0] = kRead10;
    // The unit number goes in bits 5..7 of byte 1: unit 1 gives 0x20.
    cdb.bytes[1] = std::uint8_t(unit << 5);
    PutLba(cdb, lba);
    cdb.bytes[8] = frames;
    return cdb;
}

Cdb ReadD8Command(std::uint32_t lba, std::uint32_t frames, std::uint8_t unit)
{
    Cdb cdb;
    cdb.length = 12;
    cdb.bytes[0] = kReadD8;
    cdb.bytes[1] = std::uint8_t(unit << 5);
    PutLba(cdb, lba);
    // 0xD8 takes a four-byte frame count in bytes 6..9, unlike the other reads.
    bytes::PutBe32(cdb.bytes.data() + 6, frames);
    return cdb;
}

Cdb ReadD4Command(std::uint32_t lba, std::uint16_t frames)
{
    Cdb cdb;
    cdb.length = 10;
    cdb.bytes[0] = kReadD4;
    PutLba(cdb, lba);
    // 0xD4 takes a two-byte count in bytes 7..8.
    bytes::PutBe16(cdb.bytes.data() + 7, frames);
    return cdb;
}

Cdb ModeSelect6Command(std::uint8_t listLength, bool pageFormat)
{
    Cdb cdb;
    cdb.length = 6;
    cdb.bytes[0] = kModeSelect6;
    cdb.bytes[1] = pageFormat ? 0x10 : 0x00;
    cdb.bytes[4] = listLength;
    return cdb;
}

Cdb PauseResumeCommand(bool resume)
{
    Cdb cdb;
    cdb.length = 10;
    cdb.bytes[0] = kPauseResume;
    // Bit 0 of byte 8 set resumes play, and clear pauses it.
    cdb.bytes[8] = resume ? 1 : 0;
    return cdb;
}

// Only the low 24 bits of the block length are written, to bytes 9..11. For example, 2352
// (0x000930) becomes 0x00, 0x09, 0x30.
std::array<std::uint8_t, 12> BlockDescriptorList(std::uint8_t density, std::uint32_t blockLength)
{
    // Header: mode data length, medium type, device-specific, block descriptor length 8.
    return {0, 0, 0, 8, density, 0, 0, 0, 0, std::uint8_t(blockLength >> 16), std::uint8_t(blockLength >> 8),
        std::uint8_t(blockLength)};
}

std::array<std::uint8_t, 20> BlockDescriptorPageList(
    std::uint32_t blockLength, std::uint8_t page, const std::array<std::uint8_t, 6>& pageBytes)
{
    std::array<std::uint8_t, 20> list{};
    const auto head = BlockDescriptorList(0, blockLength);
    for (std::size_t i = 0; i < head.size(); ++i) list[i] = head[i];
    // The page code goes in byte 12, its length of 6 in byte 13, and its bytes in 14..19, filling
    // all 20 bytes.
    list[12] = page;
    list[13] = 6;
    for (std::size_t i = 0; i < pageBytes.size(); ++i) list[14 + i] = pageBytes[i];
    return list;
}

}  // namespace cd
