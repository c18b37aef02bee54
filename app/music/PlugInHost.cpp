/*
 * Keeps a fixed table of bound audio-source modules and routes the playback calls to one current
 * source. Init only records folders; the first query that calls LoadPending scans them and binds
 * each module through LoadPlugIn, which takes the interface record its GetInterface returns.
 * Opening a file picks a source by sniffing WAVE content (ClaimerOf) or by matching the name's
 * extension against each source's filter (FindSource), closes the previous current source and
 * opens the pick. The transport and query methods then forward to current_'s function slots, each
 * checked for null first.
 */
#include "PlugInHost.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ByteOrder.h"

namespace {

// Upper-cases ASCII letters byte by byte; the unsigned char cast keeps bytes above 127 from
// reaching toupper as negative values.
std::string UpperAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// File types are the ones matched by filter; live types are the ones OpenLive and DeviceNames
// accept.
bool IsFileType(std::int32_t type) { return type == kSourcePcmFile || type == kSourceMidiFile; }
bool IsLiveType(std::int32_t type) { return type == kSourcePcmNoFile || type == kSourceMidiNoFile; }

using bytes::Le16;
using bytes::Le32;

// Whether a regular file's first bytes say RIFF WAVE with samples other than MPEG
// audio (format tags 0x0050 and 0x0055, directly or as an extensible format's
// sub-format), which the MPEG source reads from inside RIFF. Anything else, or a file
// that is not regular (a FIFO is never waited on), is not.
bool IsWaveOfSamples(const char* name)
{
    // O_NONBLOCK lets open return at once on a FIFO with no writer; the fstat check below then
    // leaves it unread.
    const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info { };
    std::uint8_t head[4096];
    ssize_t n = 0;
    // Only a regular file is read, and only its first 4096 bytes, so chunks beyond them are never
    // seen.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        n = ::read(fd, head, sizeof head);
    ::close(fd);
    // A RIFF header is 12 bytes (tag, 32-bit size, form type), so the first chunk starts at offset
    // 12.
    if (n < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
        return false;
    const std::uint64_t size = std::uint64_t(n);
    // Walks chunk headers (4-byte id, 32-bit little-endian length) while a whole header lies
    // inside the bytes read.
    for (std::uint64_t at = 12; at + 8 <= size;) {
        const std::uint64_t length = Le32(head + at + 4);
        if (std::memcmp(head + at, "fmt ", 4) == 0) {
            // The format tag is the first field of the fmt body, 8 bytes into the chunk, or 0 when
            // the read ended before it; for the extensible tag 0xFFFE the sub-format's first two
            // bytes lie 24 bytes into the body.
            unsigned tag = at + 10 <= size ? Le16(head + at + 8) : 0;
            if (tag == 0xFFFE && at + 34 <= size)
                tag = Le16(head + at + 8 + 24);
            return tag != 0x0050 && tag != 0x0055;
        }
        // Bodies are padded to even length: a chunk of length 27 at offset 36 puts the next header
        // at 36 + 8 + 27 + 1 = 72. In 64 bits a length near 2^32 pushes at past size and ends the
        // loop.
        at += 8 + length + (length & 1);
    }
    // A RIFF WAVE head whose fmt chunk lies beyond the bytes read counts as samples.
    return true;
}

}  // namespace

PlugInHost::~PlugInHost() { UnloadAll(); }

// These are the values LoadPending, OpenLive, OpenFileWithAny and OpenFile's zero arguments fall
// back on.
void PlugInHost::StoreDefaults(HWND notifyWindow, std::uint32_t bufferCount, std::uint32_t bufferSize)
{
    notifyWindow_ = notifyWindow;
    bufferCount_ = bufferCount;
    bufferSize_ = bufferSize;
}

int PlugInHost::Init(
    HWND notifyWindow, std::uint32_t bufferCount, std::uint32_t bufferSize, const std::string& subFolder)
{
    // A null window returns before anything is unloaded, so the table and pending folders stay as
    // they were.
    if (!notifyWindow)
        return 0;
    StoreDefaults(notifyWindow, bufferCount, bufferSize);
    // Unloading first drops the previous modules and any folders still pending, so a repeated Init
    // starts from an empty table.
    UnloadAll();
    std::string folder = tna::ProgramFolder();
    // Both "music" and "/music" give the program folder followed by "/music".
    if (!subFolder.empty())
        folder += subFolder.front() == '/' ? subFolder : "/" + subFolder;
    pendingFolders_ = {folder};
    // Sources kept elsewhere (a source being developed, the tests' own) are
    // found the same way by the program and by tintonia-cli.
    if (const char* extra = std::getenv("TINTONIA_PLUGIN_PATH")) {
        const std::string_view list(extra);
        // Splits on ':' and skips empty pieces, so "a::b:" yields "a" and "b"; the <= bound lets
        // the last piece, with no ':' after it, be taken once end is clamped to the list size.
        for (std::size_t start = 0; start <= list.size();) {
            const std::size_t end = std::min(list.find(':', start), list.size());
            if (end > start)
                pendingFolders_.emplace_back(list.substr(start, end - start));
            start = end + 1;
        }
    }
    // Nothing is loaded yet, so Init answers 1 even when the folders hold no modules.
    pending_ = true;
    return 1;
}

void PlugInHost::LoadPending() const
{
    if (!pending_)
        return;
    // Loading fills the table, which the const queries that need it see as already there.
    auto* self = const_cast<PlugInHost*>(this);
    // Cleared before loading because LoadPlugIn calls LoadPending itself; left set, that call
    // would start the scan over again inside this one.
    self->pending_ = false;
    // Folders go in Init's order, the program's own first; once the table holds kMaxPlugIns,
    // LoadPlugIn refuses the remaining files before loading them.
    for (const std::string& folder : pendingFolders_)
        for (const std::string& path : tna::ListFiles(folder, ".so"))
            self->LoadPlugIn(notifyWindow_, bufferCount_, bufferSize_, path);
}

int PlugInHost::LoadPlugIn(
    HWND notifyWindow, std::uint32_t bufferCount, std::uint32_t bufferSize, const std::string& path)
{
    LoadPending();  // the modules Init found come first
    // A direct load replaces the stored defaults, so later OpenLive and OpenFileWithAny calls use
    // these buffer sizes.
    StoreDefaults(notifyWindow, bufferCount, bufferSize);
    if (count_ >= kMaxPlugIns)
        return 0;
    tna::ModuleHandle module = tna::LoadModule(path);
    if (!module)
        return 0;
    // A module lacking GetInterface, or whose GetInterface answers null, is freed again and not
    // counted.
    auto getInterface = reinterpret_cast<GetInterfaceProc>(tna::GetModuleSymbol(module, "GetInterface"));
    AudioSourceInterface* source = getInterface ? getInterface() : nullptr;
    if (!source) {
        tna::FreeModule(module);
        return 0;
    }
    SourceInfo info;
    info.flags = kInfoNotifyWindow;
    info.notifyWindow = notifyWindow;
    if (source->SetInfo)
        source->SetInfo(source->player, &info);
    // Module and interface are kept together so UnloadAll can free the one after shutting down the
    // other.
    entries_[count_++] = Entry{module, source};
    return 1;
}

void PlugInHost::UnloadAll()
{
    // Clearing pending_ keeps folders from an earlier Init from being loaded after this.
    pending_ = false;
    for (int i = 0; i < count_; ++i) {
        AudioSourceInterface* source = entries_[i].source;
        // Shutdown runs before FreeModule, since the function it points to lives in the module's
        // code.
        if (source->Shutdown)
            source->Shutdown(source->player);
        tna::FreeModule(entries_[i].module);
        entries_[i] = Entry{};
    }
    count_ = 0;
    // current_ pointed into a freed module, so it is forgotten as well.
    current_ = nullptr;
}

void PlugInHost::CloseAll()
{
    // Only bound sources are closed; this does not call LoadPending, so pending folders stay
    // pending.
    for (int i = 0; i < count_; ++i) {
        AudioSourceInterface* source = entries_[i].source;
        if (source->Close)
            source->Close(source->player);
    }
    current_ = nullptr;
}

AudioSourceInterface* PlugInHost::PlugIn(int index) const
{
    LoadPending();
    // Negative or past-count indexes answer null.
    return index >= 0 && index < count_ ? entries_[index].source : nullptr;
}

bool PlugInHost::ExtensionOf(const char* name, std::string& upperExtension)
{
    if (!name)
        return false;
    std::string_view text(name);
    // Only the file's own name counts: a dot in a folder name is no extension.
    const std::size_t slash = text.rfind('/');
    if (slash != std::string_view::npos)
        text.remove_prefix(slash + 1);
    const std::size_t dot = text.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == text.size())
        return false;
    upperExtension = UpperAscii(text.substr(dot + 1));
    return true;
}

