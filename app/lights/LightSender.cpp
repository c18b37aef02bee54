/*
 * Runs the sending thread behind LightSender: Show() stores the newest frame under lock_ and wakes
 * Run(), which resolves the host and opens a UDP socket through Connect(), then asks WirePacing
 * when a packet is due and sends it with SendFrame(). frame_, changed_, stopping_ and problem_ are
 * shared with the caller's thread under lock_; the socket, address, sequence number and current
 * frame are touched only by the worker. Failures are kept in problem_ and retried, a lookup every
 * two seconds and a send at its next paced turn. The destructor calls Stop(), so the thread is
 * joined before the members go away.
 */
#include "LightSender.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <random>

#include "LightPackets.h"
#include "SystemError.h"
#include "WirePacing.h"

namespace {

// Seconds on the steady clock as a double, the unit passed to WirePacing; At() turns such a value
// back into a time point for the timed waits.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::chrono::steady_clock::time_point At(double seconds)
{
    return std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
}

// A name that does not resolve is looked up again this often, not at packet pace.
constexpr double kRetryLookup = 2.0;

}  // namespace

LightSender::LightSender(const LightSettings& settings, std::string sourceName)
    : settings_(settings),
      source_(std::move(sourceName))
{
    // Fills the 16-byte CID from four bytes of each random 32-bit word, low byte first; 16 is a
    // multiple of 4, so i + j stays inside the array.
    std::random_device random;
    for (std::size_t i = 0; i < cid_.size(); i += 4) {
        const uint32_t word = random();
        for (std::size_t j = 0; j < 4; ++j) cid_[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    cid_[6] = static_cast<uint8_t>((cid_[6] & 0x0f) | 0x40);  // a random (version 4) UUID
    // Byte 8 gets the variant bits 10 in its top two bits, completing the UUID form.
    cid_[8] = static_cast<uint8_t>((cid_[8] & 0x3f) | 0x80);
    // With settings that fail Check() no thread starts, so Show() only stores frames and Stop()
    // finds nothing to join.
    if (settings_.Check().empty())
        thread_ = std::thread([this] { Run(); });
}

LightSender::~LightSender() { Stop(); }

void LightSender::Show(const LightFrame& frame)
{
    {
        std::lock_guard guard(lock_);
        // An identical frame is dropped once one has been shown; the first Show() always counts,
        // even when it equals the default frame.
        if (shownOnce_ && frame == frame_ && !changed_)
            return;
        shownOnce_ = true;
        frame_ = frame;
        changed_ = true;
    }
    // Notified after the lock is released, so the woken thread does not block on it at once.
    wake_.notify_one();
}

void LightSender::Stop()
{
    {
        std::lock_guard guard(lock_);
        // Set under the lock so Run() cannot miss it between testing its wait predicate and going
        // to sleep.
        stopping_ = true;
    }
    wake_.notify_one();
    // Joinable only when the constructor started the thread; a second Stop() finds it already
    // joined.
    if (thread_.joinable())
        thread_.join();
}

std::string LightSender::Problem() const
{
    std::lock_guard guard(lock_);
    return problem_;
}

void LightSender::SetProblem(std::string text)
{
    std::lock_guard guard(lock_);
    problem_ = std::move(text);
}

namespace {

std::string Resolve(const LightSettings& settings, sockaddr_in& address)
{
    const std::string host = settings.WireHost();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // AF_INET limits the results to IPv4, so the first address fits the sockaddr_in copied below.
    const int error = getaddrinfo(host.c_str(), std::to_string(settings.WirePort()).c_str(), &hints, &found);
    if (error != 0 || !found)
        return "cannot find '" + host + "': " + (error == EAI_SYSTEM ? SystemErrorText(errno) : gai_strerror(error));
    std::memcpy(&address, found->ai_addr, sizeof address);
    freeaddrinfo(found);
    return {};
}

}  // namespace

// Uses Resolve() with a throwaway address, so only the problem text comes back.
std::string LightSender::Lookup(const LightSettings& settings)
{
    sockaddr_in address{};
    return Resolve(settings, address);
}

bool LightSender::Connect()
{
    // Each attempt resolves afresh, so a name that starts resolving later is picked up on a retry.
    if (std::string problem = Resolve(settings_, address_); !problem.empty()) {
        SetProblem(std::move(problem));
        return false;
    }
    socket_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket_ < 0) {
        SetProblem(std::string("cannot open a socket: ") + SystemErrorText(errno));
        return false;
    }
    // Art-Net nodes are often reached by the network's broadcast address.
    const int yes = 1;
    setsockopt(socket_, SOL_SOCKET, SO_BROADCAST, &yes, sizeof yes);
    SetProblem({});
    return true;
}

bool LightSender::SendFrame(const LightFrame& frame, uint8_t options)
{
    std::vector<uint8_t> packet;
    if (settings_.protocol == LightProtocol::Osc) {
        packet = OscFrameBundle(frame);
        // OSC carries every fixture, so all of them count as fitted.
        fitted_ = static_cast<int>(frame.fixtures.size());
    } else {
        const DmxSlots slots = LayOut(frame, settings_.layout, settings_.startChannel);
        fitted_ = slots.fitted;
        // At least one slot is sent even when no fixture fits, since the DMX packets take 1..512
        // slots.
        const std::span<const uint8_t> used(slots.values.data(), static_cast<std::size_t>(std::max(slots.used, 1)));
        if (settings_.protocol == LightProtocol::Sacn)
            packet =
                E131DataPacket(cid_, source_, static_cast<uint16_t>(settings_.universe), sequence_++, options, used);
        else
            // Sequence 0 would switch re-ordering off at the receiver: 1..255.
            packet = ArtDmxPacket(
                static_cast<uint16_t>(settings_.universe), sequence_ = static_cast<uint8_t>(sequence_ % 255 + 1), used);
    }
    // MSG_DONTWAIT makes a full send buffer fail with an error instead of blocking this thread;
    // that error becomes the problem text.
    const ssize_t n = ::sendto(socket_, packet.data(), packet.size(), MSG_DONTWAIT,
        reinterpret_cast<const sockaddr*>(&address_), sizeof address_);
    if (n < 0) {
        SetProblem("sending to " + settings_.WireHost() + ":" + std::to_string(settings_.WirePort()) +
            " failed: " + SystemErrorText(errno));
        return false;
    }
    ++sent_;
    // Checked first so a run of good sends does not rewrite problem_ each time.
    if (!Problem().empty())
        SetProblem({});
    return true;
}

void LightSender::Run()
{
    WirePacing pacing;
    LightFrame current;
    bool connected = false;
    // The lock is held across the loop and released around Connect() and SendFrame(), so Show()
    // never waits on a lookup or a send.
    std::unique_lock guard(lock_);
    while (!stopping_) {
        if (!connected) {
            guard.unlock();
            connected = Connect();
            guard.lock();
            if (!connected) {
                // The predicate is only stopping_: a new frame does not cut the retry wait short.
                wake_.wait_until(guard, At(Now() + kRetryLookup), [this] { return stopping_; });
                continue;
            }
        }
        if (changed_) {
            // The copy is taken under the lock; every paced resend after it uses this frame.
            current = frame_;
            changed_ = false;
            pacing.Changed();
        }
        const double now = Now();
        if (!pacing.Due(now)) {
            const double next = pacing.NextAt();
            // With nothing due, the wait has no time limit and ends only on a change or on stop.
            if (next == WirePacing::kNever)
                wake_.wait(guard, [this] { return stopping_ || changed_; });
            else
                wake_.wait_until(guard, At(next), [this] { return stopping_ || changed_; });
            continue;
        }
        guard.unlock();
        // A failed send counts as sent for the pace: the next try waits its turn.
        SendFrame(current, 0);
        pacing.Sent(now);
        guard.lock();
    }
    guard.unlock();
    // Only a stream that reached the wire is terminated: connected, sACN, and at least one packet
    // sent.
    if (connected && settings_.protocol == LightProtocol::Sacn && sent_ > 0) {
        // Receivers drop the source at once instead of holding its last look.
        for (int i = 0; i < 3; ++i) {
            // Each terminating packet is marked as a change before asking NextAt(); the max with
            // Now() keeps sleep_until from waiting on a time already past.
            pacing.Changed();
            std::this_thread::sleep_until(At(std::max(pacing.NextAt(), Now())));
            SendFrame(current, E131::kOptionStreamTerminated);
            pacing.Sent(Now());
        }
    }
    // Only this thread uses socket_, so closing it here needs no lock.
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}
