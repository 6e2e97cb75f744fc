#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

#include <functional>
#include <optional>

// Runs a piece of a test in a child process that the system treats as a
// school network would: writes that fail midway, or a pupil's account that
// cannot write where the teacher did not allow it. Works the same as root (CI)
// and as an ordinary user, with no special rights. The child starts from a
// copy of the test's state (windows included) and ends when action returns;
// files it wrote stay for the test to read.
struct ChildLimits {
    // Any write that would make a file longer than this fails with EFBIG
    // (RLIMIT_FSIZE, SIGXFSZ ignored); below 0, no limit.
    qint64 fileSize = -1;
    // Run as the unprivileged user "nobody" when the test runs as root, so
    // that file permissions apply.
    bool ordinaryUser = false;
};

// What action returned, or nothing when the child did not end normally.
std::optional<QByteArray> runInChild(const ChildLimits &limits, const std::function<QByteArray()> &action);

// This program's environment with the test file-system shim (fsshim.cpp, the
// library at shimPath) preloaded, for a child program started from it.
QProcessEnvironment environmentWithFsShim(const QString &shimPath);
