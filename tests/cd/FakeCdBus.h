#pragma once
// A SCSI bus of fake CD drives for the CD source tests: each drive has an INQUIRY
// identity, a table of contents, sector data computed from the address, a matrix of
// the commands it supports, failures to inject, and a block length that its mode
// selects change. Every command is logged and every wait is recorded instead of
// being spent.

#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScsiBus.h"

namespace test {

enum class CdOp {
    Inquiry,
    ReadToc,
    ReadCdUser,   // READ CD, flag 0x10
    ReadCdWhole,  // READ CD, flag 0xF8
    Read10,       // needs 2352-byte blocks
    ReadD8,
    ReadD4,
    ModeSelectBlock,  // 12-byte list without pages
    ModeSelectPages,  // page-format list with a mode page
    PauseResume,
    Other,
};

// Byte `offset` of frame `lba`: sample k (4 bytes) of the disc holds k in its
// first three bytes and 0x11 in the last, so every sample tells where it comes
// from and no run of 0xAA bytes can occur.
std::uint8_t CountingSector(std::uint32_t lba, std::uint32_t offset);
// The bytes of frames [first, first + count).
std::vector<std::uint8_t> SectorBytes(std::uint32_t first, std::uint32_t count);

struct FakeTrack {
    std::uint32_t start = 0;
    bool data = false;
};
// A READ TOC reply (format 0) for tracks numbered from `first`.
std::vector<std::uint8_t> MakeToc(int first, const std::vector<FakeTrack>& tracks, std::uint32_t leadOut);

struct FakeDrive {
    std::string vendor = "TINTONIA";
    std::string product = "FAKE CD-ROM";
    std::string revision = "1.00";
    std::uint8_t deviceType = 5;
    bool opens = true;
    std::vector<std::uint8_t> toc;  // empty: no disc, READ TOC fails
    std::set<CdOp> supported = {CdOp::ReadCdUser, CdOp::ReadCdWhole, CdOp::Read10, CdOp::ReadD8, CdOp::ReadD4,
        CdOp::ModeSelectBlock, CdOp::ModeSelectPages, CdOp::PauseResume};
    // Read commands answered as done without delivering any data.
    std::set<CdOp> silent;
    // The next this many reads fail.
    int failReads = 0;
    // Reads that reach this frame fail.
    std::uint32_t failFromFrame = std::numeric_limits<std::uint32_t>::max();
    std::function<std::uint8_t(std::uint32_t, std::uint32_t)> sector = CountingSector;

    std::uint32_t blockLength = 2048;
};

struct LoggedCommand {
    std::size_t device = 0;
    CdOp op = CdOp::Other;
    std::uint32_t lba = 0;
    std::uint32_t frames = 0;
    std::uint32_t blockLength = 0;  // mode selects: the block length sent
    bool ok = false;
};

bool IsRead(CdOp op);

class FakeCdBus : public tna::ScsiBus {
public:
    FakeCdBus();
    ~FakeCdBus() override;

    // Set up before the bus is used; not changed while a player reads.
    std::vector<FakeDrive> drives;

    std::vector<std::string> ListDevices() override;
    std::unique_ptr<tna::ScsiDevice> OpenDevice(const std::string& name) override;
    std::string LockFilePath(const std::string& name) override;
    void Sleep(int milliseconds) override;

    std::vector<LoggedCommand> Log() const;
    std::vector<LoggedCommand> Reads() const;
    std::vector<int> Sleeps() const;
    void ClearLog();
    std::uint32_t BlockLength(std::size_t device) const;

    // Used by the fake devices.
    tna::ScsiResult Execute(std::size_t device, const tna::ScsiCommand& command);

private:
    mutable std::mutex mutex_;
    std::vector<LoggedCommand> log_;
    std::vector<int> sleeps_;
    std::string folder_;
};

// Installs the bus for every module of the process while it lives.
class InstalledBus {
public:
    explicit InstalledBus(tna::ScsiBus& bus) { tna::SetScsiBus(&bus); }
    ~InstalledBus() { tna::SetScsiBus(nullptr); }
};

}  // namespace test
