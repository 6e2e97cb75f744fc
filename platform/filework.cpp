#include "filework.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <thread>

namespace {

// Drops the pupil's input to every window while it is installed. A close
// asked by the window system waits too: the window's work is not done.
class InputBlocker : public QObject
{
public:
    InputBlocker() { qApp->installEventFilter(this); }
    InputBlocker(const InputBlocker &) = delete;
    InputBlocker &operator=(const InputBlocker &) = delete;
    ~InputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            return true;
        case QEvent::Close:
            return event->spontaneous();
        default:
            return false;
        }
    }
};

// The busy sign: the text and a bar that moves, in a frame over the middle of
// the window, or alone on the screen.
QWidget *showSign(QWidget *window, const QString &progress)
{
    QWidget *host = window && window->isVisible() ? window->window() : nullptr;
    auto *sign = new QFrame(host, host ? Qt::WindowFlags() : Qt::Tool | Qt::FramelessWindowHint);
    sign->setObjectName(QStringLiteral("fileWorkSign"));
    sign->setFrameShape(QFrame::Box);
    sign->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(sign);
    auto *label = new QLabel(progress, sign);
    label->setObjectName(QStringLiteral("fileWorkProgress"));
    label->setAlignment(Qt::AlignCenter);
    auto *bar = new QProgressBar(sign);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setAccessibleName(progress);
    layout->addWidget(label);
    layout->addWidget(bar);
    sign->adjustSize();
    sign->resize(std::max(sign->width(), 260), sign->height());
    if (host) {
        sign->move(host->rect().center() - sign->rect().center());
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        sign->move(screen->availableGeometry().center() - sign->rect().center());
    }
    sign->show();
    sign->raise();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    return sign;
}

} // namespace

void runFileWork(QWidget *window, const QString &progress, const std::function<void()> &work)
{
    const InputBlocker blocker;
    QEventLoop loop;
    // Joined, not only waited for: once it returns the thread is gone from
    // the system, and a test may fork with no thread holding a lock.
    std::exception_ptr failure;
    std::thread worker([&work, &failure, &loop] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    // Over a window that a timer closes meanwhile (the splash), the sign goes with it.
    QPointer<QWidget> sign;
    bool signShown = false;
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, [&] {
        sign = showSign(window, progress);
        signShown = true;
    });
    delay.start(fileWorkSignDelayMs);

    loop.exec();
    worker.join();

    if (signShown)
        QApplication::restoreOverrideCursor();
    delete sign;
    if (failure)
        std::rethrow_exception(failure);
}
