#pragma once

#include "speechengine.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractScrollArea;

// Word echo: once switched on, the voice says each word the pupil ends in the
// box (a space, a line end or a punctuation mark typed after it) and, after
// the last word, each sentence ended with . ! ? or …. A new word cuts off
// what is being said instead of waiting behind it. Off when the program
// starts; F11 in any box switches it on or off for every box until the
// program ends, and the voice tells which.
class WordEcho : public QObject
{
    Q_OBJECT
public:
    // The echo of box (a QTextEdit or QPlainTextEdit), owned by it.
    static WordEcho *attach(QAbstractScrollArea *box);

    static bool isOn();
    static void setOn(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit WordEcho(QAbstractScrollArea *box);

    void typed(int position);
    void say(const QString &text, const QString &then = QString());
    void sayNow(SpeechEngine &voice, const QString &text);
    void over(SpeechEngine &voice);

    QAbstractScrollArea *m_box;
    // The change to the text comes from a key the pupil typed.
    bool m_keyTyped = false;
    QPointer<SpeechEngine> m_voice;
    // Asked for while the voice was starting.
    QString m_waiting;
    // Said once the word being said is over.
    QString m_then;
    bool m_speaking = false;
};
