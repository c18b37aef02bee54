// Messages from the toolkit-free layer (plug-ins, worker threads) reaching the
// windows of the UI layer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "WindowMessage.h"
#include "ui/CoreMessages.h"
#include "ui/Dialogs.h"
#include "ui/MessageQueue.h"
#include "ui/UiHarness.h"
#include "ui/Window.h"

namespace {

// One call to Recorder::OnMessage as it arrived: the message, both parameters, and whether it ran
// on the UI thread. Tests use it to check both the order and the thread of delivery.
struct Received {
    uint32_t message;
    ui::WPARAM wParam;
    ui::LPARAM lParam;
    bool onUiThread;
};

// Answers every message with message * 10 + wParam, so a send's return value shows which message
// and parameter reached the window. For example, WM_USER + 2 with wParam 3 answers (WM_USER + 2) *
// 10 + 3.
class Recorder : public ui::Window {
public:
    std::vector<Received> received;

protected:
    ui::LRESULT OnMessage(uint32_t m, ui::WPARAM w, ui::LPARAM l) override
    {
        received.push_back({m, w, l, ui::IsUiThread()});
        return ui::LRESULT(m * 10 + w);
    }
};

// The worker is joined before returning, so everything it posted is queued when the test goes on.
// Nothing is pumped in the meantime, so work that waits for the UI thread would never finish here;
// RunOnWorkerWhilePumping is for that case.
template <typename F> void RunOnWorker(F work)
{
    std::thread worker(work);
    worker.join();
}

// Keeps the UI thread draining its queue until the worker is done.
template <typename F> void RunOnWorkerWhilePumping(F work)
{
    // Atomic because the worker sets it while the UI thread polls it.
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done = true;
    });
    // The 20-second limit only ends the pumping; join still waits for the worker after that.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done && std::chrono::steady_clock::now() < giveUp) {
        // The worker's send can only be answered from here, because the window's answer runs on
        // the UI thread while it pumps.
        ui::PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    worker.join();
}

// Each test starts with the core dispatcher installed and one top-level Recorder created. TearDown
// clears any message-box hook, drains what is still queued while window_ still exists, and only
// then removes the dispatcher, so no message or hook carries into the next test.
class CoreMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui::harness::EnsureApplication();
        ui::InstallCoreDispatcher();
        window_.Create({0, 0, 40, 30}, nullptr, 0, "recorder");
    }
    void TearDown() override
    {
        ui::SetMessageBoxHook(nullptr);
        ui::PumpMessages();
        ui::RemoveCoreDispatcher();
    }
    Recorder window_;
};

// A created window and its child get distinct core handles, and a handle maps back to its Window.
// A Recorder that was never given Create has no handle at all.
TEST_F(CoreMessages, EveryCreatedWindowHasALiveCoreHandle)
{
    Recorder child;
    child.Create({0, 0, 10, 10}, &window_, ui::WS_CHILD, "child");
    ASSERT_NE(window_.CoreHandle(), nullptr);
    ASSERT_NE(child.CoreHandle(), nullptr);
    EXPECT_NE(window_.CoreHandle(), child.CoreHandle());
    EXPECT_TRUE(tna::IsWindow(window_.CoreHandle()));
    EXPECT_EQ(ui::WindowFromCoreHandle(child.CoreHandle()), &child);
    EXPECT_EQ(tna::GetMessageDispatcher(), &ui::CoreDispatcher());

    Recorder never;
    EXPECT_EQ(never.CoreHandle(), nullptr);
}

// Posts made three ways (Window::Post and PostWindowMessage on the UI thread, tna::PostMessage
// from workers) share one queue. Message i arrives as WM_USER + 1 + i with wParam i + 1 and lParam
// -(i + 1), in the order it was posted, and always on the UI thread.
TEST_F(CoreMessages, WorkerPostsKeepOneOrderWithUiPosts)
{
    HWND core = window_.CoreHandle();
    ASSERT_TRUE(window_.Post(ui::WM_USER + 1, 1, -1));
    RunOnWorker([core] { EXPECT_TRUE(tna::PostMessage(core, WM_USER + 2, 2, -2)); });
    ASSERT_TRUE(ui::PostWindowMessage(window_.Handle(), ui::WM_USER + 3, 3, -3));
    RunOnWorker([core] {
        EXPECT_TRUE(tna::PostMessage(core, WM_USER + 4, 4, -4));
        EXPECT_TRUE(tna::PostMessage(core, WM_USER + 5, 5, -5));
    });
    EXPECT_TRUE(window_.received.empty()) << "posted messages wait for the event loop";

    ui::PumpMessages();
    ASSERT_EQ(window_.received.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const Received& r = window_.received[i];
        EXPECT_EQ(r.message, ui::WM_USER + 1 + i) << i;
        EXPECT_EQ(r.wParam, ui::WPARAM(i + 1)) << i;
        EXPECT_EQ(r.lParam, -(i + 1)) << i;
        EXPECT_TRUE(r.onUiThread) << i;
    }
}

// The toolkit's own event loop is enough to deliver a worker's post; ui::PumpMessages is not
// called.
TEST_F(CoreMessages, EventLoopDeliversWorkerPosts)
{
    HWND core = window_.CoreHandle();
    RunOnWorker([core] { tna::PostMessage(core, WM_USER + 7, 0, 0); });
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(window_.received.size(), 1u);
    EXPECT_EQ(window_.received[0].message, ui::WM_USER + 7);
}

