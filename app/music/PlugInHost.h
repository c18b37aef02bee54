#pragma once
// PlugInHost: finds the audio source plug-ins beside the program, binds them,
// picks the one that handles a file and forwards the music panel's and the
// analyser's requests to the current source.
//
// The host owns the module handles and its table of at most 64 entries; each
// plug-in owns its players and interface records. Every call runs on the window
// thread. Operations on a missing current source or slot answer 0. The modules
// are bound when they are first needed (a source is looked for or listed), so
// that creating the host costs the program's start nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "AudioSourceInterface.h"
#include "Module.h"

class PlugInHost {
public:
    static constexpr int kMaxPlugIns = 64;

    PlugInHost() = default;
    ~PlugInHost();
    PlugInHost(const PlugInHost&) = delete;
    PlugInHost& operator=(const PlugInHost&) = delete;

    // Unloads everything, then takes every "*.so" in the program's folder (or its
    // sub-folder) that exports GetInterface, in name order, and after them those of
    // each folder the environment's TINTONIA_PLUGIN_PATH names (folders separated
    // by ":"); they are loaded on first need or by LoadPending. 0 for a null window.
    int Init(HWND notifyWindow, std::uint32_t bufferCount, std::uint32_t bufferSize, const std::string& subFolder);
    // Binds one module; 1 when it was added to the table.
    int LoadPlugIn(HWND notifyWindow, std::uint32_t bufferCount, std::uint32_t bufferSize, const std::string& path);
    void UnloadAll();
    // Closes every loaded source and forgets the current one, keeping the
    // modules bound: what a new project needs. Unloading is left to the end
    // of the program, since a module's unloading may wait on threads of its
    // own (a sound library's device watcher) that the window thread must not.
    void CloseAll();
    // Loads the modules Init found, when that has not happened yet.
    void LoadPending() const;

    // Picks the source for the name (by extension; no name: the first source of
    // type 2), closes the current one, makes the pick current and opens it. 0 when
    // no source fits; the pick stays current even when its Open fails. A file whose
    // content says RIFF WAVE of samples (not MPEG audio inside RIFF) goes to the
    // source that claims .wav, whatever its name.
    int OpenFile(const char* name, std::uint32_t bufferCount = 0, std::uint32_t bufferSize = 0);
    int IsSupported(const char* name) const;
    // Opens the first live source of the type (kSourcePcmNoFile, kSourceMidiNoFile)
    // on the named input device ("" or null: its default) and makes it current;
    // it stays stopped until Play. 0 when there is no such source or its Open
    // fails (the pick stays current; ErrorText says why).
    int OpenLive(std::int32_t type, const char* device);
    // The input devices the first live source of the type offers, as it names
    // them; empty when there is no such source or it has none.
    std::vector<std::string> DeviceNames(std::int32_t type) const;
    // An entry a source offers to open (SourceItem), with the source's type.
    struct OfferedItem {
        std::int32_t type = 0;
        std::string text;
        std::string openName;
        bool selectable = true;
    };
    // Every source's entries, read afresh: the file sources' first (a disc's
    // tracks), then the sound inputs', then the MIDI ports', each group in the
    // plug-ins' order.
    std::vector<OfferedItem> OfferedItems() const;
    // Why the current source last failed; "" when it did not or cannot say.
    std::string ErrorText() const;

    // The current source's next bytes read straight from its file (ReadData);
    // 0 without a source or slot.
    std::int32_t ReadData(std::uint8_t* buffer, std::int32_t count);
    // The current MIDI source's next beat on a virtual clock (NextBeat); 0
    // without a source or slot, or past the end.
    int NextBeat(MidiBeat& out);
    // Opens the file with the source whose filter claims its extension, and where
    // none does or that source refuses it, with each other source of the type in
    // turn; the source that opened it is current. 0 when none did; the reasons
    // the sources gave, in the order they were tried, go to *reasons when given.
    // A file of WAVE samples is judged by the source that claims .wav alone, so
    // that its reason is the one given and no other source reads noise from it.
    int OpenFileWithAny(const char* name, std::int32_t type, std::vector<std::string>* reasons = nullptr);

    int Play();
    int Stop();
    int Pause();
    int Resume();
    int IsPlaying() const;
    int IsStopped() const;
    int IsPaused() const;
    std::int32_t GetPlayedDataAligned(
        std::uint8_t* buffer, std::int32_t count, std::uint32_t* outOffset, std::int32_t divisor);
    int Seek(std::uint32_t position);
    std::uint32_t GetPosition() const;
    std::uint32_t GetLength() const;

    int IsFileSource() const;
    int IsWaveSource() const;
    int IsMidiSource() const;
    // Whether the current source plays what arrives at an input device.
    int IsLiveSource() const;
    std::uint32_t GetSampleRate() const;
    std::uint32_t GetChannels() const;
    std::uint32_t GetBitsPerSample() const;

    // A snapshot of the sounding notes; 0 (and out untouched) unless a source
    // is playing and fills it.
    int GetNoteTable(MidiNoteTable& out) const;
    std::uint32_t GetLengthMs() const;
    std::uint32_t GetPositionMs() const;
    void SeekMs(std::uint32_t milliseconds);
    void SetBeatLevel(char level);
    void SetMidiDevice(std::uint32_t device);

    int PlugInCount() const
    {
        LoadPending();
        return count_;
    }
    AudioSourceInterface* PlugIn(int index) const;
    AudioSourceInterface* CurrentSource() const { return current_; }

    // Whether the filter lists a pattern containing the name's extension; the
    // matching rule shared by OpenFile and IsSupported.
    static bool FilterMatches(const char* filter, const std::string& upperExtension);
    // The upper-cased text after the last "." of the name; false when there is
    // none or it is empty.
    static bool ExtensionOf(const char* name, std::string& upperExtension);

private:
    struct Entry {
        tna::ModuleHandle module = nullptr;
        AudioSourceInterface* source = nullptr;
    };

    AudioSourceInterface* FindSource(const char* name) const;
    // FindSource, but by content for a file of WAVE samples; onlyIt then.
    AudioSourceInterface* ClaimerOf(const char* name, bool& onlyIt) const;
    AudioSourceInterface* FindType(std::int32_t type) const;
    void StoreDefaults(HWND notifyWindow, std::uint32_t bufferCount, std::uint32_t bufferSize);

    Entry entries_[kMaxPlugIns];
    int count_ = 0;
    std::vector<std::string> pendingFolders_;  // the folders Init found modules in, until they are loaded
    bool pending_ = false;
    AudioSourceInterface* current_ = nullptr;
    HWND notifyWindow_ = nullptr;
    std::uint32_t bufferCount_ = 0;
    std::uint32_t bufferSize_ = 0;
};
