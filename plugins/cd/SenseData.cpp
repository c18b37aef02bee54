/*
 * Pulls the sense key, ASC and ASCQ out of a sense buffer, choosing the byte layout by its
 * response code and checking each length before reading a byte. Describe formats the three values
 * for error texts.
 */
#include "SenseData.h"

#include <cstdio>
#include <string>

namespace tna {

FileResult ParseSenseData(const std::uint8_t* data, std::size_t length, SenseData& sense)
{
    sense = SenseData{};
    if (!data || length == 0)
        return FileResult::Failure("no sense data");
    // Bit 7 is masked off, so a buffer starting with 0xF0 is read as response code 0x70.
    const std::uint8_t code = data[0] & 0x7F;
    switch (code) {
    case 0x70:
    case 0x71:
        // Fixed format: key in byte 2, ASC and ASCQ in bytes 12 and 13, present
        // only when the additional length (byte 7) reaches them.
        if (length < 3)
            return FileResult::Failure(
                "fixed-format sense data of " + std::to_string(length) + " bytes, shorter than 3");
        sense.key = data[2] & 0x0F;
        // Byte 7 counts the bytes after itself, so reaching byte 13 needs at least 6; with fewer,
        // ASC and ASCQ stay zero while the key is still kept.
        if (length >= 14 && data[7] >= 6) {
            sense.asc = data[12];
            sense.ascq = data[13];
        }
        break;
    case 0x72:
    case 0x73:
        if (length < 4)
            return FileResult::Failure(
                "descriptor-format sense data of " + std::to_string(length) + " bytes, shorter than 4");
        sense.key = data[1] & 0x0F;
        sense.asc = data[2];
        sense.ascq = data[3];
        break;
    default: {
        char text[64];
        std::snprintf(text, sizeof text, "sense data of unknown response code 0x%02X at offset 0", code);
        return FileResult::Failure(text);
    }
    }
    // Set only on success; every failure return leaves the record zeroed by the reset at the top.
    sense.deferred = code == 0x71 || code == 0x73;
    return FileResult::Success();
}

std::string SenseData::Describe() const
{
    char text[64];
    std::snprintf(text, sizeof text, "sense key %u, ASC 0x%02X, ASCQ 0x%02X", key, asc, ascq);
    return text;
}

}  // namespace tna