bool PlugInHost::FilterMatches(const char* filter, const std::string& upperExtension)
{
    // Each round skips text up to a '|', takes the text from the next '.' to the following '|' as
    // the pattern, and looks for the extension anywhere inside it.
    if (!filter || upperExtension.empty())
        return false;
    const std::string_view text(filter);
    std::size_t position = 0;
    for (;;) {
        const std::size_t descriptionEnd = text.find('|', position);
        if (descriptionEnd == std::string_view::npos)
            return false;
        const std::size_t dot = text.find('.', descriptionEnd);
        if (dot == std::string_view::npos)
            return false;
        const std::size_t patternEnd = text.find('|', dot + 1);
        if (patternEnd == std::string_view::npos)
            return false;
        // With "MIDI|*.mid;*.rmi|" and "RMI" the pattern is "mid;*.rmi", upper-cased "MID;*.RMI",
        // which contains "RMI"; matching is by substring, and a pattern with no '|' after it is
        // never tested.
        if (UpperAscii(text.substr(dot + 1, patternEnd - dot - 1)).find(upperExtension) != std::string::npos)
            return true;
        position = patternEnd + 1;
    }
}

AudioSourceInterface* PlugInHost::FindSource(const char* name) const
{
    LoadPending();
    // An empty or null name asks for the first PCM live-input source in table order.
    if (!name || !*name) {
        for (int i = 0; i < count_; ++i)
            if (entries_[i].source->type == kSourcePcmNoFile)
                return entries_[i].source;
        return nullptr;
    }
    std::string extension;
    if (!ExtensionOf(name, extension))
        return nullptr;
    // The first file source in table order whose filter matches wins, so modules loaded earlier
    // take precedence.
    for (int i = 0; i < count_; ++i) {
        AudioSourceInterface* source = entries_[i].source;
        if (IsFileType(source->type) && FilterMatches(source->filter, extension))
            return source;
    }
    return nullptr;
}