// Posts already queued for a parent and its child are dropped once the parent is destroyed, while
// the surviving window still gets its one message. After the destruction, a post to the dead
// handle returns false and a send returns 0.
TEST_F(CoreMessages, MessagesForADestroyedWindowAreDropped)
{
    auto parent = std::make_unique<Recorder>();
    parent->Create({0, 0, 20, 20}, nullptr, 0, "parent");
    Recorder child;
    child.Create({0, 0, 10, 10}, parent.get(), ui::WS_CHILD, "child");
    HWND parentHandle = parent->CoreHandle();
    HWND childHandle = child.CoreHandle();
    HWND survivor = window_.CoreHandle();

    RunOnWorker([&] {
        EXPECT_TRUE(tna::PostMessage(parentHandle, WM_USER + 1));
        EXPECT_TRUE(tna::PostMessage(childHandle, WM_USER + 2));
        EXPECT_TRUE(tna::PostMessage(survivor, WM_USER + 3));
    });
    // Destroying the parent takes the child's widget and both handles with it.
    parent.reset();
    EXPECT_FALSE(tna::IsWindow(parentHandle));
    EXPECT_FALSE(tna::IsWindow(childHandle));
    // The child's C++ object outlives the parent, but its handle is cleared and no longer maps
    // back to it.
    EXPECT_EQ(child.CoreHandle(), nullptr);
    EXPECT_EQ(ui::WindowFromCoreHandle(childHandle), nullptr);

    ui::PumpMessages();
    EXPECT_TRUE(child.received.empty());
    ASSERT_EQ(window_.received.size(), 1u);
    EXPECT_EQ(window_.received[0].message, ui::WM_USER + 3);

    RunOnWorker([&] {
        EXPECT_FALSE(tna::PostMessage(childHandle, WM_USER + 4));
        EXPECT_EQ(tna::SendMessage(childHandle, WM_USER + 4), 0);
    });
}

// A send from a worker waits behind the post made before it and returns the window's answer, here
// (WM_USER + 2) * 10 + 3.
TEST_F(CoreMessages, SendFromAWorkerReturnsTheWindowsAnswer)
{
    HWND core = window_.CoreHandle();
    ASSERT_TRUE(window_.Post(ui::WM_USER + 1, 0, 0));
    LRESULT answer = 0;
    // Without pumping on the UI thread during the send, the worker would wait until the time limit
    // ran out.
    RunOnWorkerWhilePumping([&] { answer = tna::SendMessage(core, WM_USER + 2, 3, 0); });
    EXPECT_EQ(answer, LRESULT((WM_USER + 2) * 10 + 3));
    ASSERT_EQ(window_.received.size(), 2u);
    EXPECT_EQ(window_.received[0].message, ui::WM_USER + 1) << "the send waits behind earlier posts";
    EXPECT_EQ(window_.received[1].message, ui::WM_USER + 2);
    EXPECT_TRUE(window_.received[1].onUiThread);

    // On the UI thread a send is a direct call.
    EXPECT_EQ(tna::SendMessage(core, WM_USER + 3, 1, 0), LRESULT((WM_USER + 3) * 10 + 1));
    // The direct call is recorded at once, without pumping.
    EXPECT_EQ(window_.received.size(), 3u);
}

// A worker's message box is queued for the UI thread. A box whose owner is destroyed before the
// pump is not shown, and the flags default to MB_OK.
TEST_F(CoreMessages, WorkerMessageBoxIsShownOnTheUiThread)
{
    struct Shown {
        std::string text, caption;
        unsigned flags;
        bool onUiThread;
    };
    std::vector<Shown> shown;
    // The hook answers IDOK in place of a real box and records on which thread the box was shown.
    ui::SetMessageBoxHook([&](const std::string& text, const std::string& caption, unsigned flags) {
        shown.push_back({text, caption, flags, ui::IsUiThread()});
        return ui::IDOK;
    });
    Recorder doomed;
    doomed.Create({0, 0, 10, 10}, nullptr, 0, "doomed");
    HWND owner = window_.CoreHandle();
    HWND gone = doomed.CoreHandle();

    RunOnWorker([&] {
        tna::ShowMessageBox(owner, "device lost", "Error");
        tna::ShowMessageBox(gone, "nobody sees this", "Error");
    });
    EXPECT_TRUE(shown.empty()) << "the worker does not show the box itself";
    // The owner is destroyed after the worker queued its box but before the pump delivers it.
    doomed.Destroy();

    ui::PumpMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "device lost");
    EXPECT_EQ(shown[0].caption, "Error");
    EXPECT_EQ(shown[0].flags, ui::MB_OK);
    EXPECT_TRUE(shown[0].onUiThread);
}

// Removing the dispatcher makes posts fail. Removal clears only the core dispatcher itself, never
// one installed by somebody else.
TEST_F(CoreMessages, RemovingTheDispatcherStopsCorePosts)
{
    HWND core = window_.CoreHandle();
    ui::RemoveCoreDispatcher();
    EXPECT_EQ(tna::GetMessageDispatcher(), nullptr);
    EXPECT_FALSE(tna::PostMessage(core, WM_USER));

    // Removal leaves somebody else's dispatcher alone.
    tna::MessageQueue other;
    tna::SetMessageDispatcher(&other);
    ui::RemoveCoreDispatcher();
    EXPECT_EQ(tna::GetMessageDispatcher(), &other);

    ui::InstallCoreDispatcher();
    EXPECT_TRUE(tna::PostMessage(core, WM_USER));
    // Zero here shows that the post made after reinstalling went to the core queue and not to the
    // other one.
    EXPECT_EQ(other.Pump(), 0);
    ui::PumpMessages();
    EXPECT_EQ(window_.received.size(), 1u);
}

}  // namespace
