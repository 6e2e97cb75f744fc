#include "draftstore.h"

#include "draftformat.h"
#include "fic_gestionfichiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace Drafts {

namespace {

const QString storyStem = QStringLiteral("recit");
const QString editorStem = QStringLiteral("editeur");
const QString draftEnd = QStringLiteral(".brouillon");
const QString lockStem = QStringLiteral("copie");
const QString lockEnd = QStringLiteral(".verrou");

Copy *s_current = nullptr;
bool s_failureTold = false;

// "recit-<copy>.brouillon"; a copy without a name is the single draft of
// earlier versions, "recit.brouillon", offered like a dead copy's.
QString fileName(const QString &stem, const QString &copy, const QString &end)
{
    return copy.isEmpty() ? stem + end : stem + u'-' + copy + end;
}

QString storyPathOf(const QString &copy)
{
    return folder() + fileName(storyStem, copy, draftEnd);
}

QString editorPathOf(const QString &copy)
{
    return folder() + fileName(editorStem, copy, draftEnd);
}

QString lockPathOf(const QString &copy)
{
    return folder() + fileName(lockStem, copy, lockEnd);
}

// The copy a draft, or lock, file name belongs to; nullopt for another name.
std::optional<QString> copyOf(const QString &name, const QString &stem, const QString &end)
{
    if (!name.startsWith(stem) || !name.endsWith(end) || name.size() < stem.size() + end.size())
        return std::nullopt;
    const QString middle = name.mid(stem.size(), name.size() - stem.size() - end.size());
    if (middle.isEmpty())
        return QString();
    if (middle.size() < 2 || middle.front() != u'-' || middle.contains(u'.'))
        return std::nullopt;
    return middle.mid(1);
}

// The lock of another copy, taken when that copy no longer runs. Only a
// dead process's lock is taken over: never by its age, since a pupil may
// keep the program open all day.
std::unique_ptr<QLockFile> takeLockOf(const QString &copy)
{
    auto lock = std::make_unique<QLockFile>(lockPathOf(copy));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

// Whether a file at path may be read as a draft: an ordinary file (no link,
// no pipe, no device) no larger than any draft. Told apart from its name
// only, without opening it: opening a pipe would wait for a writer.
bool readable(const QFileInfo &info)
{
    return info.isFile() && !info.isSymLink() && info.size() <= maxDraftBytes;
}

// The bytes of a draft file; nullopt when it is refused or cannot be read.
std::optional<QByteArray> contents(const QString &path)
{
    const QFileInfo info(path);
    if (!readable(info))
        return std::nullopt;
#ifdef Q_OS_UNIX
    // Checked again on the file opened: it may have been replaced meanwhile,
    // and a pipe opened this way does not wait.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat etat {};
    if (::fstat(fd, &etat) != 0 || !S_ISREG(etat.st_mode) || etat.st_size > maxDraftBytes) {
        ::close(fd);
        return std::nullopt;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
#endif
    QByteArray bytes = file.read(maxDraftBytes + 1);
    if (bytes.size() > maxDraftBytes)
        return std::nullopt;
    return bytes;
}

template<class Draft>
Found<Draft> read(const QString &path, std::optional<Draft> (*parse)(const QByteArray &))
{
    Found<Draft> found;
    // A link, even a broken one, is there.
    const QFileInfo info(path);
    found.there = info.exists() || info.isSymLink();
    if (!found.there)
        return found;
    if (const auto bytes = contents(path))
        found.draft = parse(*bytes);
    return found;
}

bool write(const QString &path, const QByteArray &bytes)
{
    if (bytes.size() > maxDraftBytes)
        return false;
    QDir().mkpath(folder());
    // A folder that could not be made at start may have come since.
    Copy::current().lock();
    return Fic_GestionFichiers::Fn_EcritFichier(path, bytes).ok;
}

// Moves the entry itself, a link or a pipe as it is: never by copying it,
// which QFile::rename falls back to.
bool moveEntry(const QString &from, const QString &to)
{
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            error);
    return !error;
}

// A file larger than any draft has no place among the drafts kept aside.
void dropOversized(const QString &folderPath)
{
    const QFileInfoList files = QDir(folderPath).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &file : files) {
        if (file.isFile() && !file.isSymLink() && file.size() > maxDraftBytes)
            QFile::remove(file.filePath());
    }
}

} // namespace

Copy::Copy()
    : m_id(QStringLiteral("%1-%2")
                   .arg(QCoreApplication::applicationPid())
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QChar(u'0')))
    , m_previous(s_current)
{
    s_current = this;
    lock();
}

Copy::~Copy()
{
    // Unlocked, the drafts are free for the next start to offer.
    m_claims.clear();
    m_lock.reset();
    s_current = m_previous;
}

Copy &Copy::current()
{
    if (!s_current) {
        // The process's own copy, for as long as it runs: its lock file stays
        // at the end, and tells a dead process from then on.
        static Copy *const processCopy = new Copy;
        s_current = processCopy;
    }
    return *s_current;
}

bool Copy::lock()
{
    // Held, and still there: the drafts folder may have been emptied by hand.
    if (m_lock && m_lock->isLocked() && QFileInfo::exists(lockPathOf(m_id)))
        return true;
    QDir().mkpath(folder());
    if (m_lock && m_lock->isLocked()) {
        // Its file went: the lock is let go (which removes that file) and
        // taken anew.
        QFile gone(lockPathOf(m_id));
        gone.open(QIODevice::WriteOnly);
    }
    m_lock.reset();
    m_lock = std::make_unique<QLockFile>(lockPathOf(m_id));
    m_lock->setStaleLockTime(0);
    return m_lock->tryLock(0);
}

