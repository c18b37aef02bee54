#pragma once
// The binary interface between the program and its audio source plug-ins.
//
// A plug-in is a shared library exporting one C function, GetInterface, that
// returns a record of function slots bound to a new player object. The program
// calls every slot on its window thread and passes `player` first. A slot a
// source does not offer is null. "Bool" results are 32-bit 1 or 0. Pointers and
// window handles have native width; sizes are checked against these records.

#include <cstdint>

#include "WaveOut.h"
#include "WindowMessage.h"

// Kinds of source (AudioSourceInterface::type).
constexpr std::int32_t kSourcePcmFile = 1;
constexpr std::int32_t kSourcePcmNoFile = 2;
constexpr std::int32_t kSourceMidiFile = 3;
constexpr std::int32_t kSourceMidiNoFile = 4;
// Types 2 and 4 are live sources: they play what arrives at an input device
// (a sound input, a MIDI input port) rather than a file. Open's file name is
// then the device's name, empty for the default device.

// Messages a source sends to its notify window.
constexpr UINT WM_SOURCE_OPENED = 0x0FB8;   // sent at the end of a successful Open
constexpr UINT WM_SOURCE_CLOSED = 0x0FB9;   // sent from Close
constexpr UINT WM_SOURCE_PLAYING = 0x0FBA;  // sent after a successful Play
constexpr UINT WM_SOURCE_STOPPED = 0x0FBB;  // sent after a successful Stop
constexpr UINT WM_SOURCE_ENDED = 0x0FBC;    // posted when the data ran out and every buffer played
constexpr UINT WM_SOURCE_FAILED = 0x0FBD;   // posted when reading data failed
constexpr UINT WM_MIDI_METER = 0x0FC2;      // posted: wParam numerator * 256 + denominator
constexpr UINT WM_MIDI_BEAT = 0x0FC3;       // posted: wParam elapsed ms, lParam beat length ms

// The tag of a PCM source's format record: integer samples, or IEEE floats
// (32 or 64 bits). The sound device is given the same record.
constexpr std::uint16_t kSampleTagInteger = 1;
constexpr std::uint16_t kSampleTagFloat = 3;

// SourceInfo flags.
constexpr std::uint32_t kInfoNotifyWindow = 1;
constexpr std::uint32_t kInfoPcmFormat = 2;
constexpr std::uint32_t kInfoTimeDivision = 4;

struct SourceInfo {
    std::uint16_t size = sizeof(SourceInfo);
    std::uint16_t padding = 0;
    std::uint32_t flags = 0;
    HWND notifyWindow = nullptr;      // flag 1
    std::uint32_t samplesPerSec = 0;  // flag 2
    std::uint16_t channels = 0;       // flag 2
    std::uint16_t bitsPerSample = 0;  // flag 2
    std::uint32_t timeDivision = 0;   // flag 4: ticks per quarter note
};

struct OpenParams {
    std::uint16_t size = sizeof(OpenParams);
    std::uint16_t padding = 0;
    std::uint32_t bufferCount = 0;
    std::uint32_t bufferSize = 0;
    const char* fileName = nullptr;
};

// The notes a MIDI source has sounding, copied out by the source under its own
// lock so that the reader never sees a half-written table.
struct MidiNoteEntry {
    std::uint8_t present = 0;   // 1 while the note sounds
    std::uint8_t loudness = 0;  // 0..127
    float frequency = 0;        // Hz
};

struct MidiNoteTable {
    static constexpr int kChannels = 16;
    static constexpr int kNotes = 128;
    MidiNoteEntry notes[kChannels][kNotes];
};

// An entry a source offers to open besides the files of the file dialog: an
// audio CD's track, a sound input, a MIDI port. An entry without
// kItemSelectable is shown but cannot be opened (a drive without a readable disc).
constexpr std::uint32_t kItemSelectable = 1;

struct SourceItem {
    std::uint16_t size = sizeof(SourceItem);
    std::uint16_t padding = 0;
    std::uint32_t flags = 0;
    const char* text = nullptr;      // as listed
    const char* openName = nullptr;  // Open's file name for it (a live source: the device)
};

