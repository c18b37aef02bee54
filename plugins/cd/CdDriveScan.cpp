/*
 * Finds the CD/DVD drives of a bus. ScanCdDrives opens each listed device and asks it with INQUIRY
 * through Inquire. ParseInquiry then reads the type and texts from whatever part of the reply came
 * back. Devices that fail to open, refuse the command or report a type other than 5 are skipped.
 * Each opened device is held by a unique_ptr and closed at the end of its loop pass.
 */
#include "CdDriveScan.h"

#include <algorithm>
#include <memory>

namespace tna {

namespace {

constexpr std::size_t kInquiryLength = 100;

// Reads at most count bytes from position from, clipped to the reply length and stopped at the
// first zero byte. With a 20-byte reply, the product field (16..31) yields only 4 bytes. A field
// that starts past the end gives an empty string.
std::string Field(const std::uint8_t* data, std::size_t length, std::size_t from, std::size_t count)
{
    if (from >= length)
        return {};
    count = std::min(count, length - from);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t c = data[from + i];
        if (c == 0)
            break;
        // Printable ASCII only: the texts end up in menus and messages.
        text.push_back(c >= 0x20 && c < 0x7F ? char(c) : '?');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

FileResult ParseInquiry(const std::uint8_t* data, std::size_t length, InquiryData& inquiry)
{
    // The result is reset first so that a failed parse leaves type 0x1F and empty texts.
    inquiry = InquiryData{};
    if (!data || length == 0)
        return FileResult::Failure("empty INQUIRY reply");
    // Qualifier 3 (bits 5..7 of byte 0): no device can be attached at this unit.
    if ((data[0] >> 5) == 3)
        return FileResult::Failure("INQUIRY reply byte 0: no device at this unit");
    // The low five bits hold the peripheral device type.
    inquiry.deviceType = data[0] & 0x1F;
    inquiry.vendor = Field(data, length, 8, 8);
    inquiry.product = Field(data, length, 16, 16);
    inquiry.revision = Field(data, length, 32, 4);
    return FileResult::Success();
}

FileResult Inquire(ScsiDevice& device, InquiryData& inquiry)
{
    inquiry = InquiryData{};
    std::uint8_t reply[kInquiryLength] = {};
    // INQUIRY is opcode 0x12, with the allocation length of 100 in byte 4.
    const std::uint8_t cdb[6] = {0x12, 0, 0, 0, std::uint8_t(kInquiryLength), 0};
    ScsiCommand command;
    command.cdb = cdb;
    command.cdbLength = sizeof cdb;
    command.direction = ScsiDirection::FromDevice;
    command.data = reply;
    command.dataLength = sizeof reply;
    const ScsiResult result = device.Execute(command);
    if (!result.Ok())
        return FileResult::Failure("INQUIRY refused");
    // Only the bytes the device reports as transferred are parsed, capped at the buffer size.
    return ParseInquiry(reply, std::min(result.transferred, sizeof reply), inquiry);
}

std::vector<CdDriveInfo> ScanCdDrives(ScsiBus& bus, std::size_t maxDrives)
{
    std::vector<CdDriveInfo> drives;
    const std::vector<std::string> names = bus.ListDevices();
    for (std::size_t i = 0; i < names.size() && drives.size() < maxDrives; ++i) {
        const std::unique_ptr<ScsiDevice> device = bus.OpenDevice(names[i]);
        if (!device)
            continue;
        InquiryData inquiry;
        if (!Inquire(*device, inquiry) || inquiry.deviceType != kDeviceTypeCdDvd)
            continue;
        CdDriveInfo drive;
        // i counts every listed name, skipped ones included, so busIndex maps straight back into
        // ListDevices.
        drive.busIndex = i;
        drive.device = names[i];
        drive.vendor = inquiry.vendor;
        drive.product = inquiry.product;
        drive.revision = inquiry.revision;
        drive.description = drive.vendor + ", " + drive.product + " v" + drive.revision + " (" + names[i] + ")";
        // The description is cut to 64 bytes.
        if (drive.description.size() > kMaxDriveDescription)
            drive.description.resize(kMaxDriveDescription);
        drives.push_back(std::move(drive));
    }
    return drives;
}

}  // namespace tna
