/*
 * Reads audio frames from CD drives over a SCSI bus. Each drive in use holds a slot, reached by a
 * handle that is the slot index plus one. GetHandle fills a slot once the device answers as a
 * CD/DVD drive, and each later command locks its slot through AcquireSlot, with SlotHold unlocking
 * it. For a track, StartTrack sizes the chunk buffers and ReadNextChunk reads through ReadFrames.
 * ReadFrames either probes read types in Detect or uses the slot's known type in ReadWithType
 * after a one-time Setup. Errors reach lastError_ through Fail.
 */
#include "CdAudioReader.h"

#include <algorithm>
#include <cstring>

#include "CdCommands.h"

namespace cd {

namespace {

constexpr std::uint8_t kTestFill = 0xAA;
// A test read counts as failed when this many 32-bit words in a row still hold
// the fill pattern: the drive answered without delivering frames.
constexpr std::size_t kFillWords = 8;
constexpr std::uint32_t kBlockLengthAudio = 2352;
constexpr std::uint32_t kBlockLengthData = 2048;
constexpr std::uint8_t kDensityData = 0x53;

// Handles are given out one at a time across every reader of the process.
tna::DriveLock& HandleLock()
{
    // A function-local static, built on first use and shared by every CdAudioReader of the
    // process.
    static tna::DriveLock lock;
    return lock;
}

bool StillFilled(const std::uint8_t* data, std::size_t length)
{
    std::size_t run = 0;
    // Only whole 4-byte words are tested, and a run may lie anywhere. 32 filled bytes in a row
    // count as undelivered, while 28 followed by other data do not.
    for (std::size_t i = 0; i + 4 <= length; i += 4) {
        const bool filled =
            data[i] == kTestFill && data[i + 1] == kTestFill && data[i + 2] == kTestFill && data[i + 3] == kTestFill;
        run = filled ? run + 1 : 0;
        if (run >= kFillWords)
            return true;
    }
    return false;
}

}  // namespace

class CdAudioReader::SlotHold {
public:
    explicit SlotHold(Slot* slot) : slot_(slot) { }
    ~SlotHold() { ReleaseSlot(slot_); }
    SlotHold(const SlotHold&) = delete;
    SlotHold& operator=(const SlotHold&) = delete;

private:
    Slot* slot_;
};

void ChunkBuffer::Allocate(std::uint32_t frames)
{
    capacity = frames * kFrameBytes;
    data.assign(capacity, 0);
    firstFrame = frameCount = held = offset = 0;
}

CdAudioReader::CdAudioReader(tna::ScsiBus& bus) : bus_(bus) { }

CdAudioReader::~CdAudioReader()
{
    DropTrack();
    // Releasing runs each slot's close hook: the drives go back to 2048-byte blocks.
    for (int handle = 1; handle <= kSlotCount; ++handle)
        if (slots_[std::size_t(handle - 1)].inUse)
            ReleaseHandle(handle);
}

int CdAudioReader::TakeLastError()
{
    const int error = lastError_;
    lastError_ = kNoError;
    return error;
}

int CdAudioReader::ScanDrives()
{
    drives_ = tna::ScanCdDrives(bus_, kMaxDrives);
    return int(drives_.size());
}

bool CdAudioReader::SelectDrive(int n)
{
    // The list is read afresh each time, so n indexes the drives present now.
    ScanDrives();
    if (n < 0 || n >= int(drives_.size()))
        return false;
    // The old handle is released before the new one is asked for, because GetHandle refuses a
    // drive already held by a slot, so selecting the same drive again would otherwise fail. If
    // GetHandle fails, no drive stays selected.
    if (currentHandle_ != 0) {
        ReleaseHandle(currentHandle_);
        currentHandle_ = 0;
    }
    CdHandleRequest request;
    request.device = std::uint8_t(drives_[std::size_t(n)].busIndex);
    currentHandle_ = GetHandle(&request);
    return currentHandle_ != 0;
}

int CdAudioReader::GetHandle(const CdHandleRequest* request)
{
    if (!request) {
        Fail(kNoRequest);
        return 0;
    }
    if (request->size != sizeof(CdHandleRequest) || request->version != 1) {
        Fail(kBadRequest);
        return 0;
    }
    // The guard object lives until GetHandle returns, so the in-use check and the slot claim below
    // are both made under the process-wide lock.
    tna::DriveLockHold guard(HandleLock(), kLockTimeoutMs);
    if (!guard.Held()) {
        Fail(kLockTimeout);
        return 0;
    }
    for (const Slot& slot : slots_)
        if (slot.inUse && slot.busIndex == request->device) {
            Fail(kDriveInUse);
            return 0;
        }
    const std::vector<std::string> names = bus_.ListDevices();
    if (request->device >= names.size()) {
        Fail(kNotCdDrive);
        return 0;
    }
    const std::string& name = names[request->device];
    std::unique_ptr<tna::ScsiDevice> device = bus_.OpenDevice(name);
    if (!device) {
        Fail(kDeviceUnavailable);
        return 0;
    }
    tna::InquiryData inquiry;
    if (!tna::Inquire(*device, inquiry) || inquiry.deviceType != tna::kDeviceTypeCdDvd) {
        Fail(kNotCdDrive);
        return 0;
    }
    // The search starts at the slot taken last and wraps: with hint h it tries h, h+1, and so on,
    // back round to 0. Returning index + 1 keeps 0 free as the failure value.
    for (int step = 0; step < kSlotCount; ++step) {
        const int index = (nextSlotHint_ + step) % kSlotCount;
        Slot& slot = slots_[std::size_t(index)];
        if (slot.inUse)
            continue;
        if (!slot.lock.Lock(kLockTimeoutMs)) {
            Fail(kLockTimeout);
            return 0;
        }
        ClearSlot(slot);
        slot.inUse = true;
        slot.busIndex = request->device;
        slot.device = std::move(device);
        slot.readType = request->readType <= kRead10Pages ? request->readType : std::uint8_t(kReadAuto);
        slot.autoDetect = slot.readType == kReadAuto;
        slot.jitter[0] = request->jitter[0];
        slot.jitter[1] = request->jitter[1];
        // Without the lock file the slot lock still keeps this process's threads apart.
        slot.lock.Bind(bus_.LockFilePath(name));
        slot.lock.Unlock();
        nextSlotHint_ = index;
        return index + 1;
    }
    Fail(kNoFreeSlot);
    return 0;
}

CdAudioReader::Slot* CdAudioReader::AcquireSlot(int handle)
{
    // On success the slot is returned locked, and the caller must hand it to ReleaseSlot, usually
    // through SlotHold. inUse is checked only after locking, so a slot released meanwhile is
    // refused.
    if (handle < 1 || handle > kSlotCount) {
        Fail(kBadHandle);
        return nullptr;
    }
    Slot& slot = slots_[std::size_t(handle - 1)];
    if (!slot.lock.Lock(kLockTimeoutMs)) {
        Fail(kLockTimeout);
        return nullptr;
    }
    if (!slot.inUse) {
        slot.lock.Unlock();
        Fail(kBadHandle);
        return nullptr;
    }
    return &slot;
}

void CdAudioReader::ReleaseSlot(Slot* slot)
{
    if (slot)
        slot->lock.Unlock();
}

void CdAudioReader::ClearSlot(Slot& slot)
{
    slot.inUse = false;
    slot.busIndex = 0;
    slot.device.reset();
    slot.readType = kReadAuto;
    slot.autoDetect = false;
    slot.setupDone = false;
    slot.closeHook = false;
    slot.jitter[0] = slot.jitter[1] = 0;
}

bool CdAudioReader::ReleaseHandle(int handle)
{
    Slot* slot = AcquireSlot(handle);
    if (!slot)
        return false;
    // The close hook needs the device, so it runs before ClearSlot drops it.
    RunCloseHook(*slot);
    ClearSlot(*slot);
    slot->lock.Unbind();
    ReleaseSlot(slot);
    if (currentHandle_ == handle)
        currentHandle_ = 0;
    return true;
}

std::uint8_t CdAudioReader::SlotReadType(int handle) const
{
    if (handle < 1 || handle > kSlotCount || !slots_[std::size_t(handle - 1)].inUse)
        return kReadAuto;
    return slots_[std::size_t(handle - 1)].readType;
}

tna::ScsiResult CdAudioReader::Send(
    Slot& slot, const Cdb& cdb, tna::ScsiDirection direction, std::uint8_t* data, std::size_t length)
{
    tna::ScsiCommand command;
    command.cdb = cdb.bytes.data();
    command.cdbLength = cdb.length;
    command.direction = direction;
    command.data = data;
    command.dataLength = length;
    command.timeoutMs = tna::kScsiTimeoutMs;
    const tna::ScsiResult result = slot.device->Execute(command);
    // lastStatus_ is kept for every command. lastSense_ is replaced only after a check condition,
    // so it may still hold an earlier command's sense.
    lastStatus_ = result.status;
    if (!result.Ok()) {
        Fail(kCommandFailed);
        if (result.status == tna::ScsiStatus::CheckCondition)
            tna::ParseSenseData(result.sense, result.senseLength, lastSense_);
    }
    return result;
}

bool CdAudioReader::Command(
    Slot& slot, const Cdb& cdb, tna::ScsiDirection direction, std::uint8_t* data, std::size_t length)
{
    return Send(slot, cdb, direction, data, length).Ok();
}

bool CdAudioReader::ReadTableOfContents()
{
    toc_ = TableOfContents{};
    // toc_ is emptied and a failure is stored first, so every early return leaves both in that
    // state.
    tocResult_ = FileResult::Failure("table of contents: no drive selected");
    Slot* slot = AcquireSlot(currentHandle_);
    if (!slot)
        return false;
    SlotHold hold(slot);
    std::array<std::uint8_t, kTocReplyLength> reply{};
    const tna::ScsiResult result = Send(*slot, ReadTocCommand(std::uint16_t(kTocReplyLength)),
        tna::ScsiDirection::FromDevice, reply.data(), reply.size());
    if (!result.Ok()) {
        tocResult_ = FileResult::Failure("table of contents: READ TOC refused");
        return false;
    }
    tocResult_ = ParseTableOfContents(reply.data(), std::min(result.transferred, reply.size()), toc_);
    return tocResult_.ok;
}

void CdAudioReader::SetReadSettings(std::uint32_t framesPerChunk, std::uint32_t referenceFrames, int chunkMode)
{
    // Frame counts travel in one byte of the read commands.
    framesPerChunk_ = std::clamp<std::uint32_t>(framesPerChunk, 1, 200);
    // With at most 200 new and 50 reference frames, a read asks for at most 250 frames, which fits
    // in one byte.
    referenceFrames_ = std::min<std::uint32_t>(referenceFrames, 50);
    chunkMode_ = chunkMode;
}

bool CdAudioReader::StartTrack(int index)
{
    DropTrack();
    const CdTrack* track = Track(index);
    if (!track)
        return false;
    trackIndex_ = index;
    trackFirst_ = track->firstFrame;
    currentFrame_ = track->firstFrame;
    trackLength_ = track->length;
    endFrame_ = track->firstFrame + track->length;
    // The re-read reference frames share the chunk buffer with the new frames.
    for (ChunkBuffer& chunk : chunks_) chunk.Allocate(framesPerChunk_ + referenceFrames_);
    reference_.Allocate(referenceFrames_);
    referenceValid_ = false;
    nextChunk_ = 0;
    return true;
}

void CdAudioReader::DropTrack()
{
    trackIndex_ = -1;
    trackFirst_ = currentFrame_ = endFrame_ = trackLength_ = 0;
    for (ChunkBuffer& chunk : chunks_) chunk = ChunkBuffer{};
    reference_ = ChunkBuffer{};
    referenceValid_ = false;
}

bool CdAudioReader::MoveTo(std::uint32_t frame)
{
    // frame counts from the track start, and frame == trackLength_ is allowed, placing the reader
    // at the end. The reference is dropped, so the next read has no overlap to compare.
    if (!HasTrack() || frame > trackLength_)
        return false;
    currentFrame_ = trackFirst_ + frame;
    referenceValid_ = false;
    return true;
}

ChunkResult CdAudioReader::ReadNextChunk(const ChunkBuffer*& chunk)
{
    chunk = nullptr;
    if (!HasTrack() || currentFrame_ >= endFrame_) {
        bus_.Sleep(kRetryWaitMs);
        return ChunkResult::End;
    }
    const std::uint32_t count = std::min(framesPerChunk_, endFrame_ - currentFrame_);
    // With 26 frames a chunk and 4 reference frames, a read at track frame 26 starts at frame 22
    // and takes 30 frames.
    const std::uint32_t overlap = referenceValid_ ? std::min(referenceFrames_, currentFrame_ - trackFirst_) : 0;
    // In mode 2, successive reads alternate between chunks_[0] and chunks_[1], so the chunk handed
    // out before stays intact. Otherwise the same buffer is reused.
    if (chunkMode_ == 2)
        nextChunk_ ^= 1;
    ChunkBuffer& buffer = chunks_[std::size_t(nextChunk_)];
    buffer.firstFrame = currentFrame_ - overlap;
    buffer.frameCount = count + overlap;

    bool ok = ReadFrames(currentHandle_, buffer);
    // There are up to 1 + kTries reads in all. On failure the error is discarded, the reference is
    // dropped and currentFrame_ is left as it was, so the next call reads the same frames again.
    for (int retry = 0; !ok && retry < kTries; ++retry) ok = ReadFrames(currentHandle_, buffer);
    if (!ok) {
        TakeLastError();
        referenceValid_ = false;
        bus_.Sleep(kRetryWaitMs);
        return ChunkResult::Failed;
    }

    const std::uint32_t overlapBytes = overlap * kFrameBytes;
    if (overlap != 0) {
        // reference_ keeps its frames at the end of its buffer, so the last overlap frames start
        // at frame referenceFrames_ - overlap.
        const std::uint8_t* kept = reference_.data.data() + (referenceFrames_ - overlap) * kFrameBytes;
        for (std::uint32_t f = 0; f < overlap; ++f)
            if (std::memcmp(buffer.data.data() + f * kFrameBytes, kept + f * kFrameBytes, kFrameBytes) != 0)
                ++overlapMismatches_;
    }
    // offset skips the re-read frames, so a reader of the chunk sees only the count new frames.
    // The held and offset set by ReadWithType are overwritten here.
    buffer.offset = overlapBytes;
    buffer.held = count * kFrameBytes;
    // Keep the chunk's last frames to compare with the start of the next read.
    const std::uint32_t keep = std::min(referenceFrames_, buffer.frameCount);
    if (keep != 0) {
        const std::uint8_t* tail = buffer.data.data() + (buffer.frameCount - keep) * kFrameBytes;
        std::memcpy(reference_.data.data() + (referenceFrames_ - keep) * kFrameBytes, tail, keep * kFrameBytes);
    }
    // A short chunk, such as 2 frames with no overlap while 4 are kept, leaves the reference
    // incomplete, so the next read has no overlap.
    referenceValid_ = keep == referenceFrames_;
    currentFrame_ += count;
    chunk = &buffer;
    return ChunkResult::Read;
}

bool CdAudioReader::ReadFrames(int handle, ChunkBuffer& buffer)
{
    // The buffer must hold every frame asked for, and capacity must not pass its size, because
    // Detect fills capacity bytes.
    if (buffer.data.size() < std::size_t(buffer.frameCount) * kFrameBytes || buffer.capacity > buffer.data.size()) {
        Fail(kBufferTooSmall);
        return false;
    }
    Slot* slot = AcquireSlot(handle);
    if (!slot)
        return false;
    SlotHold hold(slot);
    return slot->autoDetect ? Detect(*slot, buffer) : ReadWithType(*slot, buffer);
}

bool CdAudioReader::Setup(Slot& slot)
{
    using tna::ScsiDirection;
    switch (slot.readType) {
    case kRead10Mode3:
    case kRead10Mode4: {
        // Modes 3 and 4 set 2352-byte blocks with one block descriptor. closeHook makes
        // ReleaseHandle or Detect set 2048-byte blocks again.
        auto list = BlockDescriptorList(0, kBlockLengthAudio);
        if (!Command(slot, ModeSelect6Command(std::uint8_t(list.size()), false), ScsiDirection::ToDevice, list.data(),
                list.size()))
            return false;
        slot.closeHook = true;
        return true;
    }
    case kRead10Pages: {
        // Both lists carry 2352-byte blocks. A refusal of either fails the setup and leaves
        // closeHook unset.
        auto first = BlockDescriptorPageList(kBlockLengthAudio, 0x23, {0, 0, 0, 0, 0, 0x80});
        if (!Command(slot, ModeSelect6Command(std::uint8_t(first.size()), true), ScsiDirection::ToDevice, first.data(),
                first.size()))
            return false;
        // Page 1, error recovery: return the data of frames the drive could not correct.
        auto second = BlockDescriptorPageList(kBlockLengthAudio, 0x01, {0x20, 7, 0, 0, 0, 0});
        if (!Command(slot, ModeSelect6Command(std::uint8_t(second.size()), true), ScsiDirection::ToDevice,
                second.data(), second.size()))
            return false;
        slot.closeHook = true;
        return true;
    }
    // The paused types send a pause command and succeed whatever the drive answers. They set no
    // close hook.
    case kReadD8Paused:
    case kReadD4Paused:
    case kReadD4Paused7:
        // Type 7's further mode select would send an all-zero list that sets nothing; it is left out.
        Command(slot, PauseResumeCommand(false), ScsiDirection::None, nullptr, 0);
        return true;
    default: return true;
    }
}

void CdAudioReader::RunCloseHook(Slot& slot)
{
    // The result of the mode select is not checked, and the hook is cleared either way, so it runs
    // once per setup.
    if (!slot.closeHook || !slot.device)
        return;
    auto list = BlockDescriptorList(kDensityData, kBlockLengthData);
    Command(slot, ModeSelect6Command(std::uint8_t(list.size()), false), tna::ScsiDirection::ToDevice, list.data(),
        list.size());
    slot.closeHook = false;
}

bool CdAudioReader::ReadWithType(Slot& slot, ChunkBuffer& buffer)
{
    if (!slot.setupDone) {
        const bool ready = Setup(slot);
        // Only the READ(10) types need their setup to succeed. The others are marked as set up
        // even if the pause was refused, so the pause is not sent again.
        const bool checked =
            slot.readType == kRead10Mode3 || slot.readType == kRead10Mode4 || slot.readType == kRead10Pages;
        if (checked && !ready)
            return false;
        slot.setupDone = true;
    }
    const std::uint32_t lba = buffer.firstFrame;
    const std::uint32_t frames = buffer.frameCount;
    Cdb cdb;
    switch (slot.readType) {
    // READ CD and READ(10) take the frame count in one byte and READ D4 in two, while D8 takes the
    // count as it is. kReadAuto and unknown types fail.
    case kReadCdUser: cdb = ReadCdCommand(lba, std::uint8_t(frames), kReadCdUserData); break;
    case kReadCdWhole: cdb = ReadCdCommand(lba, std::uint8_t(frames), kReadCdWholeSector); break;
    case kRead10Mode3:
    case kRead10Mode4:
    case kRead10Pages: cdb = Read10Command(lba, std::uint8_t(frames), 0); break;
    case kReadD8Paused: cdb = ReadD8Command(lba, frames, 0); break;
    case kReadD4Paused:
    case kReadD4Paused7: cdb = ReadD4Command(lba, std::uint16_t(frames)); break;
    default: Fail(kCommandFailed); return false;
    }
    const std::size_t bytes = std::size_t(frames) * kFrameBytes;
    const tna::ScsiResult result = Send(slot, cdb, tna::ScsiDirection::FromDevice, buffer.data.data(), bytes);
    // A drive that moved fewer bytes than asked for has not read every frame.
    if (!result.Ok() || result.transferred < bytes) {
        // Send has already recorded a failure when the command was refused, so Fail is added here
        // only for a short transfer.
        if (result.Ok())
            Fail(kCommandFailed);
        return false;
    }
    buffer.held = std::uint32_t(bytes);
    buffer.offset = 0;
    return true;
}

bool CdAudioReader::Detect(Slot& slot, ChunkBuffer& buffer)
{
    for (const std::uint8_t type : kDetectionOrder) {
        slot.readType = type;
        slot.setupDone = false;
        slot.closeHook = false;
        for (int attempt = 0; attempt < kTries; ++attempt) {
            // The fill reaches capacity bytes, so any part the drive leaves unwritten still shows
            // the pattern. A read counts only when it succeeds and no run of 8 filled words
            // remains in the held bytes.
            std::fill(buffer.data.begin(), buffer.data.begin() + buffer.capacity, kTestFill);
            if (ReadWithType(slot, buffer) && !StillFilled(buffer.Bytes(), buffer.held)) {
                slot.autoDetect = false;
                return true;
            }
        }
        // A type that set 2352-byte blocks gives the drive back its 2048-byte
        // blocks before the next type is tried, and before detection gives up.
        RunCloseHook(slot);
    }
    // When every type fails, the slot goes back to kReadAuto so the next read detects again, and
    // an error is always left in lastError_.
    slot.readType = kReadAuto;
    slot.setupDone = false;
    slot.closeHook = false;
    if (lastError_ == kNoError)
        Fail(kCommandFailed);
    return false;
}

}  // namespace cd
