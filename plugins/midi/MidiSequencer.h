#pragma once
// MidiSequencer: plays a block of timed events through a MIDI output port, one
// step per timer tick, and keeps the table of sounding notes.
//
// Every call takes the time now in milliseconds on the caller's clock (the
// steady clock in the player, a virtual one in tests and the command-line
// tool). Elapsed play time = seek base + time accumulated before the last pause
// + (now - start of this run), kept in double precision.
//
// Each tick sends the events that are due, follows tempo, time signature,
// channel volume and fine tuning (registered parameter 0/1), and posts the
// meter and beat messages. Beats come at the beat length the tempo, the
// denominator and the beat level give, never closer than 64 ms; a beat length
// of 0 gives no beats. Released notes stay in the table (loudness 0) until the
// next beat.
//
// The programs, controllers, pressures and pitch bends in force are remembered
// and sent again on resume and after a seek, so an instrument survives a pause.
//
// Threads: every member takes the one lock; the port, owned by the caller, is
// only used under it, so a port detached by Pause or Stop is no longer touched
// when the call returns.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "AudioSourceInterface.h"
#include "MidiOut.h"
#include "SmfReader.h"

class MidiSequencer {
public:
    using Notify = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;
    static constexpr int kMinBeatGapMs = 64;
    static constexpr int kCentreTuning = 8192;

    struct Note {
        double frequency = 0;
        std::uint8_t loudness = 0;
    };

    // Frequency of a MIDI note moved by a fine tuning of (tuning - 8192) / 8192
    // semitone, linear towards the neighbouring semitone.
    static double NoteFrequency(int note, int tuning = kCentreTuning);
    // Whole milliseconds per beat; 0 when the tempo or denominator is 0.
    static int BeatLengthMs(double tempo, int denominator, char level);

    void SetNotify(Notify notify);
    // The block played from now on (replaces the previous one) and its done
    // callback, called on the ticking thread once every event has been sent.
    void Write(std::vector<MidiEvent> block, std::function<void()> done);
    void Clear();

    // Starts at the current start event (see SeekMs) on the port.
    void Start(tna::MidiOutPort* port, double now);
    // Silences and detaches the port and adds the time played to the clock.
    void Pause(double now);
    // Sends the programs and controllers in force to the port and restarts the clock.
    void Resume(tna::MidiOutPort* port, double now);
    // Silences and detaches the port, empties the note table, rewinds to the start.
    void Stop();

    // The first event at or after ms becomes the start event; applied on the next tick.
    void SeekMs(std::uint32_t ms);
    // The event with that index becomes the start event.
    void SeekEvent(std::size_t index);
    void SetBeatLevel(char level);

    void Tick(double now);

    bool IsRunning() const;
    bool IsPlayedOut() const;
    double PositionMs(double now) const;
    std::size_t CurrentEvent() const;
    // Play time in milliseconds of the next event to be sent; none once every
    // event has gone.
    std::optional<double> NextEventMs() const;
    // The caller's time of the next beat for a clock that ticks every whole
    // millisecond after now, when no event comes first; none before the first
    // tick, while stopped or without beats.
    std::optional<double> NextBeatAt(double now) const;
    // Whether the note table holds any note, sounding or released since the last beat.
    bool HasNotes() const;
    double Tempo() const;
    std::uint32_t Meter() const;
    bool Snapshot(MidiNoteTable& out) const;
    std::map<int, Note> Channel(int channel) const;

private:
    void ApplySeek(double now);
    void Send(const MidiEvent& e);
    void Remember(std::uint32_t message);
    void SendState();
    void Silence();
    double Elapsed(double now) const;

    mutable std::mutex mutex_;
    Notify notify_;
    std::vector<MidiEvent> block_;
    std::function<void()> done_;
    bool doneSignalled_ = false;
    tna::MidiOutPort* port_ = nullptr;
    bool running_ = false;

    std::size_t current_ = 0;
    std::size_t startEvent_ = 0;
    double seekBase_ = 0;
    bool seekPending_ = false;
    double runStart_ = 0;
    double accumulated_ = 0;

    double tempo_ = MidiSong::kDefaultTempo;
    std::uint32_t meter_ = 4 * 256 + 4;
    double lastBeat_ = 0;
    double nextBeat_ = -1;
    char beatLevel_ = '2';

    std::uint8_t volume_[16] = {};
    int tuning_[16] = {};
    int rpn_[16] = {};  // registered parameter selected: msb * 128 + lsb
    // State to send again: program, pressure, pitch bend (-1 = none) and controllers.
    int program_[16] = {};
    int pressure_[16] = {};
    int bend_[16] = {};
    int controller_[16][128] = {};
    std::map<int, Note> notes_[16];
};
