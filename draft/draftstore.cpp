#include "draftstore.h"

#include "draftformat.h"
#include "fic_gestionfichiers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace Drafts {

namespace {

std::optional<QByteArray> contents(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(folder());
    return Fic_GestionFichiers::Fn_EcritFichier(path, bytes).ok;
}

} // namespace

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/brouillons/");
}

QString storyPath()
{
    return folder() + QStringLiteral("recit.brouillon");
}

QString editorPath()
{
    return folder() + QStringLiteral("editeur.brouillon");
}

QString asideFolder()
{
    return folder() + QStringLiteral("de_cote/");
}

Found<StoryDraft> readStory()
{
    const auto bytes = contents(storyPath());
    return {bytes.has_value(), bytes ? readStoryDraft(*bytes) : std::nullopt};
}

Found<EditorDraft> readEditor()
{
    const auto bytes = contents(editorPath());
    return {bytes.has_value(), bytes ? readEditorDraft(*bytes) : std::nullopt};
}

bool writeStory(const StoryDraft &draft)
{
    return write(storyPath(), writeStoryDraft(draft));
}

bool writeEditor(const EditorDraft &draft)
{
    return write(editorPath(), writeEditorDraft(draft));
}

void removeStory()
{
    QFile::remove(storyPath());
}

void removeEditor()
{
    QFile::remove(editorPath());
}

void removeLeftovers()
{
    const QDir dossier(folder());
    const QStringList restes = dossier.entryList({QStringLiteral("recit.brouillon.*"),
                                                  QStringLiteral("editeur.brouillon.*")},
                                                 QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &reste : restes)
        QFile::remove(dossier.filePath(reste));
}

void keepAside(bool story, bool editor)
{
    QStringList drafts;
    if (story)
        drafts.append(storyPath());
    if (editor)
        drafts.append(editorPath());
    if (std::none_of(drafts.cbegin(), drafts.cend(), [](const QString &path) { return QFile::exists(path); }))
        return;

    // Named by the moment, so that names sort from oldest to newest.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString name = stamp;
    for (int n = 2; QFileInfo::exists(asideFolder() + name); ++n)
        name = stamp + QStringLiteral("-%1").arg(n);
    QDir aside(asideFolder() + name);
    if (!aside.mkpath(QStringLiteral(".")))
        return;
    for (const QString &path : drafts) {
        if (QFile::exists(path))
            QFile::rename(path, aside.filePath(QFileInfo(path).fileName()));
    }

    QStringList kept = QDir(asideFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    while (kept.size() > KeptAside)
        QDir(asideFolder() + kept.takeFirst()).removeRecursively();
}

} // namespace Drafts
