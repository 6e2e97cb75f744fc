#pragma once

#include "speechengine.h"

#include <QStringList>

// Stands in for the voice while it lives: records the sentences it is asked
// to say and the stops; a test says when a sentence is over or fails. It
// starts as answer says, at once, unless startsAtOnce is false.
class FakeSpeech final : public SpeechEngine
{
public:
    FakeSpeech() { setSpeechEngine(this); }
    ~FakeSpeech() override { setSpeechEngine(nullptr); }
    FakeSpeech(const FakeSpeech &) = delete;
    FakeSpeech &operator=(const FakeSpeech &) = delete;

    Status status() const override { return m_status; }
    QString reason() const override { return m_reason; }
    void start() override
    {
        ++starts;
        setStatus(Status::Starting);
        if (startsAtOnce)
            setStatus(answer, answerReason);
    }
    void say(const QString &sentence) override
    {
        sentences.append(sentence);
        speaking = true;
    }
    void stop() override
    {
        ++stops;
        speaking = false;
    }

    // The sentence being said is over.
    void finishSentence()
    {
        speaking = false;
        emit said();
    }
    void failSentence()
    {
        speaking = false;
        emit failed();
    }
    void setStatus(Status status, const QString &reason = QString())
    {
        m_status = status;
        m_reason = reason;
        emit statusChanged();
    }

    Status answer = Status::Ready;
    QString answerReason;
    bool startsAtOnce = true;
    QStringList sentences;
    bool speaking = false;
    int starts = 0;
    int stops = 0;

private:
    Status m_status = Status::NotStarted;
    QString m_reason;
};
