#include "sessionend.h"

#include <QObject>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int pipeEnds[2] = {-1, -1};
volatile std::sig_atomic_t received = 0;

// Only what a signal handler may do: note the signal, wake the event loop.
void onSignal(int signal)
{
    received = signal;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

void onSessionEnd(QObject *context, std::function<void()> save)
{
    if (pipeEnds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, pipeEnds) != 0)
        return;
    auto *notifier = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [save = std::move(save)] {
        save();
        // Ends as the signal asked, so that whoever sent it sees it did.
        const int signal = received;
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

#else

void onSessionEnd(QObject *, std::function<void()>) {}

#endif
