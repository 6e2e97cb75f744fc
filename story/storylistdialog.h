#pragma once

#include "storycatalogue.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;

// "12 décembre 2026, 14 h 05", "1er mai 2027, 9 h 00": a moment as a pupil
// reads it, in French whatever the system's language.
QString frenchDateTime(const QDateTime &moment);

// The stories already saved, as the pupil picks one to open again: one row
// each, who wrote it (the file's name when nobody signed), how it begins and
// when it was saved, in the order given. Arrows choose, Enter or a double
// click opens, Escape gives up.
class StoryListDialog : public QDialog
{
    Q_OBJECT
public:
    StoryListDialog(const QList<SavedStory> &stories, QWidget *owner);

    // The file of the story chosen; empty when none.
    QString chosenPath() const;

private:
    QListWidget *Liste_Recits = nullptr;
};