AudioSourceInterface* PlugInHost::ClaimerOf(const char* name, bool& onlyIt) const
{
    onlyIt = false;
    // The content is sniffed before any module is loaded; an unreadable or non-WAVE file falls
    // through to the extension lookup.
    if (name && *name && IsWaveOfSamples(name)) {
        LoadPending();
        for (int i = 0; i < count_; ++i) {
            AudioSourceInterface* source = entries_[i].source;
            // onlyIt is set only when some file source claims WAV; otherwise a WAVE file is
            // matched by its extension like any other.
            if (IsFileType(source->type) && FilterMatches(source->filter, "WAV")) {
                onlyIt = true;
                return source;
            }
        }
    }
    return FindSource(name);
}

int PlugInHost::OpenFile(const char* name, std::uint32_t bufferCount, std::uint32_t bufferSize)
{
    OpenParams params;
    // Zero buffer arguments fall back on the stored defaults.
    params.bufferCount = bufferCount ? bufferCount : bufferCount_;
    params.bufferSize = bufferSize ? bufferSize : bufferSize_;
    params.fileName = name ? name : "";
    bool onlyIt = false;
    AudioSourceInterface* source = ClaimerOf(name, onlyIt);
    if (!source)
        return 0;
    // The old source is closed only once a new pick exists, so an unrecognised file leaves the
    // current one open.
    if (current_ && current_->Close)
        current_->Close(current_->player);
    current_ = source;
    // current_ changes before Open, so after a failed Open ErrorText asks the pick; a source
    // without an Open slot answers 0.
    return source->Open ? source->Open(source->player, &params) : 0;
}

AudioSourceInterface* PlugInHost::FindType(std::int32_t type) const
{
    LoadPending();
    for (int i = 0; i < count_; ++i)
        if (entries_[i].source->type == type)
            return entries_[i].source;
    return nullptr;
}

int PlugInHost::OpenLive(std::int32_t type, const char* device)
{
    // Only the two live types are looked up; a file type answers 0 even when a source of it is
    // loaded.
    AudioSourceInterface* source = IsLiveType(type) ? FindType(type) : nullptr;
    if (!source)
        return 0;
    OpenParams params;
    params.bufferCount = bufferCount_;
    params.bufferSize = bufferSize_;
    // The device name travels in fileName, as "" when null.
    params.fileName = device ? device : "";
    if (current_ && current_->Close)
        current_->Close(current_->player);
    current_ = source;
    return source->Open ? source->Open(source->player, &params) : 0;
}

