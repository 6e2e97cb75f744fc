#pragma once

#include "speechengine.h"
#include "wordprediction.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <memory>

class QAbstractScrollArea;
class QTextCursor;
class QToolButton;

// The words offered while the pupil types, in a strip of up to 5 just above
// or below the caret's line, inside the text box (so it covers no other
// control and never the line typed); it takes no focus. A click or Alt+1…
// Alt+5 takes a word, F9 the one last heard (the first when none); a right
// click or F12 says a word (F12 goes through them one after the other). The
// word taken replaces the letters typed, followed by a space unless a space
// or , . ! ? : ; follows already; Ctrl+Z takes it back in one step. Its ×
// hides every list until the program ends.
class PredictionList : public QFrame
{
    Q_OBJECT
public:
    // The list of box (a QTextEdit or QPlainTextEdit), owned by it.
    static PredictionList *attach(QAbstractScrollArea *box);

    // The words shown, as they would be written.
    QStringList words() const { return m_words; }
    void take(int index);
    void hear(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PredictionList(QAbstractScrollArea *box);

    void refresh();
    void learnStory();
    void place();
    void showWords(const QStringList &words);
    QTextCursor cursor() const;
    int wordStart(int position) const;

    QAbstractScrollArea *m_box;
    // Made with the first word typed, not with the window.
    std::unique_ptr<WordPrediction> m_prediction;
    int m_templateRevision = -1;
    QStringList m_words;
    QList<QToolButton *> m_buttons;
    int m_heard = -1;
    QPointer<SpeechEngine> m_voice;
    QString m_waitingToSay;
    QTimer m_refresh;
    QTimer m_learn;
};
