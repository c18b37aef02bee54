#include "PeriodicTimer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(PeriodicTimer, TicksAtItsPeriodAndNotAfterStop)
{
    std::atomic<int> ticks{0};
    tna::PeriodicTimer timer;
    ASSERT_TRUE(timer.Start(5, [&] { ++ticks; }));
    EXPECT_TRUE(timer.IsRunning());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    timer.Stop();
    const int counted = ticks.load();
    EXPECT_GE(counted, 20);
    EXPECT_LE(counted, 42);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(ticks.load(), counted);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_FALSE(timer.Start(5, {}));
}
