#include "detachedwork.h"

#include <list>
#include <system_error>
#include <thread>

namespace {

using Job = std::shared_ptr<const std::function<void()>>;

struct Running {
    std::mutex mutex;
    std::list<Job> jobs;
};

// Never freed: the program's end destroys nothing a detached thread uses.
Running &running()
{
    static auto *const registry = new Running;
    return *registry;
}

} // namespace

void startDetached(std::function<void()> work)
{
    auto job = std::make_shared<const std::function<void()>>(std::move(work));
    Running &registry = running();
    std::list<Job>::iterator entry;
    {
        const std::lock_guard lock(registry.mutex);
        entry = registry.jobs.insert(registry.jobs.end(), job);
    }
    try {
        std::thread([job, entry] {
            (*job)();
            const std::lock_guard lock(running().mutex);
            running().jobs.erase(entry);
        }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: the work is dropped, and whoever waits for it
        // gives up in time, as for work that never ends.
        const std::lock_guard lock(registry.mutex);
        registry.jobs.erase(entry);
    }
}
