/*
 * Simulates a SCSI bus of CD drives for tests, answering each command from the state in the public
 * drives vector. Devices from OpenDevice keep only a drive index and pass every command back to
 * Execute, so all drive state, the command log and the recorded sleeps live in the bus under one
 * mutex. Execute decodes the opcode, checks it against the drive's supported set, injected
 * failures and buffer size, then answers with fixed-format sense or with frames computed by the
 * drive's sector function. Each answered command goes through one logging step, so tests can read
 * back what was sent and whether it succeeded.
 */
#include "FakeCdBus.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "ByteOrder.h"

namespace test {

namespace {

// Size of one raw CD frame; every read here moves whole frames of this size, and READ(10) is
// answered only once a mode select has set this block length.
constexpr std::uint32_t kFrameBytes = 2352;

// Holds a reference to the bus and no state of its own, so the bus must outlive every device it
// hands out.
class FakeDevice : public tna::ScsiDevice {
public:
    FakeDevice(FakeCdBus& bus, std::size_t index) : bus_(bus), index_(index) { }
    tna::ScsiResult Execute(const tna::ScsiCommand& command) override { return bus_.Execute(index_, command); }

private:
    FakeCdBus& bus_;
    std::size_t index_;
};

// Builds CHECK CONDITION with fixed-format sense: response code 0x70 in byte 0, the key in byte 2,
// additional length 6 in byte 7 so bytes 8 to 13 count as present, and the ASC in byte 12 inside
// that range.
tna::ScsiResult Refused(std::uint8_t key, std::uint8_t asc)
{
    tna::ScsiResult result;
    result.status = tna::ScsiStatus::CheckCondition;
    result.sense[0] = 0x70;
    result.sense[2] = key;
    result.sense[7] = 6;
    result.sense[12] = asc;
    result.senseLength = tna::kScsiSenseLength;
    return result;
}

// GOOD status reporting the number of bytes moved.
tna::ScsiResult Done(std::size_t transferred)
{
    tna::ScsiResult result;
    result.status = tna::ScsiStatus::Good;
    result.transferred = transferred;
    return result;
}

// Writes exactly width bytes with no terminator: longer text is cut and shorter text is padded
// with spaces, so "FAKE CD-ROM" in 16 bytes gets five trailing spaces.
void PutText(std::uint8_t* out, const std::string& text, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i) out[i] = i < text.size() ? std::uint8_t(text[i]) : ' ';
}

}  // namespace

// A frame holds 2352 / 4 = 588 four-byte samples. Bytes 0 to 2 of a sample are the low 24 bits of
// its disc-wide index, least significant first, and byte 3 is 0x11. For example, lba 1 and offset
// 5 give sample 588 + 1 = 589 = 0x24D and byte 1, so the result is 0x02.
std::uint8_t CountingSector(std::uint32_t lba, std::uint32_t offset)
{
    const std::uint32_t sample = lba * (kFrameBytes / 4) + offset / 4;
    const std::uint32_t byte = offset % 4;
    return byte == 3 ? 0x11 : std::uint8_t(sample >> (8 * byte));
}

// Frames are appended in address order; a count of zero gives an empty vector.
std::vector<std::uint8_t> SectorBytes(std::uint32_t first, std::uint32_t count)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(std::size_t(count) * kFrameBytes);
    for (std::uint32_t f = first; f < first + count; ++f)
        for (std::uint32_t i = 0; i < kFrameBytes; ++i) bytes.push_back(CountingSector(f, i));
    return bytes;
}

// The reply is a 4-byte header plus one 8-byte descriptor per track and one for the lead-out, so
// two tracks give 28 bytes. The length field excludes its own two bytes (26 here), and bytes 2 and
// 3 hold the first and last track numbers.
std::vector<std::uint8_t> MakeToc(int first, const std::vector<FakeTrack>& tracks, std::uint32_t leadOut)
{
    const std::size_t length = 4 + 8 * (tracks.size() + 1);
    std::vector<std::uint8_t> toc(length, 0);
    toc[0] = std::uint8_t((length - 2) >> 8);
    toc[1] = std::uint8_t(length - 2);
    toc[2] = std::uint8_t(first);
    toc[3] = std::uint8_t(first + int(tracks.size()) - 1);
    // Byte 1 of a descriptor puts ADR 1 in the high nibble and the control bits in the low one,
    // with 0x04 marking a data track. Bytes 4 to 7 hold the start address big-endian.
    auto put = [&toc](std::size_t at, std::uint8_t control, std::uint8_t number, std::uint32_t address) {
        toc[at + 1] = std::uint8_t(0x10 | control);
        toc[at + 2] = number;
        toc[at + 4] = std::uint8_t(address >> 24);
        toc[at + 5] = std::uint8_t(address >> 16);
        toc[at + 6] = std::uint8_t(address >> 8);
        toc[at + 7] = std::uint8_t(address);
    };
    for (std::size_t i = 0; i < tracks.size(); ++i)
        put(4 + 8 * i, tracks[i].data ? 0x04 : 0x00, std::uint8_t(first + int(i)), tracks[i].start);
    // The lead-out descriptor always carries track number 0xAA and control 0.
    put(4 + 8 * tracks.size(), 0, 0xAA, leadOut);
    return toc;
}

