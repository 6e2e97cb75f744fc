#pragma once

#include <QObject>

class QTextEdit;
class QWidget;

// The pupil's zoom of the text they read and write, as in word processors:
// Ctrl+plus (or Ctrl+=), Ctrl+minus, Ctrl+0 back to the usual size, on the
// main keyboard and the keypad. A view only: the boxes keep their place and
// size (their text scrolls or wraps) and the story file never holds it. One
// level for the whole program, so the story keeps its size from one window
// to the other.
class TextZoom : public QObject
{
    Q_OBJECT
public:
    static constexpr int minimum = 60;
    static constexpr int maximum = 300;

    // The program's level, owned by the application.
    static TextZoom &instance();

    int percent() const { return m_percent; }
    void zoomIn();
    void zoomOut();
    void reset();

    // The three keys, working anywhere in window.
    static void addKeys(QWidget *window);
    // A box whose own font is its text's (a label, a list, plain text).
    static void follow(QWidget *box);
    // Rich text whose characters carry their own sizes: its layout is drawn
    // bigger, its document unchanged.
    static void follow(QTextEdit *edit);

signals:
    void changed(int percent);

private:
    using QObject::QObject;
    void setPercent(int percent);
    int m_percent = 100;
};
