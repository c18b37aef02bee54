#pragma once
// LightSender: sends the latest frame to the lights from a thread of its own, so
// that a slow name lookup or a full network never holds up the music or the
// window. Show() only hands the frame over. The wire's rules are kept here: at
// most 44 packets a second, an unchanged frame again within a second, sACN
// sequence numbers stepping by one and three stream-terminated packets when
// sending stops. A failure (a name that does not resolve, a refused send) is
// kept as Problem() text and tried again at the pace of the packets; it is never
// thrown.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include <netinet/in.h>

#include "LightFrame.h"
#include "LightSettings.h"

class LightSender {
public:
    // Starts sending with settings that passed Check() (the caller says the
    // problem of others; this class then sends nothing).
    explicit LightSender(const LightSettings& settings, std::string sourceName = "Tintonia");
    ~LightSender();
    LightSender(const LightSender&) = delete;
    LightSender& operator=(const LightSender&) = delete;

    // Whether the settings' host resolves: empty, or the problem in words. Blocks
    // for the name lookup; the sender itself looks up on its own thread.
    static std::string Lookup(const LightSettings& settings);

    // The frame the lights show from now on.
    void Show(const LightFrame& frame);
    // Ends the stream (sACN: three stream-terminated packets) and the thread.
    void Stop();

    // What went wrong last, empty while packets go out.
    std::string Problem() const;
    uint64_t PacketsSent() const { return sent_.load(); }
    // Fixtures of the last frame that fit in the universe (all of them for OSC).
    int FixturesShown() const { return fitted_.load(); }
    const LightSettings& Settings() const { return settings_; }

private:
    void Run();
    bool Connect();
    bool SendFrame(const LightFrame& frame, uint8_t options);
    void SetProblem(std::string text);

    const LightSettings settings_;
    const std::string source_;
    std::array<uint8_t, 16> cid_{};
    int socket_ = -1;
    sockaddr_in address_{};
    uint8_t sequence_ = 0;

    mutable std::mutex lock_;
    std::condition_variable wake_;
    LightFrame frame_;
    bool changed_ = false;
    bool shownOnce_ = false;
    bool stopping_ = false;
    std::string problem_;
    std::atomic<uint64_t> sent_{0};
    std::atomic<int> fitted_{0};
    std::thread thread_;
};