// A beat of a MIDI file played on a virtual clock (NextBeat).
struct MidiBeat {
    std::uint16_t size = sizeof(MidiBeat);
    std::uint16_t padding = 0;
    std::int32_t changed = 0;   // 1 when an event came since the last beat given
    std::int32_t sounding = 0;  // 1 when `notes` holds the notes sounding (only with changed)
    double beatMs = 0;          // when the beat falls, from the start of the song
    double quarterMs = 0;       // a quarter note's length there
    MidiNoteTable notes;
    // With changed 0: the beats, from this one on, in which nothing changes,
    // given at once; with more than one, when the beat after the last falls.
    std::uint32_t beats = 1;
    double untilMs = 0;
};

struct AudioSourceInterface;
using SourceDestroyProc = void (*)(AudioSourceInterface* record);

struct AudioSourceInterface {
    const SourceDestroyProc* destroyTable;  // used only by the plug-in itself
    std::int32_t type;
    std::uint32_t version;
    const char* name;
    const char* filter;             // "Description (*.EXT)|*.EXT|" pairs
    void* module;                   // the plug-in module's base address
    const tna::WaveFormat* format;  // null for MIDI sources
    std::uint32_t midiValue;
    void* player;

    std::int32_t (*SetInfo)(void* player, SourceInfo* info);
    std::int32_t (*Shutdown)(void* player);
    std::int32_t (*Open)(void* player, const OpenParams* params);
    LRESULT (*Close)(void* player);
    std::int32_t (*Play)(void* player);
    std::int32_t (*Stop)(void* player);
    std::int32_t (*Pause)(void* player);
    std::int32_t (*Resume)(void* player);
    std::int32_t (*IsPlaying)(void* player);
    std::int32_t (*IsStopped)(void* player);
    std::int32_t (*IsPaused)(void* player);
    // Bytes copied, -1 when stopped.
    std::int32_t (*GetPlayedData)(void* player, std::uint8_t* buffer, std::int32_t count);
    // Bytes copied, -1 when not playing; the snapped offset goes to *outOffset.
    std::int32_t (*GetPlayedDataAligned)(
        void* player, std::uint8_t* buffer, std::int32_t count, std::uint32_t* outOffset, std::int32_t divisor);
    const void* (*GetEvents)(void* player);
    double (*GetTempo)(void* player);
    void* (*GetStreamState)(void* player);
    std::uint32_t (*GetBitRate)(void* player);
    std::int32_t (*Seek)(void* player, std::uint32_t position);
    std::uint32_t (*GetPosition)(void* player);
    std::uint32_t (*GetLength)(void* player);
    // Copies the sounding notes into *out; 1 on success, 0 when not playing.
    std::int32_t (*GetNoteTable)(void* player, MidiNoteTable* out);
    std::uint32_t (*GetLengthMs)(void* player);
    std::uint32_t (*GetPositionMs)(void* player);
    void (*SeekMs)(void* player, std::uint32_t milliseconds);
    void (*SetBeatLevel)(void* player, char level);
    void (*SetMidiDevice)(void* player, std::uint32_t device);
    std::int32_t (*HasChannel)(void* player, std::int32_t channel);
    // Live sources: the input devices there are now, read afresh by index 0;
    // null past the last. A source with none to offer is left out of the choice.
    const char* (*GetDeviceName)(void* player, std::int32_t index);
    // Why the last Open or the recording failed, "" when nothing failed. After
    // a successful Open a file source may say here what damage it worked around.
    const char* (*GetErrorText)(void* player);
    // The entries the source offers to open, read afresh by index 0; the texts
    // stay valid until the next call at index 0. 1 with *out filled, 0 past the
    // last or for a record of another size.
    std::int32_t (*GetItem)(void* player, std::int32_t index, SourceItem* out);
    // PCM file sources, opened and stopped: the next bytes of the file's samples
    // straight from the source, in the format record's coding, without playing
    // them (a tool reading a whole file faster than it plays). The bytes read;
    // 0 or less at the end of the data or when the source is not stopped.
    std::int32_t (*ReadData)(void* player, std::uint8_t* buffer, std::int32_t count);
    // MIDI file sources, opened and stopped: the song's next beat on a virtual
    // clock with no port, from its start after each Open. 1 with *out filled, 0
    // past the end or for a record of another size.
    std::int32_t (*NextBeat)(void* player, MidiBeat* out);
};

using GetInterfaceProc = AudioSourceInterface* (*)();

#define TNA_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))
