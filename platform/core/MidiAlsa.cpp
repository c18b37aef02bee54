// The ALSA sequencer side of the MIDI service: writable ports as output
// devices, and one input port for live playing. Without a sequencer (no
// /dev/snd/seq) the list is empty and the input port is absent.
#include <alsa/asoundlib.h>
#include <poll.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "MidiOut.h"

namespace tna {

namespace {

struct PortAddress {
    int client = 0;
    int port = 0;
    std::string name;
};

// A machine without a sequencer is normal: keep ALSA's complaints off stderr.
void Quiet(const char*, int, const char*, int, const char*, ...) { }

// Installs the silent error handler before each open, so an absent sequencer prints nothing. Names
// the client so other programs' port lists show it. Returns null on failure, and the caller must
// close the handle it gets.
snd_seq_t* OpenSequencer(int streams)
{
    snd_lib_error_set_handler(&Quiet);
    snd_seq_t* seq = nullptr;
    if (snd_seq_open(&seq, "default", streams, 0) < 0)
        return nullptr;
    snd_seq_set_client_name(seq, "Tintonia");
    return seq;
}

// Opens a fresh output client on every call, walks every client and each of its ports, and closes
// the client before returning. OpenAlsaMidiOut indexes a second listing, so an index from
// AlsaMidiOutNames matches only while the set of ports stays the same between the two calls.
std::vector<PortAddress> WritablePorts()
{
    std::vector<PortAddress> ports;
    snd_seq_t* seq = OpenSequencer(SND_SEQ_OPEN_OUTPUT);
    if (!seq)
        return ports;
    const int self = snd_seq_client_id(seq);
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // -1 starts the query before the first client; each snd_seq_query_next_client call then
    // advances it.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        // Skips the client this call itself opened, and ALSA's system client.
        if (id == self || id == SND_SEQ_CLIENT_SYSTEM)
            continue;
        snd_seq_port_info_set_client(port, id);
        // Port -1 restarts the port walk at this client's first port.
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            const unsigned caps = snd_seq_port_info_get_capability(port);
            // A port must take both direct writes and subscriptions, since AlsaOut reaches it by
            // subscription. Ports marked no-export are left out.
            const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((caps & wanted) != wanted || (caps & SND_SEQ_PORT_CAP_NO_EXPORT))
                continue;
            ports.push_back({id, snd_seq_port_info_get_port(port),
                std::string(snd_seq_client_info_get_name(client)) + ": " + snd_seq_port_info_get_name(port)});
        }
    }
    snd_seq_close(seq);
    return ports;
}

// Reaches one device through a sequencer client of its own and a readable port subscribed to the
// target. Each message becomes one event, sent at once.
class AlsaOut : public MidiOutPort {
public:
    ~AlsaOut() override
    {
        if (seq_)
            snd_seq_close(seq_);
    }

