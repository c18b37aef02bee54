#pragma once
// MidiNotePlayer: sounds a note, a chord or an arpeggio on a MIDI output port
// (channel 1, velocity 127). Note-ons go out at once on the caller's thread,
// the chord's 1 ms apart; the note-offs are scheduled on the player's clock so
// the window keeps painting while the notes sound: a single note or a chord is
// released 250 ms after its last note-on (the offs 1 ms apart), an arpeggio
// plays one note every `milliseconds`. A note-on that fails ends the playing:
// every note already started is released at once and the call returns false.
// Closing (or destroying) the player releases whatever still sounds.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "MidiOut.h"

// A note: low byte octave, high byte note 0..11 (0 = C).
using NoteWord = uint16_t;
constexpr NoteWord MakeNoteWord(int note, int octave) { return NoteWord((note << 8) | (octave & 0xFF)); }
constexpr int MidiKeyOf(NoteWord word) { return 12 * (word & 0xFF) + (word >> 8); }

// Time for the player: now, short waits on the caller, and work for later on
// another thread. Tests give a clock whose time they move themselves.
class NoteClock {
public:
    virtual ~NoteClock() = default;
    virtual int64_t NowMs() = 0;
    virtual void Sleep(int ms) = 0;
    virtual void At(int64_t dueMs, std::function<void()> task) = 0;
    // Runs every task still waiting, now.
    virtual void Flush() = 0;
};
// The real clock with one timer thread.
std::unique_ptr<NoteClock> MakeSystemNoteClock();

class MidiNotePlayer {
public:
    static constexpr int kHoldMs = 250;
    static constexpr int kChordStepMs = 1;

    explicit MidiNotePlayer(std::unique_ptr<NoteClock> clock = nullptr);
    ~MidiNotePlayer();
    MidiNotePlayer(const MidiNotePlayer&) = delete;
    MidiNotePlayer& operator=(const MidiNotePlayer&) = delete;

    // Closes any open port, then opens `device` (-1: the built-in synthesiser).
    bool Open(int device = tna::kMidiMapper);
    void Close();
    bool IsOpen() const;
    const std::string& LastError() const { return error_; }

    bool PlayNote(NoteWord word);
    // `words` holds at least `count` notes; only the first `count` (at most 12) play.
    bool PlayChord(const NoteWord* words, int count);
    bool PlayArpeggio(const NoteWord* words, int count, int milliseconds);

private:
    bool Send(uint32_t message);
    void Release(const int* keys, int count, int64_t firstDue);
    void ArpeggioStep(std::shared_ptr<std::vector<int>> keys, std::size_t next, int milliseconds, int64_t due);

    std::unique_ptr<NoteClock> clock_;
    mutable std::mutex portMutex_;
    std::unique_ptr<tna::MidiOutPort> port_;
    std::string error_;
};
