// The system's SCSI bus on Linux: the generic pass-through (SG_IO) of the CD
// drives /dev/sr*.

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "SystemScsiBus.h"

namespace tna {

namespace {

// Owns one open drive descriptor, closing it on destruction, and runs each command through the
// SG_IO ioctl.
class SgIoDevice : public ScsiDevice {
public:
    explicit SgIoDevice(int fd) : fd_(fd) { }
    ~SgIoDevice() override { ::close(fd_); }

    ScsiResult Execute(const ScsiCommand& command) override
    {
        ScsiResult result;
        // A command with no CDB, or with one longer than 16 bytes, is returned unsent with a
        // default-constructed result.
        if (!command.cdb || command.cdbLength == 0 || command.cdbLength > 16)
            return result;
        sg_io_hdr_t io;
        std::memset(&io, 0, sizeof io);
        io.interface_id = 'S';
        io.cmdp = const_cast<unsigned char*>(command.cdb);
        io.cmd_len = static_cast<unsigned char>(command.cdbLength);
        switch (command.direction) {
        case ScsiDirection::None: io.dxfer_direction = SG_DXFER_NONE; break;
        case ScsiDirection::FromDevice: io.dxfer_direction = SG_DXFER_FROM_DEV; break;
        case ScsiDirection::ToDevice: io.dxfer_direction = SG_DXFER_TO_DEV; break;
        }
        if (command.direction != ScsiDirection::None) {
            io.dxferp = command.data;
            io.dxfer_len = static_cast<unsigned>(command.dataLength);
        }
        // Sense bytes land directly in the result's own buffer; mx_sb_len keeps the kernel from
        // writing past its end.
        io.sbp = result.sense;
        io.mx_sb_len = sizeof result.sense;
        // A timeout of zero or less falls back to kScsiTimeoutMs; SG_IO takes the value in
        // milliseconds.
        io.timeout = static_cast<unsigned>(command.timeoutMs > 0 ? command.timeoutMs : kScsiTimeoutMs);
        if (::ioctl(fd_, SG_IO, &io) < 0)
            return result;
        // sb_len_wr is how many sense bytes the kernel wrote, capped here to the buffer's size.
        result.senseLength = std::min<std::size_t>(io.sb_len_wr, sizeof result.sense);
        // resid is the part of the requested length that was not transferred, so 2352 bytes
        // requested with a resid of 352 gives 2000. A resid outside 0..dataLength leaves
        // transferred at its default.
        if (command.direction == ScsiDirection::FromDevice && io.resid >= 0 &&
            std::size_t(io.resid) <= command.dataLength)
            result.transferred = command.dataLength - std::size_t(io.resid);
        else if (command.direction == ScsiDirection::ToDevice)
            result.transferred = command.dataLength;
        // The SCSI status byte: 0x02 check condition, 0x08 busy; host status 0x03: the command timed out.
        if ((io.info & SG_INFO_OK_MASK) == SG_INFO_OK)
            result.status = ScsiStatus::Good;
        else if (io.status == 0x02 || result.senseLength > 0)
            result.status = ScsiStatus::CheckCondition;
        else if (io.status == 0x08)
            result.status = ScsiStatus::Busy;
        else if (io.host_status == 0x03)
            result.status = ScsiStatus::TimedOut;
        // A failure that matches none of the cases above keeps the result's default status.
        return result;
    }

private:
    int fd_;
};

class SgIoBus : public ScsiBus {
public:
    std::vector<std::string> ListDevices() override
    {
        // Only names made of "sr" followed by digits are kept, and they are sorted by that number,
        // so /dev/sr10 comes after /dev/sr2 rather than after /dev/sr1. If /dev cannot be read,
        // the error_code form ends the loop at once and the list is empty.
        std::vector<std::pair<unsigned long, std::string>> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() < 3 || name.compare(0, 2, "sr") != 0 ||
                !std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; }))
                continue;
            found.emplace_back(std::stoul(name.substr(2)), entry.path().string());
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> names;
        for (auto& [number, path] : found) names.push_back(path);
        return names;
    }

    std::unique_ptr<ScsiDevice> OpenDevice(const std::string& name) override
    {
        // Non-blocking, so that a drive without a disc or with its tray open still
        // opens. The kernel lets a user send MODE SELECT only through a device
        // opened for writing; reading alone still serves READ CD and READ(10).
        int fd = ::open(name.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // Falling back to read-only still lets the drive be read when the user may not write to
        // it.
        if (fd < 0)
            fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        int version = 0;
        // Refuses a descriptor whose driver reports an sg version below 30000, the version 3
        // interface that sg_io_hdr_t belongs to. The descriptor is closed before returning.
        if (::ioctl(fd, SG_GET_VERSION_NUM, &version) < 0 || version < 30000) {
            ::close(fd);
            return nullptr;
        }
        return std::make_unique<SgIoDevice>(fd);
    }

    std::string LockFilePath(const std::string& name) override
    {
        // For "/dev/sr1" the base is "sr1", so each drive gets its own lock file. It goes in
        // /run/lock when that folder exists and in /tmp otherwise.
        std::string base = std::filesystem::path(name).filename().string();
        std::error_code error;
        const char* folder = std::filesystem::is_directory("/run/lock", error) ? "/run/lock" : "/tmp";
        return std::string(folder) + "/tintonia-cd-" + base + ".lock";
    }
};

}  // namespace

ScsiBus& SystemScsiBus()
{
    // Built on the first call and shared by every caller for the rest of the process.
    static SgIoBus bus;
    return bus;
}

ScsiBus& CurrentScsiBus()
{
    ScsiBus* bus = InstalledScsiBus();
    // An installed bus takes precedence; without one, the system bus is used.
    return bus ? *bus : SystemScsiBus();
}

}  // namespace tna
