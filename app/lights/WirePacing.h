#pragma once
// WirePacing: when the next packet may go and when one must. A new frame goes
// out at once unless the last new frame went less than kMinGap ago, and never
// as the 45th packet within one second; an unchanged frame goes again
// kKeepAlive after the last packet so that receivers do not take the stream for
// lost. A keep-alive does not hold back the next new frame, so the lights
// follow the music as soon as the pace allows. Times are seconds on any steady
// clock.
#include <algorithm>
#include <array>
#include <limits>

class WirePacing {
public:
    static constexpr int kMostPerSecond = 44;
    static constexpr double kMinGap = 1.0 / kMostPerSecond;
    static constexpr double kKeepAlive = 0.8;
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    // A new frame waits to be sent.
    void Changed() { pending_ = true; }
    // A packet went at `now`: the waiting frame, or the last one again.
    void Sent(double now)
    {
        if (pending_)
            lastNew_ = now;
        last_ = now;
        recent_[next_] = now;
        next_ = (next_ + 1) % recent_.size();
        sent_ = std::min<int>(sent_ + 1, kMostPerSecond);
        pending_ = false;
    }
    // When the next packet is due: kNever before there is anything to send.
    double NextAt() const
    {
        if (sent_ == 0)
            return pending_ ? -kNever : kNever;
        // The oldest of the last 44 packets must be a second old before another goes.
        const double window = sent_ == kMostPerSecond ? recent_[next_] + 1.0 : -kNever;
        return std::max(pending_ ? lastNew_ + kMinGap : last_ + kKeepAlive, window);
    }
    bool Due(double now) const { return now >= NextAt(); }
    // When the last packet went (0 before the first).
    double LastSent() const { return last_; }

private:
    std::array<double, kMostPerSecond> recent_{};
    std::size_t next_ = 0;
    int sent_ = 0;
    double last_ = 0;
    double lastNew_ = -kNever;
    bool pending_ = false;
};
