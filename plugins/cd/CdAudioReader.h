#pragma once
// CdAudioReader: reads the raw audio frames of a CD track through SCSI
// pass-through.
//
// It owns 16 drive handle slots (handles 1..16), the table of contents of the
// selected drive, the current track and the chunk buffers its frames are read
// into. A slot remembers how its drive reads audio (the read type); a slot of
// type 0 finds the type on its first read by trying the known commands in turn.
// Every command on a slot is sent under the slot's lock, which keeps the slot's
// drive from other threads and, through a lock file, from other processes.
//
// Units: frames (sectors) of 2352 bytes, 588 stereo 16-bit samples, 1/75 s.
// Failures leave a negative code in the last error (read and cleared by
// TakeLastError); the waits after the end of a track or a failed read go through
// the bus, so tests run them without spending the time.
//
// Threads: the window thread opens, closes and moves; the player's worker reads
// chunks; the player keeps the two apart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CdCommands.h"
#include "CdDriveScan.h"
#include "CdTableOfContents.h"
#include "DriveLock.h"
#include "ScsiBus.h"
#include "SenseData.h"

namespace cd {

constexpr std::uint32_t kFrameBytes = 2352;

enum CdError : int {
    kNoError = 0,
    kDeviceUnavailable = -1,  // the drive's pass-through cannot be opened
    kCommandFailed = -4,
    kBufferTooSmall = -6,
    kBadHandle = -7,
    kNoFreeSlot = -8,
    kNotCdDrive = -10,
    kLockTimeout = -11,
    kDriveInUse = -12,
    kNoRequest = -13,
    kBadRequest = -14,
};

// How a slot reads audio frames.
enum ReadType : std::uint8_t {
    kReadAuto = 0,       // not yet known: detect on the first read
    kReadCdUser = 1,     // READ CD, user data
    kReadCdWhole = 2,    // READ CD, whole sector
    kRead10Mode3 = 3,    // READ(10) after 2352-byte blocks were set
    kRead10Mode4 = 4,    // the same
    kReadD8Paused = 5,   // vendor 0xD8 after a pause
    kReadD4Paused = 6,   // vendor 0xD4 after a pause
    kReadD4Paused7 = 7,  // as 6
    kRead10Pages = 8,    // READ(10) after two page-format mode selects
};

// The order in which a slot of type 0 tries the read types.
constexpr std::array<std::uint8_t, 7> kDetectionOrder = {2, 1, 8, 4, 5, 6, 7};

// A request for a drive handle. The drive is the bus's device number (its place
// in ScsiBus::ListDevices).
struct CdHandleRequest {
    std::uint8_t size = 12;
    std::uint8_t version = 1;
    std::uint8_t device = 0;
    std::uint8_t reserved[2] = {};
    std::uint8_t readType = kReadAuto;
    std::uint8_t unused[4] = {};
    std::uint8_t jitter[2] = {};
};
static_assert(sizeof(CdHandleRequest) == 12);

struct ChunkBuffer {
    std::uint32_t firstFrame = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t capacity = 0;  // bytes
    std::uint32_t held = 0;      // bytes from `offset` on
    std::uint32_t offset = 0;
    std::vector<std::uint8_t> data;

    void Allocate(std::uint32_t frames);
    const std::uint8_t* Bytes() const { return data.data() + offset; }
};

enum class ChunkResult { Read, End, Failed };

class CdAudioReader {
public:
    static constexpr int kMaxDrives = 8;
    static constexpr int kSlotCount = 16;
    static constexpr int kLockTimeoutMs = 10000;
    static constexpr int kRetryWaitMs = 1000;
    static constexpr int kTries = 3;

    explicit CdAudioReader(tna::ScsiBus& bus);
    ~CdAudioReader();
    CdAudioReader(const CdAudioReader&) = delete;
    CdAudioReader& operator=(const CdAudioReader&) = delete;

    // Drives. ScanDrives lists the CD drives of the bus (at most 8).
    int ScanDrives();
    const std::vector<tna::CdDriveInfo>& Drives() const { return drives_; }
    // Scans, releases the current handle and takes a handle (type 0) for drive n.
    bool SelectDrive(int n);
    int CurrentHandle() const { return currentHandle_; }

    // Handles 1..16; 0 with the last error set on failure.
    int GetHandle(const CdHandleRequest* request);
    bool ReleaseHandle(int handle);
    std::uint8_t SlotReadType(int handle) const;