// CdOp::Other is not counted, even when it comes from a READ CD with an unrecognised field
// selection.
bool IsRead(CdOp op)
{
    return op == CdOp::ReadCdUser || op == CdOp::ReadCdWhole || op == CdOp::Read10 || op == CdOp::ReadD8 ||
        op == CdOp::ReadD4;
}

// The process id and the bus address together give each bus its own folder, so two buses in one
// process, or two test processes, never share lock files. This overload of create_directories
// throws if the folder cannot be made.
FakeCdBus::FakeCdBus()
{
    folder_ = (std::filesystem::temp_directory_path() /
        ("tintonia-cdtest-" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this))))
                  .string();
    std::filesystem::create_directories(folder_);
}

// Uses the error_code overload so a failed removal does not throw from the destructor.
FakeCdBus::~FakeCdBus()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// Device names encode the drive index, such as "/dev/fake0", which OpenDevice parses back.
std::vector<std::string> FakeCdBus::ListDevices()
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < drives.size(); ++i) names.push_back("/dev/fake" + std::to_string(i));
    return names;
}

// A name without the prefix gives nullptr, while a suffix that is not a number makes std::stoul
// throw. An index past the end, or a drive whose opens flag is false, also gives nullptr.
std::unique_ptr<tna::ScsiDevice> FakeCdBus::OpenDevice(const std::string& name)
{
    const std::string prefix = "/dev/fake";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return nullptr;
    const std::size_t index = std::stoul(name.substr(prefix.size()));
    if (index >= drives.size() || !drives[index].opens)
        return nullptr;
    return std::make_unique<FakeDevice>(*this, index);
}

// Keeps only the device's file name, so "/dev/fake0" locks through folder_/fake0.lock.
std::string FakeCdBus::LockFilePath(const std::string& name)
{
    return folder_ + "/" + std::filesystem::path(name).filename().string() + ".lock";
}

// Records the wait instead of spending it, so back-off schedules can be checked without slowing
// tests; the lock is taken because reader threads may call this.
void FakeCdBus::Sleep(int milliseconds)
{
    std::lock_guard lock(mutex_);
    sleeps_.push_back(milliseconds);
}

// Returns a copy taken under the lock, so callers can iterate while other threads keep logging.
std::vector<LoggedCommand> FakeCdBus::Log() const
{
    std::lock_guard lock(mutex_);
    return log_;
}

// Filters a snapshot; the lock is held only inside Log.
std::vector<LoggedCommand> FakeCdBus::Reads() const
{
    std::vector<LoggedCommand> reads;
    for (const LoggedCommand& entry : Log())
        if (IsRead(entry.op))
            reads.push_back(entry);
    return reads;
}

std::vector<int> FakeCdBus::Sleeps() const
{
    std::lock_guard lock(mutex_);
    return sleeps_;
}

// Clears the commands and the sleeps together, so both start from the same point.
void FakeCdBus::ClearLog()
{
    std::lock_guard lock(mutex_);
    log_.clear();
    sleeps_.clear();
}

// The value set by the last accepted mode select, or the drive's starting 2048; device is not
// checked against drives.size().
std::uint32_t FakeCdBus::BlockLength(std::size_t device) const
{
    std::lock_guard lock(mutex_);
    return drives[device].blockLength;
}

