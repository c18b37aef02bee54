/*
 * Checks tna::Semaphore's count limit and timed waits, and tna::Event's manual and automatic
 * reset, using a second thread wherever a wait must be woken by another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Sync.h"

namespace {

TEST(Semaphore, ReleaseStopsAtTheMaximumAndChangesNothing)
{
    // Starts at 2 with a maximum of 3: one Release reaches 3, and a second would pass the maximum,
    // so it is refused.
    tna::Semaphore semaphore(2, 3);
    EXPECT_TRUE(semaphore.Release());
    EXPECT_FALSE(semaphore.Release());
    EXPECT_EQ(semaphore.Count(), 3);
    EXPECT_FALSE(semaphore.Release(2));
    ASSERT_TRUE(semaphore.Wait(0));
    // A Release that would overshoot is refused whole, not partly applied: at 2 after the wait,
    // only a Release of 1 fits.
    EXPECT_FALSE(semaphore.Release(2));
    EXPECT_TRUE(semaphore.Release(1));
    EXPECT_EQ(semaphore.Count(), 3);
}

TEST(Semaphore, WaitTimesOutAtZeroAndWakesOnRelease)
{
    tna::Semaphore semaphore(0, 1);
    EXPECT_FALSE(semaphore.Wait(10));
    std::thread releaser([&] { semaphore.Release(); });
    EXPECT_TRUE(semaphore.Wait(tna::kInfinite));
    releaser.join();
    EXPECT_EQ(semaphore.Count(), 0);
}

TEST(Event, ManualStaysSetAutoLetsOneWaiterThrough)
{
    // As the checks below show, the first argument selects manual reset and the second sets the
    // initial state.
    tna::Event manual(true, false);
    EXPECT_FALSE(manual.Wait(0));
    manual.Set();
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.IsSet());

    tna::Event automatic(false, true);
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.Wait(0));
}

TEST(Event, SetWakesEveryWaiterOfAManualEvent)
{
    tna::Event event(true, false);
    std::atomic<int> woken{0};
    std::thread a([&] { woken += event.Wait(5000); });
    std::thread b([&] { woken += event.Wait(5000); });
    event.Set();
    a.join();
    b.join();
    EXPECT_EQ(woken.load(), 2);
}

}  // namespace
