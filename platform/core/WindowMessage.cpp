/*
 * Keeps one process-wide registry of window handles, their message targets and the installed
 * dispatcher, all under one mutex, and routes posts, sends and message boxes through the
 * dispatcher to the window thread. Each queued task looks its target up again when it runs, so a
 * window unregistered in the meantime receives nothing, and a send to it answers 0. A cross-thread
 * SendMessage blocks on a future that the task fulfils, or that Answer's destructor fulfils if the
 * task is dropped. MessageQueue is a dispatcher that holds tasks until its owning thread pumps
 * them, and it records message boxes as strings.
 */
#include "WindowMessage.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace tna {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, MessageTarget*> windows;
    std::uintptr_t lastHandle = 0;
    MessageDispatcher* dispatcher = nullptr;
};

Registry& TheRegistry()
{
    // Built on first use; local static initialisation is thread-safe.
    static Registry registry;
    return registry;
}

MessageTarget* FindTarget(HWND window)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.windows.find(reinterpret_cast<std::uintptr_t>(window));
    return it == registry.windows.end() ? nullptr : it->second;
}

// Runs on the window thread: the window may have gone since the message was queued.
LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageTarget* target = FindTarget(window);
    return target ? target->HandleMessage(message, wParam, lParam) : 0;
}

// The window thread's answer to a message sent from another thread. A task the
// dispatcher drops without running it (its queue is shut down) still answers,
// with 0 as for a window that is gone, so the sender never waits for good or
// meets a broken promise.
struct Answer {
    std::promise<LRESULT> promise;
    bool given = false;

    void Give(LRESULT value)
    {
        given = true;
        promise.set_value(value);
    }
    ~Answer()
    {
        // Runs when the task holding the last reference is destroyed, whether it ran or not.
        if (!given)
            promise.set_value(0);
    }
};

}  // namespace

void SetMessageDispatcher(MessageDispatcher* dispatcher)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.dispatcher = dispatcher;
}

MessageDispatcher* GetMessageDispatcher()
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.dispatcher;
}

HWND RegisterWindow(MessageTarget* target)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // Pre-increment makes the first handle 1, so null is never handed out, and the counter only
    // grows.
    const std::uintptr_t handle = ++registry.lastHandle;
    registry.windows[handle] = target;
    return reinterpret_cast<HWND>(handle);
}

void UnregisterWindow(HWND window)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    registry.windows.erase(reinterpret_cast<std::uintptr_t>(window));
}

bool IsWindow(HWND window) { return window && FindTarget(window) != nullptr; }

bool PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageDispatcher* dispatcher = GetMessageDispatcher();
    // Checked now and again at delivery; a window removed in between just drops the message.
    if (!dispatcher || !IsWindow(window))
        return false;
    dispatcher->Queue([=] { Deliver(window, message, wParam, lParam); });
    return true;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageDispatcher* dispatcher = GetMessageDispatcher();
    // On the window thread, a queued task could run only after this call returns, so waiting on it
    // would deadlock; the message is delivered directly instead.
    if (!dispatcher || dispatcher->IsWindowThread())
        return Deliver(window, message, wParam, lParam);
    if (!IsWindow(window))
        return 0;
    auto answer = std::make_shared<Answer>();
    std::future<LRESULT> result = answer->promise.get_future();
    // The task holds the only reference, so dropping it answers at once.
    dispatcher->Queue([answer = std::move(answer), window, message, wParam, lParam] {
        answer->Give(Deliver(window, message, wParam, lParam));
    });
    // Blocks until the task runs or is destroyed.
    return result.get();
}

void ShowMessageBox(HWND owner, const std::string& text, const std::string& caption)
{
    if (!owner)
        return;
    MessageDispatcher* dispatcher = GetMessageDispatcher();
    if (!dispatcher) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
        return;
    }
    if (dispatcher->IsWindowThread()) {
        if (IsWindow(owner))
            dispatcher->ShowMessageBox(owner, text, caption);
        return;
    }
    dispatcher->Queue([=] {
        // Fetched again, because by the time the task runs the dispatcher may have been replaced
        // or removed.
        MessageDispatcher* current = GetMessageDispatcher();
        if (current && IsWindow(owner))
            current->ShowMessageBox(owner, text, caption);
    });
}

struct MessageQueue::State {
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<std::function<void()>> tasks;
    std::vector<std::string> boxes;
    // Captured at construction, so the constructing thread counts as the window thread.
    std::thread::id owner = std::this_thread::get_id();
};

MessageQueue::MessageQueue() : state_(std::make_unique<State>()) { }

MessageQueue::~MessageQueue() = default;

void MessageQueue::Queue(std::function<void()> task)
{
    {
        std::lock_guard lock(state_->mutex);
        state_->tasks.push_back(std::move(task));
    }
    state_->queued.notify_all();
}

bool MessageQueue::IsWindowThread() const { return std::this_thread::get_id() == state_->owner; }

void MessageQueue::ShowMessageBox(HWND, const std::string& text, const std::string& caption)
{
    std::lock_guard lock(state_->mutex);
    state_->boxes.push_back(caption + ": " + text);
}

int MessageQueue::Pump()
{
    int ran = 0;
    for (;;) {
        std::function<void()> task;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->tasks.empty())
                return ran;
            task = std::move(state_->tasks.front());
            state_->tasks.pop_front();
        }
        // Runs without the lock, so a task may queue more tasks; those run in this same call.
        task();
        ++ran;
    }
}

int MessageQueue::WaitAndPump(int timeoutMs)
{
    {
        std::unique_lock lock(state_->mutex);
        // The predicate copes with spurious wake-ups and with tasks already queued; after a
        // timeout, Pump returns 0.
        state_->queued.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !state_->tasks.empty(); });
    }
    return Pump();
}

std::vector<std::string> MessageQueue::TakeMessageBoxes()
{
    std::lock_guard lock(state_->mutex);
    return std::exchange(state_->boxes, {});
}

}  // namespace tna
