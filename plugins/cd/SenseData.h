#pragma once
// Sense data of a refused SCSI command, in fixed (0x70, 0x71) or descriptor
// (0x72, 0x73) format. The parser reads only the bytes it is given and says what
// was missing when the data cannot be understood; the record is then left zero.

#include <cstddef>
#include <cstdint>
#include <string>

#include "FileResult.h"

namespace tna {

struct SenseData {
    bool deferred = false;  // reports an earlier command (0x71, 0x73)
    std::uint8_t key = 0;   // 0..15
    std::uint8_t asc = 0;   // additional sense code
    std::uint8_t ascq = 0;  // its qualifier

    // "sense key 5, ASC 0x24, ASCQ 0x00"
    std::string Describe() const;
};

FileResult ParseSenseData(const std::uint8_t* data, std::size_t length, SenseData& sense);

// Sense keys the CD reader tells apart.
constexpr std::uint8_t kSenseNotReady = 0x2;
constexpr std::uint8_t kSenseIllegalRequest = 0x5;
constexpr std::uint8_t kSenseUnitAttention = 0x6;

}  // namespace tna
