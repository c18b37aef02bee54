#include "PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Waits until the condition holds, for at most five seconds.
bool WaitUntil(const std::function<bool()>& ready)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!ready()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

TEST(PeriodicTimer, TicksAtItsPeriodAndNotAfterStop)
{
    std::atomic<int> ticks{0};
    tna::PeriodicTimer timer;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(timer.Start(5, [&] { ++ticks; }));
    EXPECT_TRUE(timer.IsRunning());
    ASSERT_TRUE(WaitUntil([&] { return ticks.load() >= 20; }));
    timer.Stop();
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    const int counted = ticks.load();
    // Never faster than its period (a late tick may be followed by a quick one).
    EXPECT_LE(counted, int(elapsedMs / 5) + 2) << elapsedMs << " ms";
    EXPECT_FALSE(timer.IsRunning());
    // Another timer ticks ten times meanwhile; the stopped one ticks no more.
    std::atomic<int> others{0};
    tna::PeriodicTimer other;
    ASSERT_TRUE(other.Start(2, [&] { ++others; }));
    ASSERT_TRUE(WaitUntil([&] { return others.load() >= 10; }));
    other.Stop();
    EXPECT_EQ(ticks.load(), counted);
    EXPECT_FALSE(timer.Start(5, {}));
}
