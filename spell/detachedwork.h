#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// Work that may run long inside a library (a dictionary's lookups) runs on a
// thread nobody joins: the program's end never waits for it. What the work
// uses must be kept alive by the work itself (shared ownership). Until it
// ends, the work stays reachable from a registry that is never freed, so
// that a leak checker run at the program's end does not count what it holds.
// Should no thread be had, the work is dropped.
void startDetached(std::function<void()> work);

// The result of work run on a detached thread, if it came within timeout;
// otherwise nothing, and the thread is abandoned to finish on its own.
template<typename T>
std::optional<T> runWithin(std::chrono::milliseconds timeout, std::function<T()> work)
{
    struct Outcome {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<T> result;
    };
    const auto outcome = std::make_shared<Outcome>();
    startDetached([outcome, work = std::move(work)] {
        T result = work();
        const std::lock_guard lock(outcome->mutex);
        outcome->result = std::move(result);
        outcome->done.notify_all();
    });
    std::unique_lock lock(outcome->mutex);
    if (!outcome->done.wait_for(lock, timeout, [&] { return outcome->result.has_value(); }))
        return std::nullopt;
    return std::move(outcome->result);
}