void Copy::claim(const QString &copy, std::unique_ptr<QLockFile> lock)
{
    m_claims[copy] = std::move(lock);
}

void Copy::release(const QString &copy)
{
    m_claims.erase(copy);
}

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/brouillons/");
}

QString storyPath()
{
    return storyPathOf(Copy::current().id());
}

QString editorPath()
{
    return editorPathOf(Copy::current().id());
}

QString asideFolder()
{
    return folder() + QStringLiteral("de_cote/");
}

QList<Left> leftBehind()
{
    Copy &self = Copy::current();
    const QDir dossier(folder());
    const QFileInfoList entries =
            dossier.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList copies;
    QStringList locksAlone;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (const auto copy = copyOf(name, lockStem, lockEnd)) {
            locksAlone.append(*copy);
            continue;
        }
        if (entry.isDir() && !entry.isSymLink())
            continue;
        auto copy = copyOf(name, storyStem, draftEnd);
        if (!copy)
            copy = copyOf(name, editorStem, draftEnd);
        if (copy && *copy != self.id() && !copies.contains(*copy))
            copies.append(*copy);
    }

    QList<Left> left;
    for (const QString &copy : std::as_const(copies)) {
        locksAlone.removeAll(copy);
        auto lock = takeLockOf(copy);
        if (!lock)
            continue; // that copy runs: its drafts are its own
        Left found{copy, read(storyPathOf(copy), &readStoryDraft), read(editorPathOf(copy), &readEditorDraft), {}};
        for (const QString &path : {storyPathOf(copy), editorPathOf(copy)}) {
            const QFileInfo info(path);
            if (info.exists() || info.isSymLink())
                found.lastWritten = std::max(found.lastWritten, info.lastModified());
        }
        self.claim(copy, std::move(lock));
        left.append(found);
    }
    std::stable_sort(left.begin(), left.end(),
                     [](const Left &a, const Left &b) { return a.lastWritten > b.lastWritten; });

    // The locks of copies that ended with no draft to leave.
    for (const QString &copy : std::as_const(locksAlone)) {
        if (copy != self.id()) {
            if (auto lock = takeLockOf(copy))
                lock->unlock();
        }
    }
    return left;
}

void adopt(const QString &copy)
{
    Copy &self = Copy::current();
    if (copy == self.id())
        return;
    for (const auto &[from, to] : {std::pair{storyPathOf(copy), storyPath()}, std::pair{editorPathOf(copy), editorPath()}}) {
        if (QFileInfo::exists(from)) {
            moveEntry(from, to);
        }
    }
    self.release(copy);
}

bool writeStory(const StoryDraft &draft)
{
    return write(storyPath(), writeStoryDraft(draft));
}

bool writeEditor(const EditorDraft &draft)
{
    return write(editorPath(), writeEditorDraft(draft));
}

bool failureToTell(bool written)
{
    if (written) {
        s_failureTold = false;
        return false;
    }
    const bool tell = !s_failureTold;
    s_failureTold = true;
    return tell;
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
    Fic_GestionFichiers::Fn_NettoieTemporaires(folder());
}

void keepAside(const QString &copy, bool story, bool editor)
{
    QStringList drafts;
    if (story)
        drafts.append(storyPathOf(copy));
    if (editor)
        drafts.append(editorPathOf(copy));
    const auto there = [](const QString &path) {
        const QFileInfo info(path);
        return info.exists() || info.isSymLink();
    };
    if (std::none_of(drafts.cbegin(), drafts.cend(), there))
        return;

    // Named by the moment, so that names sort from oldest to newest.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    QString name = stamp;
    for (int n = 2; QFileInfo::exists(asideFolder() + name); ++n)
        name = stamp + QStringLiteral("-%1").arg(n);
    QDir aside(asideFolder() + name);
    if (!aside.mkpath(QStringLiteral(".")))
        return;
    for (const QString &path : std::as_const(drafts)) {
        if (!there(path))
            continue;
        const QFileInfo info(path);
        // Kept under the names of one draft each, whichever copy wrote it.
        const QString kept = path == storyPathOf(copy) ? fileName(storyStem, {}, draftEnd)
                                                       : fileName(editorStem, {}, draftEnd);
        if (info.isFile() && !info.isSymLink() && info.size() > maxDraftBytes)
            QFile::remove(path);
        else
            moveEntry(path, aside.filePath(kept));
    }
    if (!there(storyPathOf(copy)) && !there(editorPathOf(copy)))
        Copy::current().release(copy);

    QStringList kept = QDir(asideFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    while (kept.size() > KeptAside)
        QDir(asideFolder() + kept.takeFirst()).removeRecursively();
    for (const QString &set : std::as_const(kept))
        dropOversized(asideFolder() + set);
}

} // namespace Drafts

DraftTimer::DraftTimer(QObject *owner)
    : QTimer(owner)
{
    setSingleShot(true);
}

void DraftTimer::changed()
{
    if (!isActive())
        m_firstChange.start();
    const qint64 left = Drafts::LongestDelayMs - m_firstChange.elapsed();
    start(int(std::clamp<qint64>(left, 0, Drafts::WriteDelayMs)));
}