    bool Open(const PortAddress& target, std::string* error)
    {
        seq_ = OpenSequencer(SND_SEQ_OPEN_OUTPUT);
        if (!seq_) {
            if (error)
                *error = "the ALSA sequencer cannot be opened";
            return false;
        }
        // The port is readable so that the target can receive from it; snd_seq_connect_to then
        // subscribes the target.
        port_ = snd_seq_create_simple_port(seq_, "Tintonia out", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
            SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
        // On failure seq_ stays open, and the destructor closes it when the caller drops the
        // object.
        if (port_ < 0 || snd_seq_connect_to(seq_, port_, target.client, target.port) < 0) {
            if (error)
                *error = "cannot connect to " + target.name;
            return false;
        }
        return true;
    }

    bool ShortMsg(std::uint32_t message) override
    {
        snd_seq_event_t ev;
        snd_seq_ev_clear(&ev);
        snd_seq_ev_set_source(&ev, port_);
        // Addressed to all subscribers, which is the one connected target, and sent directly
        // rather than through a queue.
        snd_seq_ev_set_subs(&ev);
        snd_seq_ev_set_direct(&ev);
        // Status is in the low byte, the first data byte in the next, the second in the third. For
        // example, 0x00403C90 is a note-on on channel 0 for key 60 at velocity 64.
        const int channel = int(message & 0x0F), data1 = int((message >> 8) & 0x7F),
                  data2 = int((message >> 16) & 0x7F);
        switch (message & 0xF0) {
        case 0x90: snd_seq_ev_set_noteon(&ev, channel, data1, data2); break;
        case 0x80: snd_seq_ev_set_noteoff(&ev, channel, data1, data2); break;
        case 0xB0: snd_seq_ev_set_controller(&ev, channel, data1, data2); break;
        case 0xC0: snd_seq_ev_set_pgmchange(&ev, channel, data1); break;
        case 0xD0: snd_seq_ev_set_chanpress(&ev, channel, data1); break;
        // The two 7-bit bytes form 0..16383, and ALSA wants this value signed around the centre.
        // data1 0 and data2 0x40 give 8192 - 8192 = 0, which is no bend.
        case 0xE0: snd_seq_ev_set_pitchbend(&ev, channel, (data1 | (data2 << 7)) - 8192); break;
        case 0xA0: snd_seq_ev_set_keypress(&ev, channel, data1, data2); break;
        // System messages (status 0xF0 and above) are refused.
        default: return false;
        }
        return snd_seq_event_output_direct(seq_, &ev) >= 0;
    }

private:
    snd_seq_t* seq_ = nullptr;
    int port_ = -1;
};

// The input port: one sequencer client and port per name, shared by every
// listener that opens that name (the piano and the music panel's MIDI
// keyboard hear the same port). Listeners are told on the port's thread, under
// the listeners' lock, so a listener that has gone is never called.
class AlsaIn {
public:
    // stop_ is set before the join, and the loop sees it within its 100 ms poll timeout. seq_ is
    // closed only after the thread that reads it has ended.
    ~AlsaIn()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (seq_)
            snd_seq_close(seq_);
    }

    bool Open(const std::string& name)
    {
        seq_ = OpenSequencer(SND_SEQ_OPEN_INPUT);
        if (!seq_)
            return false;
        // Non-blocking, so the drain loop in Loop ends when the queue is empty instead of waiting.
        snd_seq_nonblock(seq_, 1);
        if (snd_seq_create_simple_port(seq_, name.c_str(), SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION) < 0)
            return false;
        // Started last, once seq_ and its port exist. The thread uses this, so the destructor
        // joins it before any member goes.
        thread_ = std::thread([this] { Loop(); });
        return true;
    }

    int Add(std::function<void(std::uint32_t)> onMessage)
    {
        std::lock_guard lock(listenersMutex_);
        // Ids start at 1 and are not reused within one port.
        listeners_[++lastId_] = std::move(onMessage);
        return lastId_;
    }

    void Remove(int id)
    {
        std::lock_guard lock(listenersMutex_);
        listeners_.erase(id);
    }

private:
    // The lock is held during each call, so a Remove waits for a call in progress. A listener must
    // not call Add or Remove on the same port, because the mutex is not recursive.
    void Tell(std::uint32_t message)
    {
        std::lock_guard lock(listenersMutex_);
        for (auto& [id, listener] : listeners_) listener(message);
    }

