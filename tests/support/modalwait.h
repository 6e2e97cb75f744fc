#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs act once a modal window shows over the others, as a pupil acts on it.
// A zero timer is not enough: the file work before it (an export writing its
// story) lets the windows' events run, and the timer would fire too early.
inline void onceModalShows(const std::function<void(QWidget &)> &act)
{
    auto *guet = new QTimer(QCoreApplication::instance());
    QObject::connect(guet, &QTimer::timeout, guet, [guet, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        guet->stop();
        guet->deleteLater();
        act(*modal);
    });
    guet->start(5);
}