// The whole command runs under the mutex, so the failReads countdown, block-length changes and log
// order stay consistent across threads. Every return goes through finish, which also logs refused
// commands.
tna::ScsiResult FakeCdBus::Execute(std::size_t device, const tna::ScsiCommand& command)
{
    std::lock_guard lock(mutex_);
    FakeDrive& drive = drives[device];
    const std::uint8_t* cdb = command.cdb;
    LoggedCommand entry;
    entry.device = device;
    auto finish = [&](tna::ScsiResult result) {
        entry.ok = result.Ok();
        log_.push_back(entry);
        return result;
    };

    switch (cdb[0]) {
    // A 36-byte standard INQUIRY reply; only as much as the caller's buffer holds is copied, and
    // that count is reported as transferred.
    case 0x12: {
        entry.op = CdOp::Inquiry;
        std::uint8_t reply[36] = {};
        reply[0] = drive.deviceType;
        PutText(reply + 8, drive.vendor, 8);
        PutText(reply + 16, drive.product, 16);
        PutText(reply + 32, drive.revision, 4);
        const std::size_t n = std::min(command.dataLength, sizeof reply);
        std::copy(reply, reply + n, command.data);
        return finish(Done(n));
    }
    case 0x43: {
        entry.op = CdOp::ReadToc;
        if (drive.toc.empty())
            return finish(Refused(0x2, 0x3A));  // medium not present
        // A TOC longer than the buffer is cut to fit and the shorter count is reported.
        const std::size_t n = std::min(command.dataLength, drive.toc.size());
        std::copy(drive.toc.begin(), drive.toc.begin() + std::ptrdiff_t(n), command.data);
        return finish(Done(n));
    }
    case 0x15: {
        // Page form needs the PF bit (0x10 in byte 1) and a parameter list longer than 12 bytes;
        // otherwise the command counts as a block-descriptor-only select. A list of 12 bytes with
        // PF set is still ModeSelectBlock.
        const bool pages = (cdb[1] & 0x10) != 0 && cdb[4] > 12;
        entry.op = pages ? CdOp::ModeSelectPages : CdOp::ModeSelectBlock;
        // 12 bytes is a 4-byte header plus an 8-byte block descriptor, whose bytes 9 to 11 hold
        // the 24-bit block length.
        if (command.direction != tna::ScsiDirection::ToDevice || command.dataLength < 12)
            return finish(Refused(0x5, 0x24));
        // Read before the support check, so a refused select still logs the length that was sent.
        entry.blockLength =
            std::uint32_t(command.data[9]) << 16 | std::uint32_t(command.data[10]) << 8 | command.data[11];
        if (!drive.supported.count(entry.op))
            return finish(Refused(0x5, 0x26));
        // Only an accepted select changes the drive's block length.
        drive.blockLength = entry.blockLength;
        return finish(Done(command.dataLength));
    }
    case 0x4B:
        entry.op = CdOp::PauseResume;
        return finish(drive.supported.count(entry.op) ? Done(0) : Refused(0x5, 0x20));
    case 0xBE:
        // READ CD byte 9 selects the frame fields: 0x10 gives ReadCdUser, 0xF8 gives ReadCdWhole,
        // and anything else becomes Other, which is not in the default supported set.
        entry.op = cdb[9] == 0x10 ? CdOp::ReadCdUser : cdb[9] == 0xF8 ? CdOp::ReadCdWhole : CdOp::Other;
        entry.frames = cdb[8];
        break;
    case 0x28:
        entry.op = CdOp::Read10;
        entry.frames = cdb[8];
        break;
    case 0xD8:
        entry.op = CdOp::ReadD8;
        // This opcode carries a 32-bit frame count in bytes 6 to 9.
        entry.frames = bytes::Be32(cdb + 6);
        break;
    case 0xD4:
        entry.op = CdOp::ReadD4;
        // This opcode carries a 16-bit frame count in bytes 7 and 8.
        entry.frames = std::uint32_t(cdb[7]) << 8 | cdb[8];
        break;
    default: return finish(Refused(0x5, 0x20));
    }

    // All four read forms carry the start address big-endian in bytes 2 to 5.
    entry.lba = bytes::Be32(cdb + 2);
    // Always 2352 bytes per frame, whatever the op, so even ReadCdUser returns whole frames here.
    const std::size_t bytes = std::size_t(entry.frames) * kFrameBytes;
    // READ(10) is refused while the block length is still the default 2048, and it works only
    // after a mode select has set 2352.
    if (!drive.supported.count(entry.op) || (entry.op == CdOp::Read10 && drive.blockLength != kFrameBytes))
        return finish(Refused(0x5, 0x20));
    if (command.direction != tna::ScsiDirection::FromDevice || command.dataLength < bytes)
        return finish(Refused(0x5, 0x24));
    // Checked before the failure counters, so silent reads report a full transfer, leave the
    // buffer untouched and never use up failReads.
    if (drive.silent.count(entry.op))
        return finish(Done(bytes));
    // Each read that gets this far uses up one failure until the count reaches zero.
    if (drive.failReads > 0) {
        --drive.failReads;
        return finish(Refused(0x3, 0x11));  // unrecovered read error
    }
    // A read fails whole if its range includes frame failFromFrame. With 130, reading 10 frames
    // from 120 ends at 129 and succeeds, while 11 frames would include 130 and fail.
    if (entry.lba + entry.frames > drive.failFromFrame)
        return finish(Refused(0x3, 0x11));
    // Frames come from the drive's sector function, so a test can replace the counting pattern.
    for (std::uint32_t f = 0; f < entry.frames; ++f)
        for (std::uint32_t i = 0; i < kFrameBytes; ++i)
            command.data[std::size_t(f) * kFrameBytes + i] = drive.sector(entry.lba + f, i);
    return finish(Done(bytes));
}

}  // namespace test
