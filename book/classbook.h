#pragma once

#include "fic_gestionfichiers.h"
#include "storycatalogue.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The class book: chosen stories gathered in one PDF, behind a cover and a
// table of contents, each story on pages of its own as its pupil formatted
// it, painted as the editor prints it. Knows no window.

struct ClassBook {
    QString title;
    QString className; // left off the cover when empty
    QDate date;
    QList<SavedStory> stories; // in the book's order
};

struct ClassBookPdf {
    QByteArray pdf;    // empty when no story could be read
    int stories = 0;   // how many are in it
    int pages = 0;     // cover and contents included
    QStringList notes; // a French sentence for each story left out or damaged
    QStringList notedStories; // the file each note is about, in the same order
};

// What the cover and the contents call a story: its author, else its file
// name without ".rtf".
QString storyTitle(const SavedStory &story);

// "13 décembre 2026", "1er mai 2027".
QString frenchDate(const QDate &date);

// The book's PDF: the cover (title, class, date), the contents (each story's
// title and the page it starts on), then each story from a new page under its
// title as a heading. Pages are numbered "n/N" across the book, the cover
// counting as page 1 without showing it. A story that cannot be read is left
// out and noted; a damaged one keeps the text found and is noted too.
ClassBookPdf classBookPdf(const ClassBook &book);

struct ClassBookWrite {
    ClassBookPdf book;
    Fic_GestionFichiers::WriteResult write; // not ok and no reason: no story could be read
};

// Makes the book and writes it to path through the checked write, unless no
// story could be read.
ClassBookWrite writeClassBook(const QString &path, const ClassBook &book);
