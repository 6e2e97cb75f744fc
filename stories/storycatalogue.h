#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The stories saved in a folder, as a pupil or a teacher looks for them: who
// wrote each, how it begins, when it was last saved. Knows no window.

struct SavedStory {
    QString path;       // the file, folder included
    QString author;     // from its last "Texte réalisé par …" line; empty when none
    QString firstWords; // the start of its text, a dozen words at most, "…" when cut
    QDateTime modified; // last saved
};

// The "*.rtf" stories of folder (ordinary visible files, letter case not
// counting), newest first; at the same time, by name. A file that cannot be
// read is still listed, with no author and no words.
QList<SavedStory> listStories(const QString &folder);

// One story, as listStories gives it. Of a long file only the start and the
// end are read, a few tens of kilobytes whatever its size, the start further
// while it holds no words yet (a long heading, a picture before the text).
SavedStory readSavedStory(const QString &path);
