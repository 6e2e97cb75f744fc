#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QWidget;

// File work that may take long on a slow school server, run on a thread of its
// own while the windows go on painting and their timers firing. Meanwhile the
// pupil's clicks and keys are dropped, so that no second action starts on top
// of this one; when the work outlasts a moment, a busy sign showing `progress`
// ("Enregistrement du récit…") appears over `window` (on the screen when the
// window is not shown yet). The work must touch no widget and show no
// message: it reads and writes files, the window acts on its outcome after.
// An exception thrown by the work is thrown again here.
void runFileWork(QWidget *window, const QString &progress, const std::function<void()> &work);

// The same for work that gives a value back.
template <typename Work>
    requires(!std::is_void_v<std::invoke_result_t<Work &>>)
std::invoke_result_t<Work &> runFileWork(QWidget *window, const QString &progress, Work work)
{
    std::optional<std::invoke_result_t<Work &>> result;
    runFileWork(window, progress, std::function<void()>([&result, &work] { result.emplace(work()); }));
    return std::move(*result);
}

// How long work runs before its busy sign shows: quick work never flashes one.
inline constexpr int fileWorkSignDelayMs = 400;
