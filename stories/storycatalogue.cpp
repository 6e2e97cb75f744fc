#include "storycatalogue.h"

#include "rtfreader.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

// A story is a few pages; a file far larger is listed by its name alone
// rather than read whole each time the list opens.
constexpr qint64 maxBytesRead = qint64(2) * 1024 * 1024;
constexpr int firstWordsCount = 12;

const QString authorLineStart = QStringLiteral("Texte réalisé par ");

QString firstWordsOf(const QString &text)
{
    static const QRegularExpression blancs(QStringLiteral("\\s+"));
    const QStringList mots = text.simplified().split(blancs, Qt::SkipEmptyParts);
    QString debut = mots.mid(0, firstWordsCount).join(u' ');
    if (mots.size() > firstWordsCount)
        debut += QChar(0x2026);
    return debut;
}

} // namespace

SavedStory readSavedStory(const QString &path)
{
    const QFileInfo info(path);
    SavedStory story{path, {}, {}, info.lastModified()};
    QFile fichier(path);
    // An ordinary file only: a pipe in a story's place is not waited on.
    if (!info.isFile() || info.size() > maxBytesRead || !fichier.open(QIODevice::ReadOnly))
        return story;

    QTextDocument document;
    readRtf(fichier.readAll(), document);
    QTextBlock ligneAuteur;
    for (QTextBlock bloc = document.lastBlock(); bloc.isValid() && !ligneAuteur.isValid(); bloc = bloc.previous()) {
        if (bloc.text().trimmed().startsWith(authorLineStart))
            ligneAuteur = bloc;
    }
    if (ligneAuteur.isValid())
        story.author = ligneAuteur.text().trimmed().mid(authorLineStart.size()).trimmed();
    // Only as much text as the first words need.
    QString texte;
    for (QTextBlock bloc = document.firstBlock(); bloc.isValid() && texte.size() < 400; bloc = bloc.next()) {
        if (bloc != ligneAuteur)
            texte += bloc.text() + u' ';
    }
    story.firstWords = firstWordsOf(texte);
    return story;
}

QList<SavedStory> listStories(const QString &folder)
{
    QList<SavedStory> stories;
    // Without QDir::Hidden and QDir::System: no hidden files, no broken
    // links, no pipes or sockets.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive) && entry.isFile())
            stories.append(readSavedStory(entry.filePath()));
    }
    std::sort(stories.begin(), stories.end(), [](const SavedStory &a, const SavedStory &b) {
        if (a.modified != b.modified)
            return a.modified > b.modified;
        return a.path < b.path;
    });
    return stories;
}
