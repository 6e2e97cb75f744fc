#include "storycatalogue.h"

#include "rtfreader.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cctype>

namespace {

// The list shows who wrote a story and how it begins: the start of the file
// and its end are enough, whatever its size. A story of these two together
// at most is read whole. The start is read further, a piece as long again
// each time, while it holds no words yet: a file's heading, or a picture
// before the text (LibreOffice, AbiWord), may be far longer than headBytes.
constexpr qint64 headBytes = qint64(64) * 1024;
constexpr qint64 tailBytes = qint64(16) * 1024;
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

// Where the control word word (\\par, \\pard) first stands in rtf, from from;
// -1 when nowhere. A longer word that starts the same does not count.
qsizetype controlWord(QByteArrayView rtf, QByteArrayView word, qsizetype from = 0)
{
    for (qsizetype at = rtf.indexOf(word, from); at >= 0; at = rtf.indexOf(word, at + 1)) {
        const qsizetype apres = at + word.size();
        if ((at == 0 || rtf[at - 1] != '\\') && (apres == rtf.size() || !std::isalpha(static_cast<unsigned char>(rtf[apres]))))
            return at;
    }
    return -1;
}

// The last paragraphs of a long story, from the end of its file: the file's
// own heading (fonts, code page) followed by what comes after the first
// paragraph mark of the end, with as many braces opened as it closes, so that
// none ends the text early.
QByteArray lastParagraphs(const QByteArray &head, const QByteArray &tail)
{
    const qsizetype debutTexte = controlWord(head, "\\pard");
    const qsizetype marque = controlWord(tail, "\\par");
    if (debutTexte < 0 || marque < 0)
        return {};
    const QByteArrayView fin = QByteArrayView(tail).sliced(marque);
    int profondeur = 0;
    int manque = 0;
    for (qsizetype i = 0; i < fin.size(); ++i) {
        if (fin[i] == '\\')
            ++i;
        else if (fin[i] == '{')
            ++profondeur;
        else if (fin[i] == '}' && --profondeur < -manque)
            manque = -profondeur;
    }
    return head.left(debutTexte) + QByteArray(manque, '{') + fin.toByteArray();
}

// As much text of document as the first words need, without the author's
// line.
QString startOf(const QTextDocument &document, const QTextBlock &authorLine = {})
{
    QString texte;
    for (QTextBlock bloc = document.firstBlock(); bloc.isValid() && texte.size() < 400; bloc = bloc.next()) {
        if (bloc != authorLine)
            texte += bloc.text() + u' ';
    }
    return texte;
}

bool holdsFirstWords(const QTextDocument &document)
{
    return firstWordsOf(startOf(document)).endsWith(QChar(0x2026));
}

QString authorIn(const QTextDocument &document, QTextBlock *line = nullptr)
{
    for (QTextBlock bloc = document.lastBlock(); bloc.isValid(); bloc = bloc.previous()) {
        if (bloc.text().trimmed().startsWith(authorLineStart)) {
            if (line)
                *line = bloc;
            return bloc.text().trimmed().mid(authorLineStart.size()).trimmed();
        }
    }
    return {};
}

} // namespace

SavedStory readSavedStory(const QString &path)
{
    const QFileInfo info(path);
    SavedStory story{path, {}, {}, info.lastModified()};
    QFile fichier(path);
    // An ordinary file only: a pipe in a story's place is not waited on.
    if (!info.isFile() || !fichier.open(QIODevice::ReadOnly))
        return story;

    QTextDocument document;
    QTextBlock ligneAuteur;
    if (info.size() <= headBytes + tailBytes) {
        readRtf(fichier.readAll(), document);
        story.author = authorIn(document, &ligneAuteur);
    } else {
        QByteArray debut = fichier.read(headBytes);
        readRtf(debut, document);
        while (!holdsFirstWords(document) && !fichier.atEnd() && debut.size() < maxStoryFileBytes) {
            debut += fichier.read(debut.size());
            readRtf(debut, document);
        }
        QByteArray fin;
        if (fichier.seek(info.size() - tailBytes))
            fin = fichier.read(tailBytes);
        QTextDocument finDuRecit;
        readRtf(lastParagraphs(debut, fin), finDuRecit);
        story.author = authorIn(finDuRecit);
    }
    story.firstWords = firstWordsOf(startOf(document, ligneAuteur));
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