std::vector<std::string> PlugInHost::DeviceNames(std::int32_t type) const
{
    std::vector<std::string> names;
    AudioSourceInterface* source = IsLiveType(type) ? FindType(type) : nullptr;
    if (!source || !source->GetDeviceName)
        return names;
    // A misbehaving source cannot make the list endless.
    for (std::int32_t i = 0; i < 256; ++i) {
        const char* name = source->GetDeviceName(source->player, i);
        // The first null name ends the list, so at most 256 names come back.
        if (!name)
            break;
        names.emplace_back(name);
    }
    return names;
}

std::vector<PlugInHost::OfferedItem> PlugInHost::OfferedItems() const
{
    LoadPending();
    std::vector<OfferedItem> items;
    for (int i = 0; i < count_; ++i) {
        AudioSourceInterface* source = entries_[i].source;
        if (!source->GetItem)
            continue;
        // A misbehaving source cannot make the list endless.
        for (std::int32_t n = 0; n < 256; ++n) {
            SourceItem item;
            // A source's items end at its first refusal, and null strings become "".
            if (!source->GetItem(source->player, n, &item))
                break;
            items.push_back({source->type, item.text ? item.text : "", item.openName ? item.openName : "",
                (item.flags & kItemSelectable) != 0});
        }
    }
    // Live PCM sources sort after file ones and before MIDI ports, and any other type ranks with
    // the file sources; stable_sort keeps plug-in order and each source's item order within a
    // group.
    auto group = [](std::int32_t type) { return type == kSourcePcmNoFile ? 1 : type == kSourceMidiNoFile ? 2 : 0; };
    std::stable_sort(items.begin(), items.end(),
        [&](const OfferedItem& a, const OfferedItem& b) { return group(a.type) < group(b.type); });
    return items;
}

std::string PlugInHost::ErrorText() const
{
    // The text is copied into the returned string, so it outlives the source's next call.
    const char* text = current_ && current_->GetErrorText ? current_->GetErrorText(current_->player) : nullptr;
    return text ? text : "";
}

std::int32_t PlugInHost::ReadData(std::uint8_t* buffer, std::int32_t count)
{
    return current_ && current_->ReadData ? current_->ReadData(current_->player, buffer, count) : 0;
}

int PlugInHost::NextBeat(MidiBeat& out)
{
    // Only a nonzero answer from the slot counts as a beat.
    return current_ && current_->NextBeat && current_->NextBeat(current_->player, &out) ? 1 : 0;
}

int PlugInHost::OpenFileWithAny(const char* name, std::int32_t type, std::vector<std::string>* reasons)
{
    // An empty name answers 0 here, where OpenFile would pick a live source.
    if (!name || !*name)
        return 0;
    bool onlyIt = false;
    AudioSourceInterface* claimer = ClaimerOf(name, onlyIt);
    std::vector<AudioSourceInterface*> order;
    // The claimer goes first only when it has the wanted type; a WAVE file claimed by a source of
    // another type then has no candidate, since onlyIt also skips the rest.
    if (claimer && claimer->type == type)
        order.push_back(claimer);
    // Other sources of the type follow in table order, skipping the claimer so it is not tried
    // twice.
    for (int i = 0; i < count_ && !onlyIt; ++i)
        if (entries_[i].source->type == type && entries_[i].source != claimer)
            order.push_back(entries_[i].source);
    OpenParams params;
    params.bufferCount = bufferCount_;
    params.bufferSize = bufferSize_;
    params.fileName = name;
    for (AudioSourceInterface* source : order) {
        // Each attempt closes the source tried before it, so at most one is open; after every
        // attempt fails, the last one tried stays current.
        if (current_ && current_->Close)
            current_->Close(current_->player);
        current_ = source;
        if (source->Open && source->Open(source->player, &params))
            return 1;
        const char* why = source->GetErrorText ? source->GetErrorText(source->player) : nullptr;
        // Empty reasons are dropped, so reasons may hold fewer entries than sources tried.
        if (reasons && why && *why)
            reasons->emplace_back(why);
    }
    return 0;
}

// Judged by extension only: unlike OpenFile, the file's content is not read.
int PlugInHost::IsSupported(const char* name) const { return name && *name && FindSource(name) ? 1 : 0; }

