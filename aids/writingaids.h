#pragma once

#include "sentences.h"

#include <QObject>
#include <QTextCursor>

class AidsHighlighter;
class QAction;
class QPlainTextEdit;
class QTextEdit;
class ReadAloud;

// The writing aids of one text box, attached once: the marks of every aid
// (markProviders()) in the one highlighter, the one menu of corrections
// above the usual edit actions (right click, Menu key, Shift+F10; the
// keyboard opens it at the caret), and reading the box aloud. Each aid starts
// with the first words it is asked about. The box owns them. Attach them before the box
// gets its text: a long text is then marked in the background.
class WritingAids : public QObject
{
    Q_OBJECT
public:
    static WritingAids *attach(QTextEdit *box);
    static WritingAids *attach(QPlainTextEdit *box);

    AidsHighlighter &highlighter() { return *m_highlighter; }

    // The box is read through reading with button: the selection, or from
    // the caret to the end (the whole text with the caret at its end), each
    // sentence selected as it is said.
    void readWith(ReadAloud *reading, QAction *button);
    // Reads the box, or stops the reading under way.
    void readAloud();

    class Box;

private:
    explicit WritingAids(Box *box);
    ~WritingAids() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    void openMenu(const QPoint &position, bool fromKeyboard);
    void showSentence(Sentence sentence);
    void readingOver(bool stopped);

    Box *m_box;
    const QObject *m_widget;
    const QObject *m_viewport;
    AidsHighlighter *m_highlighter;
    ReadAloud *m_reading = nullptr;
    QAction *m_readButton = nullptr;
    QTextCursor m_beforeReading;
    int m_readingStart = 0;
    bool m_readingHere = false;
};
