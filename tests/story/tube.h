#pragma once

// A named pipe put where a template was, and a guard that keeps a test on it
// from hanging should the program wait on the pipe.

#include <QFile>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

inline bool creeTube(const QString &chemin)
{
    return ::mkfifo(QFile::encodeName(chemin).constData(), 0600) == 0;
}

// If the test is still running after a long wait, a writer opens the pipe and
// closes it again: a reader blocked on it then meets the end of the file, and
// the test fails on what it read instead of hanging until CTest kills it.
class GardeTube
{
public:
    explicit GardeTube(const QString &tube)
        : chemin(QFile::encodeName(tube))
        , fil([this] { surveille(); })
    {
    }
    ~GardeTube()
    {
        {
            const std::lock_guard verrou(mutex);
            fini = true;
        }
        reveil.notify_all();
        fil.join();
    }
    GardeTube(const GardeTube &) = delete;
    GardeTube &operator=(const GardeTube &) = delete;

private:
    void surveille()
    {
        using namespace std::chrono_literals;
        std::unique_lock verrou(mutex);
        if (reveil.wait_for(verrou, 20s, [this] { return fini; }))
            return;
        // Opening for writing without blocking succeeds once a reader waits.
        while (!reveil.wait_for(verrou, 10ms, [this] { return fini; })) {
            const int fd = ::open(chemin.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                return;
            }
        }
    }

    const QByteArray chemin;
    std::mutex mutex;
    std::condition_variable reveil;
    bool fini = false;
    std::thread fil;
};
