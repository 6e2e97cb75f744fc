#pragma once

#include <QObject>
#include <QString>

// What the windows need of a voice: say this sentence, tell me when it is
// said or when saying failed, stop; and whether a French voice is there.
// Windows reach it through speechEngine(); tests install a stand-in.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    enum class Status {
        NotStarted, // nothing asked yet: the voice is made on first use
        Starting,   // being made, off the user-interface thread
        Ready,      // a French voice answers
        Unavailable // no engine, no French voice, or no answer: see reason()
    };

    using QObject::QObject;

    virtual Status status() const = 0;
    // Why there is no voice, in French, to end a tooltip; empty otherwise.
    virtual QString reason() const = 0;
    // Starts making the voice; statusChanged() tells how it went. Returns at
    // once.
    virtual void start() = 0;
    // Says one sentence once Ready; said() or failed() answers. Returns at once.
    virtual void say(const QString &sentence) = 0;
    // Stops the sentence being said; neither said() nor failed() follows.
    virtual void stop() = 0;

signals:
    void statusChanged();
    void said();
    void failed();
};

// Installs the engine the windows use (not owned); nullptr goes back to the
// real one.
void setSpeechEngine(SpeechEngine *engine);
// The engine installed, or the real one, made (not started) on first call
// and owned by the application.
SpeechEngine &speechEngine();

// A little slower than the engine's own pace (-1 to 1, 0 is the default),
// for pupils who follow the words on the screen.
constexpr double debitLecture = -0.2;
