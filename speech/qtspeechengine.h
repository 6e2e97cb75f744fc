#pragma once

#include "speechengine.h"

#include <QTimer>

class QThread;

// The real voice, French, at debitLecture: speech-dispatcher on Linux, SAPI
// on Windows, Qt's text to speech (the system's voices) elsewhere. The voice lives in a
// thread of its own: opening it may start speech-dispatcher, and a call to a
// speech-dispatcher that hangs must not freeze the window. An answer that
// does not come in time counts as a failure.
class QtSpeechEngine final : public SpeechEngine
{
    Q_OBJECT
public:
    explicit QtSpeechEngine(QObject *parent = nullptr);
    ~QtSpeechEngine() override;
    QtSpeechEngine(const QtSpeechEngine &) = delete;
    QtSpeechEngine &operator=(const QtSpeechEngine &) = delete;

    Status status() const override { return m_status; }
    QString reason() const override { return m_reason; }
    void start() override;
    void say(const QString &sentence) override;
    void stop() override;

private:
    void opened(const QString &refus);
    void answered(bool ok);
    void unavailable(const QString &reason);

    Status m_status = Status::NotStarted;
    QString m_reason;
    QThread *m_thread = nullptr;
    QObject *m_voix = nullptr; // lives in m_thread
    // Counts the sentences asked, so that a late answer to a stopped one is
    // not taken for the answer to the next.
    int m_demande = 0;
    QTimer m_delai;
    // speech-dispatcher once left a call unanswered: the thread may be stuck.
    bool m_sansReponse = false;
};