    // Table of contents of the current handle's disc; a failed or refused reply
    // leaves a table without tracks.
    bool ReadTableOfContents();
    const TableOfContents& Toc() const { return toc_; }
    // Why the last table of contents has no tracks.
    const FileResult& TocResult() const { return tocResult_; }
    const CdTrack* Track(int index) const { return toc_.Track(index); }

    void SetReadSettings(std::uint32_t framesPerChunk, std::uint32_t referenceFrames, int chunkMode);
    std::uint32_t FramesPerChunk() const { return framesPerChunk_; }
    std::uint32_t ReferenceFrames() const { return referenceFrames_; }

    // The current track: from StartTrack to DropTrack.
    bool StartTrack(int index);
    void DropTrack();
    bool HasTrack() const { return trackIndex_ >= 0; }
    int TrackIndex() const { return trackIndex_; }
    std::uint32_t TrackLength() const { return trackLength_; }
    std::uint32_t CurrentFrame() const { return currentFrame_; }
    // Frame f of the track; false without a track or past its end.
    bool MoveTo(std::uint32_t frame);

    // Reads the next chunk of the track into one of the two chunk buffers. After
    // the first chunk each read starts a few frames early (the reference frames)
    // and the repeated frames are left out of the chunk. End and Failed both come
    // after a one-second wait.
    ChunkResult ReadNextChunk(const ChunkBuffer*& chunk);
    // Frames the drive returned differently when they were read again.
    std::uint32_t OverlapMismatches() const { return overlapMismatches_; }

    // One read of buffer.frameCount frames from buffer.firstFrame with the slot's
    // method (detection for type 0).
    bool ReadFrames(int handle, ChunkBuffer& buffer);

    int TakeLastError();
    int LastError() const { return lastError_; }
    tna::ScsiStatus LastStatus() const { return lastStatus_; }
    // Why the drive refused the last command it refused.
    const tna::SenseData& LastSense() const { return lastSense_; }

private:
    struct Slot {
        bool inUse = false;
        std::size_t busIndex = 0;
        std::unique_ptr<tna::ScsiDevice> device;
        std::uint8_t readType = kReadAuto;
        bool autoDetect = false;
        bool setupDone = false;
        bool closeHook = false;
        std::uint8_t jitter[2] = {};
        tna::DriveLock lock;
    };

    // The slot of a handle, locked; null (error -7 or -11) otherwise. Unlock with ReleaseSlot.
    Slot* AcquireSlot(int handle);
    static void ReleaseSlot(Slot* slot);
    class SlotHold;
    tna::ScsiResult Send(
        Slot& slot, const Cdb& cdb, tna::ScsiDirection direction, std::uint8_t* data, std::size_t length);
    bool Command(Slot& slot, const Cdb& cdb, tna::ScsiDirection direction, std::uint8_t* data, std::size_t length);
    bool ReadWithType(Slot& slot, ChunkBuffer& buffer);
    bool Setup(Slot& slot);
    void RunCloseHook(Slot& slot);
    bool Detect(Slot& slot, ChunkBuffer& buffer);
    void Fail(int error) { lastError_ = error; }
    void ClearSlot(Slot& slot);

    tna::ScsiBus& bus_;
    std::vector<tna::CdDriveInfo> drives_;
    std::array<Slot, kSlotCount> slots_;
    int nextSlotHint_ = 0;
    int currentHandle_ = 0;
    int lastError_ = kNoError;
    tna::ScsiStatus lastStatus_ = tna::ScsiStatus::Good;
    tna::SenseData lastSense_;

    TableOfContents toc_;
    FileResult tocResult_;

    std::uint32_t framesPerChunk_ = 27;
    std::uint32_t referenceFrames_ = 3;
    int chunkMode_ = 2;

    int trackIndex_ = -1;
    std::uint32_t trackFirst_ = 0;
    std::uint32_t currentFrame_ = 0;
    std::uint32_t endFrame_ = 0;
    std::uint32_t trackLength_ = 0;
    std::array<ChunkBuffer, 2> chunks_;
    ChunkBuffer reference_;
    int nextChunk_ = 0;
    bool referenceValid_ = false;
    std::uint32_t overlapMismatches_ = 0;
};

}  // namespace cd
