/*
 * Tests the cross-thread message layer. Windows register a MessageTarget and get a handle.
 * PostMessage queues the message through the dispatcher set with SetMessageDispatcher, and the
 * target runs only when the MessageQueue is pumped on the window thread. SendMessage returns the
 * target's answer whether it is called on that thread or another. Message boxes asked for from a
 * worker are collected by the queue. A custom dispatcher shows what a send answers when its task
 * is destroyed without running, and a missing dispatcher makes posting fail.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "WindowMessage.h"

namespace {

struct Recorder : tna::MessageTarget {
    std::vector<std::pair<UINT, WPARAM>> received;
    std::thread::id lastThread;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        received.emplace_back(message, wParam);
        lastThread = std::this_thread::get_id();
        // Answers wParam + lParam, so a send of 5 and 7 returns 12, which shows the answer came
        // back to that very call.
        return LRESULT(wParam) + lParam;
    }
};

class WindowMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dispatcher is in place before the window exists and is cleared only after the window
        // is unregistered.
        tna::SetMessageDispatcher(&queue_);
        window_ = tna::RegisterWindow(&recorder_);
    }
    void TearDown() override
    {
        tna::UnregisterWindow(window_);
        tna::SetMessageDispatcher(nullptr);
    }

    tna::MessageQueue queue_;
    Recorder recorder_;
    HWND window_ = nullptr;
};

TEST_F(WindowMessageTest, PostsFromAnotherThreadArriveInOrderOnTheWindowThread)
{
    std::thread poster([this] {
        for (WPARAM i = 0; i < 100; ++i) EXPECT_TRUE(tna::PostMessage(window_, WM_USER + 1, i));
    });
    poster.join();
    // Posting only queues; the target runs later, on the thread that pumps.
    EXPECT_TRUE(recorder_.received.empty()) << "nothing is delivered before the queue runs";
    // Pump returns how many messages it delivered.
    EXPECT_EQ(queue_.Pump(), 100);
    ASSERT_EQ(recorder_.received.size(), 100u);
    for (WPARAM i = 0; i < 100; ++i) EXPECT_EQ(recorder_.received[i].second, i);
    EXPECT_EQ(recorder_.lastThread, std::this_thread::get_id());
}

TEST_F(WindowMessageTest, AMessageForADestroyedWindowIsDropped)
{
    Recorder other;
    HWND gone = tna::RegisterWindow(&other);
    ASSERT_TRUE(tna::PostMessage(gone, WM_USER + 2));
    tna::UnregisterWindow(gone);
    // The message was queued before the window was unregistered, and pumping drops it.
    queue_.Pump();
    EXPECT_TRUE(other.received.empty());
    EXPECT_FALSE(tna::PostMessage(gone, WM_USER + 2));
    // Once the handle is gone, a post is refused and a send answers 0.
    EXPECT_EQ(tna::SendMessage(gone, WM_USER + 2), 0);

    Recorder reborn;
    HWND fresh = tna::RegisterWindow(&reborn);
    EXPECT_NE(fresh, gone) << "handles are never reused";
    tna::UnregisterWindow(fresh);
}

TEST_F(WindowMessageTest, SendReturnsTheAnswerFromAnyThread)
{
    EXPECT_EQ(tna::SendMessage(window_, WM_USER + 3, 5, 7), 12);
    LRESULT fromWorker = 0;
    std::thread sender([&] { fromWorker = tna::SendMessage(window_, WM_USER + 3, 1, 2); });
    while (recorder_.received.size() < 2) queue_.WaitAndPump(10);
    sender.join();
    EXPECT_EQ(fromWorker, 3);
    EXPECT_EQ(recorder_.lastThread, std::this_thread::get_id());
}

TEST_F(WindowMessageTest, BoxesFromAWorkerAreShownOnTheWindowThread)
{
    std::thread worker([this] { tna::ShowMessageBox(window_, "device lost", "Error"); });
    worker.join();
    EXPECT_TRUE(queue_.TakeMessageBoxes().empty());
    queue_.Pump();
    // The worker's box waits for a pump and is then kept as caption, colon and text.
    EXPECT_EQ(queue_.TakeMessageBoxes(), std::vector<std::string>{"Error: device lost"});

    // A box with no window is dropped rather than collected.
    tna::ShowMessageBox(nullptr, "nobody sees this", "Error");
    queue_.Pump();
    EXPECT_TRUE(queue_.TakeMessageBoxes().empty());
}

TEST(WindowMessage, ASendWhoseTaskIsDroppedAnswersZeroOnTheSendingThread)
{
    // A window thread that shuts its queue down destroys the waiting tasks
    // without running them: at once, or while the sender is already waiting.
    struct ShuttingDown : tna::MessageDispatcher {
        bool dropAtOnce = false;
        std::mutex mutex;
        std::vector<std::function<void()>> waiting;
        // With dropAtOnce the task is destroyed at once without running; otherwise it waits until
        // ShutDown clears it.
        void Queue(std::function<void()> task) override
        {
            if (dropAtOnce)
                return;
            std::lock_guard lock(mutex);
            waiting.push_back(std::move(task));
        }
        bool IsWindowThread() const override { return false; }
        void ShowMessageBox(HWND, const std::string&, const std::string&) override { }
        bool ShutDown()
        {
            std::lock_guard lock(mutex);
            const bool any = !waiting.empty();
            waiting.clear();
            return any;
        }
    };
    Recorder recorder;
    HWND window = tna::RegisterWindow(&recorder);
    for (const bool atOnce : {true, false}) {
        ShuttingDown dispatcher;
        dispatcher.dropAtOnce = atOnce;
        tna::SetMessageDispatcher(&dispatcher);
        LRESULT answer = -1;
        bool threw = false;
        std::thread sender([&] {
            try {
                answer = tna::SendMessage(window, WM_USER + 6, 3, 4);
            } catch (...) {
                threw = true;
            }
        });
        // In the late case, this thread spins until the sender's task is queued, then destroys it
        // while the sender waits.
        if (!atOnce)
            while (!dispatcher.ShutDown()) std::this_thread::yield();
        sender.join();
        tna::SetMessageDispatcher(nullptr);
        EXPECT_FALSE(threw) << "dropped at once: " << atOnce;
        // Either way, the sender gets 0 and no exception.
        EXPECT_EQ(answer, 0) << "dropped at once: " << atOnce;
    }
    // The target never ran in either case.
    EXPECT_TRUE(recorder.received.empty());
    tna::UnregisterWindow(window);
}

TEST(WindowMessage, PostingWithoutADispatcherFails)
{
    Recorder recorder;
    HWND window = tna::RegisterWindow(&recorder);
    EXPECT_FALSE(tna::PostMessage(window, WM_USER));
    // With no dispatcher, a send on this thread still reaches the target, which answers 4.
    EXPECT_EQ(tna::SendMessage(window, WM_USER, 4), 4) << "a send on the caller's thread still arrives";
    tna::UnregisterWindow(window);
}

}  // namespace
