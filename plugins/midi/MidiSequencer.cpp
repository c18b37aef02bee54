/*
 * Plays a block of timed MIDI events against a clock that the caller supplies through Tick. Each
 * due event goes to an optional output port, the sounding notes are tracked per channel, and beat
 * and meter notifications are raised. Every public call takes the one mutex. A pending seek is
 * applied on the next Tick: controller state is rebuilt from the events before the start point and
 * resent. Start, Pause, Resume and Stop move the running flag and the time base that Elapsed adds
 * up. The done callback runs once per played-out block, outside the lock.
 */
#include "MidiSequencer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRpnFineTuning = 1;  // msb 0, lsb 1
constexpr int kRpnNull = 127 * 128 + 127;

}  // namespace

double MidiSequencer::NoteFrequency(int note, int tuning)
{
    // Equal temperament from A4 = 440 Hz (C0 = 16.35159... Hz): note 69 lands on
    // 440 Hz exactly, which the colour of A depends on.
    const auto plain = [](int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); };
    const double f = plain(note);
    const double t = (tuning - kCentreTuning) / static_cast<double>(kCentreTuning);
    return t >= 0 ? f + t * (plain(note + 1) - f) : f + t * (f - plain(note - 1));
}

int MidiSequencer::BeatLengthMs(double tempo, int denominator, char level)
{
    if (!(tempo > 0) || denominator <= 0)
        return 0;
    // Level '2' keeps the notated beat, higher levels split it and lower ones stretch it: at tempo
    // 120 in x/4, '2' gives 500 ms, '3' 250 ms, '4' 166 ms, '1' 1000 ms and '0' 1500 ms.
    double factor = 1;
    if (level > '2')
        factor = level - '1';
    else if (level < '2')
        factor = 1.0 / ('3' - level);
    if (!(factor > 0))
        return 0;
    const double length = (60'000.0 / tempo) * (4.0 / denominator) / factor;
    return length >= 2e9 ? 0 : static_cast<int>(length);
}

void MidiSequencer::SetNotify(Notify notify)
{
    std::lock_guard lock(mutex_);
    notify_ = std::move(notify);
}

void MidiSequencer::Write(std::vector<MidiEvent> block, std::function<void()> done)
{
    std::lock_guard lock(mutex_);
    block_ = std::move(block);
    done_ = std::move(done);
    doneSignalled_ = false;
    // Clamped so that a seek set against a longer block cannot index past this one.
    startEvent_ = std::min(startEvent_, block_.size());
}

void MidiSequencer::Clear()
{
    std::lock_guard lock(mutex_);
    block_.clear();
    done_ = nullptr;
}

void MidiSequencer::Start(tna::MidiOutPort* port, double now)
{
    std::lock_guard lock(mutex_);
    port_ = port;
    running_ = true;
    runStart_ = now;
    accumulated_ = 0;
    // The first Tick then applies the seek, rebuilding state from the events before startEvent_
    // and starting the clock there.
    seekPending_ = true;
    doneSignalled_ = false;
}

void MidiSequencer::Pause(double now)
{
    std::lock_guard lock(mutex_);
    if (!running_)
        return;
    // While a seek is pending, ApplySeek rebuilds the time base anyway, so nothing is added here.
    if (!seekPending_)
        accumulated_ += now - runStart_;
    running_ = false;
    Silence();
    port_ = nullptr;
    for (auto& channel : notes_) channel.clear();
}

void MidiSequencer::Resume(tna::MidiOutPort* port, double now)
{
    std::lock_guard lock(mutex_);
    if (running_)
        return;
    port_ = port;
    // The remembered programs, controllers and tuning go to the new port before playing goes on.
    SendState();
    runStart_ = now;
    running_ = true;
}

void MidiSequencer::Stop()
{
    std::lock_guard lock(mutex_);
    Silence();
    port_ = nullptr;
    running_ = false;
    for (auto& channel : notes_) channel.clear();
    // Rewinds to the first event with no seek pending; the next Start sets up the seek to it.
    current_ = startEvent_ = 0;
    seekBase_ = accumulated_ = 0;
    seekPending_ = false;
}

void MidiSequencer::SeekMs(std::uint32_t ms)
{
    std::lock_guard lock(mutex_);
    const auto at = std::find_if(block_.begin(), block_.end(), [ms](const MidiEvent& e) { return e.ms >= ms; });
    startEvent_ = static_cast<std::size_t>(at - block_.begin());
    // Past the last event the base sits on that event's time, and with no events it is 0; for
    // events at 0, 500 and 900 ms, a seek to 600 starts at the third event with base 900.
    seekBase_ = at == block_.end() ? (block_.empty() ? 0 : block_.back().ms) : at->ms;
    seekPending_ = true;
}

void MidiSequencer::SeekEvent(std::size_t index)
{
    std::lock_guard lock(mutex_);
    startEvent_ = std::min(index, block_.size());
    seekBase_ = startEvent_ < block_.size() ? block_[startEvent_].ms : (block_.empty() ? 0 : block_.back().ms);
    seekPending_ = true;
}

void MidiSequencer::SetBeatLevel(char level)
{
    std::lock_guard lock(mutex_);
    if (level >= '0' && level <= '4')
        beatLevel_ = level;
}

void MidiSequencer::ApplySeek(double now)
{
    Silence();
    current_ = startEvent_;
    runStart_ = now;
    accumulated_ = 0;
    lastBeat_ = 0;
    nextBeat_ = -1;
    tempo_ = MidiSong::kDefaultTempo;
    meter_ = 4 * 256 + 4;
    std::fill(std::begin(volume_), std::end(volume_), 127);
    std::fill(std::begin(tuning_), std::end(tuning_), kCentreTuning);
    std::fill(std::begin(rpn_), std::end(rpn_), kRpnNull);
    std::fill(std::begin(program_), std::end(program_), -1);
    std::fill(std::begin(pressure_), std::end(pressure_), -1);
    std::fill(std::begin(bend_), std::end(bend_), -1);
    for (auto& channel : controller_) std::fill(std::begin(channel), std::end(channel), -1);
    bool meterChanged = false;
    // Only state is replayed: tempo, meter and channel messages are remembered, while notes before
    // the start are never sent.
    for (std::size_t i = 0; i < startEvent_; ++i) {
        const MidiEvent& e = block_[i];
        if (e.message == kMetaTempo)
            tempo_ = 60'000'000.0 / e.meta;
        else if (e.message == kMetaTimeSignature)
            meter_ = (e.meta >> 24) * 256 + (1u << (e.meta >> 16 & 7)), meterChanged = true;
        else
            Remember(e.message);
    }
    SendState();
    for (auto& channel : notes_) channel.clear();
    seekPending_ = false;
    // The meter is reported only when an event before the start set it.
    if (meterChanged && notify_)
        notify_(WM_MIDI_METER, meter_, 0);
}

void MidiSequencer::Remember(std::uint32_t message)
{
    const int status = message & 0xFF;
    const int channel = status & 0x0F;
    const int d1 = message >> 8 & 0x7F;
    const int d2 = message >> 16 & 0x7F;
    switch (status & 0xF0) {
    // Program, pressure and bend keep their last values; bend is kept as 14 bits with the first
    // data byte low.
    case 0xC0: program_[channel] = d1; break;
    case 0xD0: pressure_[channel] = d1; break;
    case 0xE0: bend_[channel] = d1 | d2 << 7; break;
    case 0xB0:
        if (d1 >= 120)  // channel mode messages are actions, not state
            break;
        controller_[channel][d1] = d2;
        if (d1 == 7)
            volume_[channel] = static_cast<std::uint8_t>(d2);
        else if (d1 == 101)
            rpn_[channel] = d2 << 7 | (rpn_[channel] & 0x7F);
        else if (d1 == 100)
            rpn_[channel] = (rpn_[channel] & ~0x7F) | d2;
        // Selecting the null parameter puts the channel's tuning back to centre.
        if ((d1 == 100 || d1 == 101) && rpn_[channel] == kRpnNull)
            tuning_[channel] = kCentreTuning;
        // Data entry lands in the tuning only while fine tuning is selected: controller 6 sets its
        // high seven bits and 38 its low seven.
        if (rpn_[channel] == kRpnFineTuning && d1 == 6)
            tuning_[channel] = d2 << 7 | (tuning_[channel] & 0x7F);
        else if (rpn_[channel] == kRpnFineTuning && d1 == 38)
            tuning_[channel] = (tuning_[channel] & ~0x7F) | d2;
        break;
    default: break;
    }
}

void MidiSequencer::SendState()
{
    if (!port_)
        return;
    for (std::uint32_t c = 0; c < 16; ++c) {
        if (program_[c] >= 0)
            port_->ShortMsg(0xC0 | c | program_[c] << 8);
        for (std::uint32_t k = 0; k < 120; ++k) {
            // Data entry and the parameter selectors 96 to 101 are left out of the plain resend;
            // tuning and the current selection are sent below as whole sequences, so each data
            // byte follows its parameter.
            const bool parameter = k == 6 || k == 38 || (k >= 96 && k <= 101);
            if (controller_[c][k] >= 0 && !parameter)
                port_->ShortMsg(0xB0 | c | k << 8 | controller_[c][k] << 16);
        }
        if (tuning_[c] != kCentreTuning) {
            // Selects fine tuning, then sends its two data bytes.
            port_->ShortMsg(0xB0 | c | 101u << 8);
            port_->ShortMsg(0xB0 | c | 100u << 8 | 1u << 16);
            port_->ShortMsg(0xB0 | c | 6u << 8 | static_cast<std::uint32_t>(tuning_[c] >> 7) << 16);
            port_->ShortMsg(0xB0 | c | 38u << 8 | static_cast<std::uint32_t>(tuning_[c] & 0x7F) << 16);
        }
        if (rpn_[c] != kRpnNull) {
            // Restores the parameter the song had selected last.
            port_->ShortMsg(0xB0 | c | 101u << 8 | static_cast<std::uint32_t>(rpn_[c] >> 7) << 16);
            port_->ShortMsg(0xB0 | c | 100u << 8 | static_cast<std::uint32_t>(rpn_[c] & 0x7F) << 16);
        }
        if (pressure_[c] >= 0)
            port_->ShortMsg(0xD0 | c | pressure_[c] << 8);
        if (bend_[c] >= 0)
            port_->ShortMsg(0xE0 | c | (bend_[c] & 0x7F) << 8 | (bend_[c] >> 7) << 16);
    }
}

void MidiSequencer::Silence()
{
    if (port_)
        port_->Silence();
}

void MidiSequencer::Send(const MidiEvent& e)
{
    if (e.message == kMetaTempo) {
        // The meta value is microseconds per quarter note: 500000 gives 120 beats a minute.
        tempo_ = 60'000'000.0 / e.meta;
        return;
    }
    if (e.message == kMetaTimeSignature) {
        // Stored as numerator × 256 + denominator: a 3/8 signature, with power 3, gives 3 × 256 +
        // 8 = 776.
        meter_ = (e.meta >> 24) * 256 + (1u << (e.meta >> 16 & 7));
        if (notify_)
            notify_(WM_MIDI_METER, meter_, 0);
        return;
    }
    const int status = e.message & 0xFF;
    const int channel = status & 0x0F;
    const int note = e.message >> 8 & 0x7F;
    const int velocity = e.message >> 16 & 0x7F;
    if ((status & 0xF0) == 0x90 && velocity > 0) {
        Note& n = notes_[channel][note];
        n.frequency = NoteFrequency(note, tuning_[channel]);
        // Loudness is velocity scaled by the channel volume: velocity 100 at volume 64 gives 100 ×
        // 64 / 127 = 50.
        n.loudness = static_cast<std::uint8_t>(velocity * volume_[channel] / 127);
    } else if ((status & 0xF0) == 0x80 || (status & 0xF0) == 0x90) {
        // A release keeps the entry with loudness 0; the entry is erased only at the next beat.
        if (const auto it = notes_[channel].find(note); it != notes_[channel].end())
            it->second.loudness = 0;
    } else {
        Remember(e.message);
    }
    if (port_)
        port_->ShortMsg(e.message);
}

// Play time is the seek point, plus the time run before the last pause, plus the time since the
// last start.
double MidiSequencer::Elapsed(double now) const { return seekBase_ + accumulated_ + (now - runStart_); }

void MidiSequencer::Tick(double now)
{
    // done is copied out and called after the lock is released, so it can call back into the
    // sequencer without deadlocking on the mutex.
    std::function<void()> done;
    {
        std::lock_guard lock(mutex_);
        if (!running_ || block_.empty())
            return;
        if (seekPending_)
            ApplySeek(now);
        const double elapsed = Elapsed(now);
        while (current_ < block_.size() && block_[current_].ms <= elapsed) Send(block_[current_++]);

        const int length = BeatLengthMs(tempo_, static_cast<int>(meter_ & 0xFF), beatLevel_);
        // A beat fires on the first tick that falls within kMinBeatGapMs after a multiple of the
        // length from lastBeat_; nextBeat_ blocks a second beat in that same window.
        if (length > 0 && std::fmod(elapsed - lastBeat_, length) < kMinBeatGapMs &&
            (nextBeat_ < 0 || elapsed > nextBeat_)) {
            lastBeat_ = elapsed;
            nextBeat_ = elapsed + kMinBeatGapMs - 1;
            if (notify_)
                notify_(WM_MIDI_BEAT, static_cast<WPARAM>(elapsed), static_cast<LPARAM>(60'000.0 / tempo_));
            for (auto& channel : notes_)
                std::erase_if(channel, [](const auto& entry) { return entry.second.loudness == 0; });
        }
        // done is signalled once per Write or Start, when the last event has been sent.
        if (current_ >= block_.size() && !doneSignalled_) {
            doneSignalled_ = true;
            done = done_;
        }
    }
    if (done)
        done();
}

bool MidiSequencer::IsRunning() const
{
    std::lock_guard lock(mutex_);
    return running_;
}

bool MidiSequencer::IsPlayedOut() const
{
    std::lock_guard lock(mutex_);
    // A pending seek counts as not played out, even when the cursor sits at the end.
    return !seekPending_ && current_ >= block_.size();
}

double MidiSequencer::PositionMs(double now) const
{
    std::lock_guard lock(mutex_);
    if (seekPending_)
        return seekBase_;
    // While paused, the position holds at the seek point plus the time already played.
    return running_ ? Elapsed(now) : seekBase_ + accumulated_;
}

std::size_t MidiSequencer::CurrentEvent() const
{
    std::lock_guard lock(mutex_);
    return seekPending_ ? startEvent_ : current_;
}

std::optional<double> MidiSequencer::NextEventMs() const
{
    std::lock_guard lock(mutex_);
    const std::size_t next = seekPending_ ? startEvent_ : current_;
    if (next >= block_.size())
        return std::nullopt;
    return block_[next].ms;
}

std::optional<double> MidiSequencer::NextBeatAt(double now) const
{
    std::lock_guard lock(mutex_);
    if (!running_ || seekPending_)
        return std::nullopt;
    const int length = BeatLengthMs(tempo_, static_cast<int>(meter_ & 0xFF), beatLevel_);
    if (length <= 0)
        return std::nullopt;
    // Tick's own test, solved for the first millisecond that passes it.
    const double elapsed = Elapsed(now);
    // For example, if kMinBeatGapMs is at most 21: with length 500, lastBeat_ 0, elapsed 10 and
    // nextBeat_ 20, at moves to 21; its phase of 21 pushes it to 500, so the beat comes 490 ms
    // after now.
    double at = elapsed + 1;
    if (nextBeat_ >= 0 && at <= nextBeat_)
        at += std::floor(nextBeat_ - at) + 1;
    const double phase = std::fmod(at - lastBeat_, length);
    if (phase >= kMinBeatGapMs)
        at += length - phase;
    return now + (at - elapsed);
}

bool MidiSequencer::HasNotes() const
{
    std::lock_guard lock(mutex_);
    return std::any_of(std::begin(notes_), std::end(notes_), [](const auto& channel) { return !channel.empty(); });
}

double MidiSequencer::Tempo() const
{
    std::lock_guard lock(mutex_);
    return tempo_;
}

std::uint32_t MidiSequencer::Meter() const
{
    std::lock_guard lock(mutex_);
    return meter_;
}

bool MidiSequencer::Snapshot(MidiNoteTable& out) const
{
    std::lock_guard lock(mutex_);
    // The table is emptied first, so a stopped sequencer hands back an empty table along with its
    // false.
    out = MidiNoteTable{};
    if (!running_)
        return false;
    for (int c = 0; c < MidiNoteTable::kChannels; ++c)
        for (const auto& [note, n] : notes_[c])
            out.notes[c][note] = MidiNoteEntry{1, n.loudness, static_cast<float>(n.frequency)};
    return true;
}

std::map<int, MidiSequencer::Note> MidiSequencer::Channel(int channel) const
{
    std::lock_guard lock(mutex_);
    // Returns a copy; a channel outside 0 to 15 gives an empty map.
    return channel >= 0 && channel < 16 ? notes_[channel] : std::map<int, Note>{};
}
