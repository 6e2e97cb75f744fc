#pragma once

#include "grammarprovider.h"

#include <QHash>
#include <QList>
#include <QTimer>

#include <chrono>

class QProcess;

// The real grammar checker: Grammalecte, in a python3 child process that
// runs fablotin_grammaire.py (beside the program) and answers one paragraph
// at a time over its standard input and output (the protocol is written at
// the top of that script). Nothing here waits for the child: its answers
// come through the event loop.
//
// A paragraph not answered in time is skipped (answered with no mistake)
// and the child, busy with it, replaced, unnoticed: a slow paragraph is no
// reason to lose grammar. A child with nothing to do for idleStop ends, and
// another is started with the next check, unnoticed too. The child is
// started again once in the program's life when it dies, or when two in a
// row answer nothing in time; after that the checker stays Unavailable.
// Destroying the checker kills the child and waits for nothing.
class GrammarChecker final : public GrammarProvider
{
    Q_OBJECT
public:
    struct Setup {
        // The script the child runs.
        QString script = defaultScript();
        // Grammalecte loads in about 0.3 s; a school computer with a cold
        // disk may take far longer the first time.
        std::chrono::milliseconds startTimeout{15000};
        // A paragraph of 50 words takes a few milliseconds.
        std::chrono::milliseconds checkTimeout{3000};
        // Grammalecte holds about 70 MB: given back when the pupil stops
        // writing for a while.
        std::chrono::milliseconds idleStop{std::chrono::minutes(5)};
    };

    explicit GrammarChecker(QObject *parent = nullptr);
    explicit GrammarChecker(Setup setup, QObject *parent = nullptr);
    ~GrammarChecker() override;
    GrammarChecker(const GrammarChecker &) = delete;
    GrammarChecker &operator=(const GrammarChecker &) = delete;

    // fablotin_grammaire.py beside the program.
    static QString defaultScript();
    // Grammalecte's time grows with a paragraph's length (about 30 ms for
    // 1,000 characters of a story, and faster than the length for some runs
    // of punctuation: 1 s for 10,000 characters of "! "): a longer one is
    // answered at once, with no mistake.
    static constexpr qsizetype maxParagraphLength = 10'000;

    State state() const override { return m_state; }
    QString reason() const override;
    void start() override;
    void check(quint64 id, const QString &text) override;

    // The child's process id while there is one, else 0.
    qint64 processId() const;

private:
    struct Request {
        quint64 number = 0; // the protocol's id: counts every request
        quint64 id = 0;     // the caller's
        QString text;
    };

    void launch(bool quietly = false);
    void overtime();
    void idle();
    void readAnswers();
    void answer(const QByteArray &line);
    void sendNext();
    void fail(const char *why);
    void endChild();
    void setState(State state);

    Setup m_setup;
    State m_state = State::NotStarted;
    QProcess *m_child = nullptr;
    bool m_restarted = false;
    bool m_childReady = false;     // the child said it is ready
    bool m_childAnswered = false;  // and answered at least one paragraph
    int m_silentChildren = 0;      // children in a row that answered nothing in time
    quint64 m_count = 0;
    // The latest request number of each id asked and not yet answered; an
    // answer to any other is stale.
    QHash<quint64, quint64> m_latest;
    QList<Request> m_waiting;
    // The one request the child is working on (number 0: none).
    Request m_sent;
    QTimer m_deadline;
    QTimer m_idle;
};
