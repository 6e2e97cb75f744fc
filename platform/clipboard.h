#pragma once

#include <QClipboard>
#include <QMimeData>

#include <memory>

class QPlainTextEdit;
class QTextEdit;

// What the clipboard (or, on X11, the mouse selection) holds, copied whole
// into data of our own before anything is inserted. The data Qt hands out are
// read from their owner, often another program, as the paste goes: once that
// owner has gone they offer no format at all, on which Qt 6.4's text boxes
// crash, and Qt may delete them whenever the clipboard changes, even in the
// middle of a paste that still reads them. Each read is checked: the snapshot
// holds every format a text box reads (Markdown when offered first, Qt's rich
// text, HTML, plain text), or nothing at all.
std::unique_ptr<QMimeData> clipboardSnapshot(QClipboard::Mode mode = QClipboard::Clipboard);

// The same, of any data that may be dropped while they are read.
std::unique_ptr<QMimeData> snapshotOf(const QMimeData *source);

// Makes every paste into the box go through a snapshot: the paste keys
// (Ctrl+V, Maj+Inser, and Ctrl+Maj+Inser for the selection on X11), the
// "Coller" item of its right-click menu and the middle click on X11. The box
// inserts the snapshot by its own rules, as it would the clipboard's data.
// The box owns what this adds.
void attachWholePaste(QTextEdit *box);
void attachWholePaste(QPlainTextEdit *box);
