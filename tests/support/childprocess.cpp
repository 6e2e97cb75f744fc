/*
 * Forks the test into a child that applies the limits, runs the action and writes its bytes into a
 * pipe; the parent reads the pipe to its end, waits for the child and returns the bytes only when
 * the child exits with status 0. environmentWithFsShim builds the environment for a program
 * started with the shim preloaded.
 */
#include "childprocess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;

bool applyLimits(const ChildLimits &limits)
{
    if (limits.fileSize >= 0) {
        // Ignoring SIGXFSZ makes a write past the limit fail with EFBIG instead of killing the
        // child.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
        // Only the soft limit changes; the hard limit stays as read.
        limit.rlim_cur = rlim_t(limits.fileSize);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return false;
    }
    // Groups and gid go before uid: once setuid leaves root, the gid could no longer be changed.
    if (limits.ordinaryUser && ::geteuid() == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            return false;
    }
    return true;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A short write resumes at done; zero or an error, EINTR included, fails the whole write.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

std::optional<QByteArray> runInChild(const ChildLimits &limits, const std::function<QByteArray()> &action)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    // Output still buffered would otherwise be written twice.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(pipeEnds[0]);
        // _exit: the child must not run the test program's own ending.
        if (!applyLimits(limits))
            ::_exit(2);
        ::_exit(writeAll(pipeEnds[1], action()) ? 0 : 3);
    }

    ::close(pipeEnds[1]);
    QByteArray report;
    char buffer[4096];
    // End of file comes once the child exits and its write end closes; EINTR retries the read.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            report.append(buffer, n);
        else if (errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit 2 (limits not applied), 3 (write failed) or a signal give nullopt even when bytes
    // arrived.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return report;
}

QProcessEnvironment environmentWithFsShim(const QString &shimPath)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), shimPath);
    // In the sanitizer build the shim comes before the sanitizers' runtime,
    // which they would otherwise refuse.
    const QString options = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), options + (options.isEmpty() ? QString() : QStringLiteral(":"))
                                                   + QStringLiteral("verify_asan_link_order=0"));
    return env;
}
