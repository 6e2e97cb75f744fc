#pragma once

#include <QObject>
#include <QTextLayout>

class QAction;
class QPainter;
class QToolButton;
class QWidget;

// "Syllabes en couleur": the words the pupil reads, cut into written
// syllables in two alternating colours, the silent letters grey. A view
// only, like the waves: formats of the layout, never of the document, so
// the story file never holds them. One switch for the whole program: both
// windows show it, and F7 turns it on and off in either.
class SyllableColours : public QObject
{
    Q_OBJECT
public:
    // The program's switch, owned by the application.
    static SyllableColours &instance();

    bool shown() const { return m_shown; }
    void setShown(bool shown);

    // The toggle for a window: checkable, F7, its tooltip giving the key.
    static QAction *newAction(QWidget *window);
    // A small button at place for it, taking no focus (F7 works from anywhere).
    static QToolButton *newButton(QWidget *window, const QRect &place);

    // The formats over text when shown (none otherwise), merged with those
    // already there (the waves): each character keeps its wave and gets its
    // syllable's colour.
    QList<QTextLayout::FormatRange> over(const QString &text, const QList<QTextLayout::FormatRange> &formats) const;

    // One line of a label or a list's row in syllables, in area.
    void drawLine(QPainter *painter, const QRect &area, Qt::Alignment alignment, const QString &text,
                  const QFont &font) const;

signals:
    void shownChanged(bool shown);

private:
    using QObject::QObject;
    bool m_shown = false;
};
