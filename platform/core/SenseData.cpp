/*
 * Turns raw SCSI sense bytes into a key, ASC and ASCQ, picking the fixed or descriptor layout from
 * the response code. Input it cannot read gives an invalid result whose error text Describe
 * returns in place of the numbers.
 */
#include "SenseData.h"

#include <cstdio>

namespace tna {

namespace {

SenseData Invalid(const char* error)
{
    SenseData sense;
    sense.error = error;
    return sense;
}

}  // namespace

SenseData ParseSenseData(const std::uint8_t* data, std::size_t length)
{
    if (!data || length == 0)
        return Invalid("no sense data");
    // The top bit only marks the data as valid, so it is masked off: 0xF0 reads as 0x70.
    const std::uint8_t code = data[0] & 0x7F;
    SenseData sense;
    switch (code) {
    case 0x70:
    case 0x71:
        // Fixed format: key in byte 2, ASC and ASCQ in bytes 12 and 13, present
        // only when the additional length (byte 7) reaches them.
        if (length < 3)
            return Invalid("fixed-format sense data shorter than 3 bytes");
        sense.key = data[2] & 0x0F;
        // The additional length counts the bytes after byte 7, so a value of 6 covers bytes 8 to
        // 13, and ASCQ is the last of them.
        if (length >= 14 && data[7] >= 6) {
            sense.asc = data[12];
            sense.ascq = data[13];
        }
        break;
    case 0x72:
    case 0x73:
        if (length < 4)
            return Invalid("descriptor-format sense data shorter than 4 bytes");
        sense.key = data[1] & 0x0F;
        sense.asc = data[2];
        sense.ascq = data[3];
        break;
    default: return Invalid("sense data of an unknown response code");
    }
    sense.valid = true;
    sense.deferred = code == 0x71 || code == 0x73;
    return sense;
}

std::string SenseData::Describe() const
{
    if (!valid)
        return error;
    char text[64];
    std::snprintf(text, sizeof text, "sense key %u, ASC 0x%02X, ASCQ 0x%02X", key, asc, ascq);
    return text;
}

}  // namespace tna
