#pragma once
// WirePacing: when the next packet may go and when one must. A new frame goes
// out at once unless a packet went less than kMinGap ago (at most 44 a second);
// an unchanged frame goes again kKeepAlive after the last packet so that
// receivers do not take the stream for lost. Times are seconds on any steady
// clock.
#include <limits>

class WirePacing {
public:
    static constexpr double kMinGap = 1.0 / 44;
    static constexpr double kKeepAlive = 0.8;
    static constexpr double kNever = std::numeric_limits<double>::infinity();

    // A new frame waits to be sent.
    void Changed() { pending_ = true; }
    // A packet went at `now`.
    void Sent(double now)
    {
        last_ = now;
        sentOnce_ = true;
        pending_ = false;
    }
    // When the next packet is due: kNever before there is anything to send.
    double NextAt() const
    {
        if (!sentOnce_)
            return pending_ ? -kNever : kNever;
        return pending_ ? last_ + kMinGap : last_ + kKeepAlive;
    }
    bool Due(double now) const { return now >= NextAt(); }
    // When the last packet went (0 before the first).
    double LastSent() const { return last_; }

private:
    double last_ = 0;
    bool sentOnce_ = false;
    bool pending_ = false;
};