    void Loop()
    {
        const int count = snd_seq_poll_descriptors_count(seq_, POLLIN);
        std::vector<pollfd> fds(std::size_t(count > 0 ? count : 1));
        snd_seq_poll_descriptors(seq_, fds.data(), unsigned(fds.size()), POLLIN);
        while (!stop_) {
            // Timeouts and poll errors just loop again, which bounds how long the destructor
            // waits.
            if (::poll(fds.data(), fds.size(), 100) <= 0)
                continue;
            snd_seq_event_t* ev = nullptr;
            // Drains every queued event. In non-blocking mode the input call returns a negative
            // value once the queue is empty.
            while (snd_seq_event_input(seq_, &ev) >= 0 && ev) {
                const std::uint32_t channel = ev->data.note.channel & 0x0F;
                const std::uint32_t key = ev->data.note.note & 0x7F;
                // Only note-on and note-off pass on, repacked into the same layout ShortMsg reads.
                // Note-off carries no velocity, and all other events are dropped.
                if (ev->type == SND_SEQ_EVENT_NOTEON)
                    Tell(0x90 | channel | (key << 8) | (std::uint32_t(ev->data.note.velocity & 0x7F) << 16));
                else if (ev->type == SND_SEQ_EVENT_NOTEOFF)
                    Tell(0x80 | channel | (key << 8));
            }
        }
    }

    snd_seq_t* seq_ = nullptr;
    std::mutex listenersMutex_;
    std::map<int, std::function<void(std::uint32_t)>> listeners_;
    int lastId_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// One listener of a shared port; the port closes with its last listener.
class SharedMidiIn : public MidiIn {
public:
    SharedMidiIn(std::shared_ptr<AlsaIn> port, int id) : port_(std::move(port)), id_(id) { }
    // If this was the last holder of the port, AlsaIn's destructor runs here, stopping its thread
    // and closing its client.
    ~SharedMidiIn() override { port_->Remove(id_); }

private:
    std::shared_ptr<AlsaIn> port_;
    int id_;
};

// Guards openPorts and inOpener. It is held across the whole lookup-or-create in OpenMidiIn, so
// two callers asking for the same name share one AlsaIn.
std::mutex inMutex;
// weak_ptr, so the registry does not keep a port open. Expired entries stay as keys until that
// name is opened again.
std::map<std::string, std::weak_ptr<AlsaIn>> openPorts;
// When set, this replaces ALSA for every OpenMidiIn and makes MidiInAvailable report true.
MidiInOpener inOpener;

}  // namespace

std::vector<std::string> AlsaMidiOutNames()
{
    std::vector<std::string> names;
    for (PortAddress& p : WritablePorts()) names.push_back(std::move(p.name));
    return names;
}

std::unique_ptr<MidiOutPort> OpenAlsaMidiOut(int index, std::string* error)
{
    const std::vector<PortAddress> ports = WritablePorts();
    if (index < 0 || std::size_t(index) >= ports.size()) {
        if (error)
            *error = "no such MIDI output port";
        return nullptr;
    }
    auto out = std::make_unique<AlsaOut>();
    if (!out->Open(ports[std::size_t(index)], error))
        return nullptr;
    return out;
}

std::unique_ptr<MidiIn> OpenMidiIn(const std::string& portName, std::function<void(std::uint32_t)> onMessage)
{
    std::lock_guard lock(inMutex);
    if (inOpener)
        return inOpener(portName, std::move(onMessage));
    // operator[] inserts an empty weak_ptr for a new name. Locking that, or an expired one, gives
    // null.
    std::shared_ptr<AlsaIn> port = openPorts[portName].lock();
    if (!port) {
        port = std::make_shared<AlsaIn>();
        // When Open fails, the new AlsaIn is destroyed, and the entry for this name stays expired.
        if (!port->Open(portName))
            return nullptr;
        openPorts[portName] = port;
    }
    const int id = port->Add(std::move(onMessage));
    return std::make_unique<SharedMidiIn>(std::move(port), id);
}

bool MidiInAvailable()
{
    {
        std::lock_guard lock(inMutex);
        if (inOpener)
            return true;
    }
    // Availability is tested by opening and at once closing an input client.
    snd_seq_t* seq = OpenSequencer(SND_SEQ_OPEN_INPUT);
    if (!seq)
        return false;
    snd_seq_close(seq);
    return true;
}

void SetMidiInOpener(MidiInOpener opener)
{
    std::lock_guard lock(inMutex);
    inOpener = std::move(opener);
}

}  // namespace tna