int PlugInHost::Play()
{
    if (!current_ || !current_->Play)
        return 0;
    // Play is always preceded by Stop, so a playing or paused source is stopped before Play is
    // asked.
    if (current_->Stop)
        current_->Stop(current_->player);
    return current_->Play(current_->player);
}

int PlugInHost::Stop() { return current_ && current_->Stop ? current_->Stop(current_->player) : 0; }

int PlugInHost::Pause() { return current_ && current_->Pause ? current_->Pause(current_->player) : 0; }

int PlugInHost::Resume() { return current_ && current_->Resume ? current_->Resume(current_->player) : 0; }

int PlugInHost::IsPlaying() const
{
    return current_ && current_->IsPlaying ? current_->IsPlaying(current_->player) : 0;
}

int PlugInHost::IsStopped() const
{
    return current_ && current_->IsStopped ? current_->IsStopped(current_->player) : 0;
}

int PlugInHost::IsPaused() const { return current_ && current_->IsPaused ? current_->IsPaused(current_->player) : 0; }

std::int32_t PlugInHost::GetPlayedDataAligned(
    std::uint8_t* buffer, std::int32_t count, std::uint32_t* outOffset, std::int32_t divisor)
{
    if (!current_ || !current_->GetPlayedDataAligned)
        return 0;
    return current_->GetPlayedDataAligned(current_->player, buffer, count, outOffset, divisor);
}

int PlugInHost::Seek(std::uint32_t position)
{
    if (!current_)
        return 0;
    // Seeking goes through Stop, Seek and Play, so a paused or stopped source is playing
    // afterwards; without a Seek slot nothing happens, yet the answer is still 1.
    if (current_->Seek) {
        Stop();
        current_->Seek(current_->player, position);
        if (current_->Play)
            current_->Play(current_->player);
    }
    return 1;
}

std::uint32_t PlugInHost::GetPosition() const
{
    return current_ && current_->GetPosition ? current_->GetPosition(current_->player) : 0;
}

std::uint32_t PlugInHost::GetLength() const
{
    return current_ && current_->GetLength ? current_->GetLength(current_->player) : 0;
}

int PlugInHost::IsFileSource() const { return current_ && IsFileType(current_->type) ? 1 : 0; }

int PlugInHost::IsLiveSource() const { return current_ && IsLiveType(current_->type) ? 1 : 0; }

int PlugInHost::IsWaveSource() const
{
    // Both the PCM file and PCM live types count as wave sources.
    return current_ && (current_->type == kSourcePcmFile || current_->type == kSourcePcmNoFile) ? 1 : 0;
}

int PlugInHost::IsMidiSource() const
{
    return current_ && (current_->type == kSourceMidiFile || current_->type == kSourceMidiNoFile) ? 1 : 0;
}

std::uint32_t PlugInHost::GetSampleRate() const
{
    // A source whose format pointer is null reports 0 for rate, channels and bits.
    return current_ && current_->format ? current_->format->samplesPerSec : 0;
}

std::uint32_t PlugInHost::GetChannels() const { return current_ && current_->format ? current_->format->channels : 0; }

std::uint32_t PlugInHost::GetBitsPerSample() const
{
    return current_ && current_->format ? current_->format->bitsPerSample : 0;
}

int PlugInHost::GetNoteTable(MidiNoteTable& out) const
{
    // A closed or stopped source has no notes; asking it could read a table
    // its timer thread is tearing down.
    if (!current_ || !current_->GetNoteTable || !IsPlaying())
        return 0;
    return current_->GetNoteTable(current_->player, &out) ? 1 : 0;
}

std::uint32_t PlugInHost::GetLengthMs() const
{
    return current_ && current_->GetLengthMs ? current_->GetLengthMs(current_->player) : 0;
}

std::uint32_t PlugInHost::GetPositionMs() const
{
    return current_ && current_->GetPositionMs ? current_->GetPositionMs(current_->player) : 0;
}

void PlugInHost::SeekMs(std::uint32_t milliseconds)
{
    // Without a source or slot the request is dropped silently, as in SetBeatLevel and
    // SetMidiDevice.
    if (current_ && current_->SeekMs)
        current_->SeekMs(current_->player, milliseconds);
}

void PlugInHost::SetBeatLevel(char level)
{
    if (current_ && current_->SetBeatLevel)
        current_->SetBeatLevel(current_->player, level);
}

void PlugInHost::SetMidiDevice(std::uint32_t device)
{
    if (current_ && current_->SetMidiDevice)
        current_->SetMidiDevice(current_->player, device);
}
