#pragma once
// SCSI pass-through to CD and DVD drives.
//
// A ScsiBus names the drives it can reach and opens them; a ScsiDevice sends one
// command block at a time with an explicit data direction and returns the
// device's status, the bytes moved and the sense data. The system's bus (SG_IO
// on /dev/sr*) belongs to the CD source (plugins/cd). Only the interface and the
// place to install another bus live here: tests install a bus of their own with
// SetScsiBus, and this shared library is the one thing the test, the program and
// the plug-in modules it loads have in common, so the CD module sees that bus.
//
// The bus also carries the waits of the code that drives it, so that tests can
// run the waits of a CD reader without spending the time.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tna {

// Longest time one command may take before it counts as failed.
constexpr int kScsiTimeoutMs = 4000;
// Sense bytes kept per command: enough for the key, ASC and ASCQ of both formats.
constexpr std::size_t kScsiSenseLength = 14;

enum class ScsiDirection { None, FromDevice, ToDevice };

struct ScsiCommand {
    const std::uint8_t* cdb = nullptr;
    std::size_t cdbLength = 0;
    ScsiDirection direction = ScsiDirection::None;
    // FromDevice: filled by the device; ToDevice: sent to it.
    std::uint8_t* data = nullptr;
    std::size_t dataLength = 0;
    int timeoutMs = kScsiTimeoutMs;
};

enum class ScsiStatus {
    Good,
    CheckCondition,  // the device refused the command; the sense data says why
    Busy,
    TimedOut,
    TransportError,  // the command did not reach the device or the host failed it
};

struct ScsiResult {
    ScsiStatus status = ScsiStatus::TransportError;
    // Bytes actually moved (for FromDevice: valid bytes at the start of the data).
    std::size_t transferred = 0;
    std::uint8_t sense[kScsiSenseLength] = {};
    std::size_t senseLength = 0;

    bool Ok() const { return status == ScsiStatus::Good; }
};

class ScsiDevice {
public:
    virtual ~ScsiDevice() = default;
    virtual ScsiResult Execute(const ScsiCommand& command) = 0;
};

class ScsiBus {
public:
    virtual ~ScsiBus() = default;
    // The device names the bus may reach, in a stable order; the names need not
    // be CD drives (the drive scan asks each one).
    virtual std::vector<std::string> ListDevices() = 0;
    // Null when the device cannot be opened.
    virtual std::unique_ptr<ScsiDevice> OpenDevice(const std::string& name) = 0;
    // The file whose flock keeps other processes away from the device.
    virtual std::string LockFilePath(const std::string& name) = 0;
    virtual void Sleep(int milliseconds);
};

// Installs the bus used from now on instead of the system's (null: the system's again).
void SetScsiBus(ScsiBus* bus);
// The installed bus; null when none is.
ScsiBus* InstalledScsiBus();

}  // namespace tna
