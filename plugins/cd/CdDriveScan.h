#pragma once
// Finding the CD and DVD drives of a SCSI bus: every device the bus lists is asked
// with INQUIRY, and those of peripheral type 5 (CD/DVD) are kept with their vendor,
// product and revision texts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FileResult.h"
#include "ScsiBus.h"

namespace tna {

constexpr std::uint8_t kDeviceTypeCdDvd = 5;
// Longest description kept for a drive.
constexpr std::size_t kMaxDriveDescription = 64;

struct InquiryData {
    std::uint8_t deviceType = 0x1F;  // 0x1F: unknown
    std::string vendor;              // trailing spaces removed
    std::string product;
    std::string revision;
};

// The standard INQUIRY reply: device type in byte 0, vendor in bytes 8..15,
// product in 16..31, revision in 32..35. An empty reply, or one that says no
// device is attached, fails; the texts are kept as far as the reply reaches.
FileResult ParseInquiry(const std::uint8_t* data, std::size_t length, InquiryData& inquiry);

// Sends INQUIRY (100 bytes asked for) to the device.
FileResult Inquire(ScsiDevice& device, InquiryData& inquiry);

struct CdDriveInfo {
    std::size_t busIndex = 0;  // position in the bus's ListDevices()
    std::string device;        // the bus's name for it, e.g. /dev/sr0
    std::string vendor;
    std::string product;
    std::string revision;
    std::string description;  // "vendor, product vrevision (device)", at most 64 characters
};

// The CD/DVD drives among the bus's devices, in the bus's order, at most
// maxDrives of them. Devices that do not open or do not answer are left out.
std::vector<CdDriveInfo> ScanCdDrives(ScsiBus& bus, std::size_t maxDrives);

}  // namespace tna
