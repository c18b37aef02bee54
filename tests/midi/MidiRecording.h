#pragma once
// A MIDI output port that records what it is sent and when, on a clock the
// test sets.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "MidiOut.h"

namespace test {

struct SentMessage {
    double at;
    std::uint32_t message;
    bool operator==(const SentMessage&) const = default;
};

struct MidiLog {
    std::mutex mutex;
    double now = 0;
    std::vector<SentMessage> sent;
    int opened = 0;
    std::vector<int> devices;

    std::vector<SentMessage> Take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(sent, {});
    }
};

class RecordingPort : public tna::MidiOutPort {
public:
    explicit RecordingPort(MidiLog& log) : log_(log) { }
    bool ShortMsg(std::uint32_t message) override
    {
        std::lock_guard lock(log_.mutex);
        log_.sent.push_back({log_.now, message});
        return true;
    }

private:
    MidiLog& log_;
};

// Routes every OpenMidiOut to a recording port while it lives.
class RecordingOpener {
public:
    explicit RecordingOpener(MidiLog& log)
    {
        tna::SetMidiOutOpener([&log](int device, std::string*) -> std::unique_ptr<tna::MidiOutPort> {
            std::lock_guard lock(log.mutex);
            ++log.opened;
            log.devices.push_back(device);
            return std::make_unique<RecordingPort>(log);
        });
    }
    ~RecordingOpener() { tna::SetMidiOutOpener({}); }
};

}  // namespace test
