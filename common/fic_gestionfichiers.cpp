#include "fic_gestionfichiers.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTime>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>
#include <utility>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace Fic_GestionFichiers {
namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

// Random tries before the names are walked one by one; 1000 tries leave a
// free name among 256 unfound with a vanishing chance, and the walk finds
// the last free one.
constexpr int randomTries = 1000;
constexpr int maxWalkedMarks = 3;

// The invisible marks that turn the order in which text shows (U+202E shows
// "Léa\u202Efdp.exe" as "Léaexe.pdf"): a name holding one may not read
// as what it is.
bool isBidiControl(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

bool nameTaken(const QString &path)
{
    // Anything of that name counts, hidden files and folders included, so
    // that a new file never replaces one the pupil cannot see.
#ifdef Q_OS_UNIX
    // One question to the disk, which a slow network folder makes long; Qt
    // asks twice about a name that is free.
    struct stat etat {};
    return ::lstat(QFile::encodeName(path).constData(), &etat) == 0;
#else
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
#endif
}

QString fillMarks(const QString &pattern, const auto &nextDigit)
{
    QString name = pattern;
    for (QChar &c : name) {
        if (c == u'?')
            c = QLatin1Char(hexDigits[nextDigit()]);
    }
    return name;
}

// The longest file name that common file systems take, in Fn_LongueurNom's units.
constexpr qsizetype longueurNomMax = 255;

const QString disquePlein = QStringLiteral("le disque est plein");
const QString refusLien = QStringLiteral("ce nom est celui d'un lien vers un autre fichier");

// Why a write failed: from the error of the failing call where it tells,
// otherwise from what the folder, the file and the disk show now.
QString raisonEchec(const QString &chemin, qint64 taille, int erreur, const QString &texteSysteme)
{
    switch (erreur) {
    case ENOSPC:
        return disquePlein;
#ifdef EDQUOT
    case EDQUOT:
        return QStringLiteral("la place accordée sur le disque est épuisée");
#endif
    case EFBIG:
        return QStringLiteral("le fichier dépasse la taille permise");
    case EROFS:
        return QStringLiteral("le disque est protégé en écriture");
    case ENAMETOOLONG:
        return QStringLiteral("le nom du fichier est trop long");
    case EIO:
        return QStringLiteral("le disque a signalé une panne");
    default:
        break;
    }

    const QFileInfo fichier(chemin);
    const QFileInfo dossier(fichier.absolutePath());
    if (!dossier.isDir())
        return QStringLiteral("le dossier n'existe pas");
    if (fichier.isDir())
        return QStringLiteral("un dossier porte déjà ce nom");
    // Windows tells it by its own error, which errno does not hold.
    if (Fn_LongueurNom(fichier.fileName()) > longueurNomMax)
        return QStringLiteral("le nom du fichier est trop long");
    const QStorageInfo disque(dossier.absoluteFilePath());
    if (disque.isValid() && disque.isReadOnly())
        return QStringLiteral("le disque est protégé en écriture");
    if (!dossier.isWritable())
        return QStringLiteral("le dossier est protégé en écriture");
    if (fichier.exists() && !fichier.isWritable())
        return QStringLiteral("le fichier est protégé en écriture");
    if (disque.isValid() && disque.bytesAvailable() < taille)
        return disquePlein;
    // The system's own words, in whatever language it speaks, only as a detail.
    return QStringLiteral("le système a refusé l'écriture (%1)").arg(texteSysteme);
}

// Asks the system to put the bytes on the disk now, where a late failure
// (a full network disk, a quota) shows up.
bool surLeDisque(QFile &fichier)
{
#ifdef Q_OS_UNIX
    return ::fsync(fichier.handle()) == 0;
#elif defined(Q_OS_WIN)
    return ::_commit(fichier.handle()) == 0;
#else
    Q_UNUSED(fichier);
    return true;
#endif
}

// The temporary copies: "<name>.fablotin-XXXXXX.tmp", a name no listing of
// templates (.txt) or stories (.rtf, .pdf) picks up.
const QString marqueTemporaire = QStringLiteral(".fablotin-");
const QString finTemporaire = QStringLiteral(".tmp");
constexpr int lettresTemporaire = 6;
// New names drawn when one is taken, and whole writes tried again when the
// copy vanished under the write.
constexpr int nomsEssayes = 100;
constexpr int ecrituresEssayees = 3;

QString nomTemporaire(const QString &nom)
{
    static constexpr char lettres[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString marque = marqueTemporaire;
    for (int i = 0; i < lettresTemporaire; ++i)
        marque += QLatin1Char(lettres[QRandomGenerator::global()->bounded(int(sizeof lettres - 1))]);
    marque += finTemporaire;
    // A name near the limit is shortened in the copy only, so that it still
    // replaces the file; a name past the limit fails at the rename, as it should.
    QString debut = nom;
    while (!debut.isEmpty() && Fn_LongueurNom(debut + marque) > longueurNomMax) {
        debut.chop(1);
        if (!debut.isEmpty() && debut.back().isHighSurrogate())
            debut.chop(1);
    }
    return debut + marque;
}

#ifdef Q_OS_WIN
// The path in the form that Windows' own calls take beyond 260 characters
// (Qt's file calls add it themselves): "\\?\C:\..." or "\\?\UNC\server\...".
QString cheminLong(const QString &chemin)
{
    const QString natif = QDir::toNativeSeparators(QFileInfo(chemin).absoluteFilePath());
    if (natif.startsWith(QLatin1String("\\\\?\\")))
        return natif;
    if (natif.startsWith(QLatin1String("\\\\")))
        return QStringLiteral("\\\\?\\UNC\\") + natif.mid(2);
    return QStringLiteral("\\\\?\\") + natif;
}
#endif

bool estTemporaire(const QString &nom)
{
    static const QRegularExpression forme(QStringLiteral("\\.fablotin-[0-9A-Za-z]{6}\\.tmp$"));
    return forme.match(nom).hasMatch();
}

#ifdef Q_OS_UNIX
// A copy is locked (flock) by its writer for as long as the writer lives; the
// system drops the lock when the process ends, however it ends. An unlocked
// copy is a killed write's leftover. The folder itself is locked shared by a
// writer from the creation of its copy until the copy is locked, and
// exclusively by the cleaning, so that no copy is taken in between.

// Waiting for a lock held by another process: longer than any creation of a
// copy or any cleaning takes, short enough that a frozen process delays a
// write or the start-up only a little.
constexpr std::chrono::milliseconds patienceVerrou{300};

class Descripteur
{
public:
    explicit Descripteur(int fd) : fd_(fd) {}
    Descripteur(const Descripteur &) = delete;
    Descripteur &operator=(const Descripteur &) = delete;
    ~Descripteur()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

int ouvreDossier(const QString &dossier)
{
    return ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

enum class Verrou { Tenu, Occupe, Impossible };

Verrou verrouille(int fd, int operation)
{
    if (fd < 0)
        return Verrou::Impossible;
    const QDeadlineTimer limite(patienceVerrou);
    while (::flock(fd, operation | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return Verrou::Impossible; // a file system without locks
        if (limite.hasExpired())
            return Verrou::Occupe;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return Verrou::Tenu;
}

// True when the name still leads to the open file fd.
bool memeFichier(int fd, const QByteArray &chemin)
{
    struct stat ouvert {};
    struct stat nomme {};
    return ::fstat(fd, &ouvert) == 0 && ::lstat(chemin.constData(), &nomme) == 0 && ouvert.st_dev == nomme.st_dev
           && ouvert.st_ino == nomme.st_ino;
}

// Where locks do not work, a copy untouched for an hour is no write's any more.
bool abandonneDepuisLongtemps(int fd)
{
    struct stat etat {};
    return ::fstat(fd, &etat) == 0 && ::time(nullptr) - etat.st_mtime > 3600;
}
#endif

// What a write needs to know of the file it replaces, asked once: on a slow
// network folder each question to the disk is long.
struct EtatCible {
    bool existe = false;
    bool lien = false;
    bool dossier = false;
    QFile::Permissions droits;
};

EtatCible regardeCible(const QFileInfo &cible)
{
#ifdef Q_OS_UNIX
    // One question; Qt asks twice about a name that is free. The copy takes
    // the permissions of the file's owner, group and others: those of this
    // user alone are not the file's.
    struct stat etat {};
    if (::lstat(QFile::encodeName(cible.filePath()).constData(), &etat) != 0)
        return {};
    QFile::Permissions droits;
    constexpr std::pair<mode_t, QFile::Permission> bits[] = {
        {S_IRUSR, QFile::ReadOwner}, {S_IWUSR, QFile::WriteOwner}, {S_IXUSR, QFile::ExeOwner},
        {S_IRGRP, QFile::ReadGroup}, {S_IWGRP, QFile::WriteGroup}, {S_IXGRP, QFile::ExeGroup},
        {S_IROTH, QFile::ReadOther}, {S_IWOTH, QFile::WriteOther}, {S_IXOTH, QFile::ExeOther}};
    for (const auto &[bit, droit] : bits) {
        if ((etat.st_mode & bit) != 0)
            droits |= droit;
    }
    return {true, S_ISLNK(etat.st_mode), S_ISDIR(etat.st_mode), droits};
#else
    return {cible.exists() || cible.isSymLink(), cible.isSymLink(), cible.isDir(), cible.permissions()};
#endif
}

enum class Issue { Ecrit, Disparu, Echec };
struct Tentative {
    Issue issue;
    QString raison;
};

// The copy goes, the old file never having been touched.
void abandonne(QFile &copie)
{
#ifdef Q_OS_UNIX
    // Removed while still locked, so that only this copy can go.
    ::unlink(QFile::encodeName(copie.fileName()).constData());
    copie.close();
#else
    copie.remove();
#endif
}

// One write through a new temporary copy in dossier, which then replaces chemin.
Tentative ecritParCopie(const QFileInfo &cible, const EtatCible &etat, const QString &dossier,
                        const QByteArray &contenu)
{
    const QString chemin = cible.filePath();
    const qint64 taille = contenu.size();
#ifdef Q_OS_UNIX
    const Descripteur dossierOuvert(ouvreDossier(dossier));
    const bool dossierTenu = verrouille(dossierOuvert.fd(), LOCK_SH) == Verrou::Tenu;
#endif

    // Created exclusively, under a name of its own, so that two pupils saving
    // the same story at once never write into one copy.
    QFile copie;
    for (int essai = 1;; ++essai) {
        copie.setFileName(dossier + nomTemporaire(cible.fileName()));
        errno = 0;
        if (copie.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        const int erreur = errno;
        if (!nameTaken(copie.fileName()) || essai == nomsEssayes)
            return {Issue::Echec, raisonEchec(chemin, taille, erreur, copie.errorString())};
    }

#ifdef Q_OS_UNIX
    const QByteArray nomCopie = QFile::encodeName(copie.fileName());
    // A cleaning may hold the lock for an instant, having found the copy
    // unlocked; it then removes the copy, which the check below sees.
    verrouille(copie.handle(), LOCK_EX);
    if (dossierTenu)
        ::flock(dossierOuvert.fd(), LOCK_UN);
    // With the folder held from before the copy was made until it was
    // locked, no cleaning can have taken it: only without is it looked for.
    if (!dossierTenu && !memeFichier(copie.handle(), nomCopie)) {
        copie.close();
        return {Issue::Disparu, {}};
    }
#endif
    if (etat.existe)
        copie.setPermissions(etat.droits);

    // Every byte is written out, put on the disk and counted before the copy
    // may replace the file, so that a late failure leaves the old file.
    errno = 0;
    const bool ecrit = copie.write(contenu) == taille && copie.flush() && surLeDisque(copie) && copie.size() == taille;
    if (!ecrit) {
        const int erreur = errno;
        const QString texteSysteme = copie.errorString();
        abandonne(copie);
        return {Issue::Echec, raisonEchec(chemin, taille, erreur, texteSysteme)};
    }

#ifdef Q_OS_UNIX
    errno = 0;
    if (::rename(nomCopie.constData(), QFile::encodeName(chemin).constData()) != 0) {
        const int erreur = errno;
        const QString texteSysteme = qt_error_string(erreur);
        abandonne(copie);
        if (erreur == ENOENT && cible.dir().exists())
            return {Issue::Disparu, {}};
        return {Issue::Echec, raisonEchec(chemin, taille, erreur, texteSysteme)};
    }
    // The rename itself reaches the disk only with the folder. The new file is
    // in place already: a failure here can no longer give the old one back.
    if (dossierOuvert.fd() >= 0)
        ::fsync(dossierOuvert.fd());
    copie.close();
#elif defined(Q_OS_WIN)
    // Until it is closed, the copy cannot be removed: Qt opens it without
    // FILE_SHARE_DELETE. It must be closed to be renamed.
    copie.close();
    const QString source = cheminLong(copie.fileName());
    const QString destination = cheminLong(chemin);
    if (!::MoveFileExW(reinterpret_cast<const wchar_t *>(source.utf16()),
                       reinterpret_cast<const wchar_t *>(destination.utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD erreur = ::GetLastError();
        copie.remove();
        if (erreur == ERROR_FILE_NOT_FOUND)
            return {Issue::Disparu, {}};
        return {Issue::Echec, raisonEchec(chemin, taille, 0, qt_error_string(int(erreur)))};
    }
#endif
    return {Issue::Ecrit, {}};
}

} // namespace

bool Fn_FichierSysteme(const QString &Chemin)
{
#ifdef Q_OS_WIN
    const QString natif = QDir::toNativeSeparators(Chemin);
    const DWORD attributs = ::GetFileAttributesW(reinterpret_cast<const wchar_t *>(natif.utf16()));
    return attributs != INVALID_FILE_ATTRIBUTES && (attributs & FILE_ATTRIBUTE_SYSTEM) != 0;
#else
    Q_UNUSED(Chemin);
    return false;
#endif
}

qsizetype Fn_LongueurNom(const QString &Nom)
{
#ifdef Q_OS_WIN
    return Nom.size();
#else
    return QFile::encodeName(Nom).size();
#endif
}

QString Fn_RefusEcriture(const QString &Chemin)
{
    return Fn_RefusEcriture(QFileInfo(Chemin));
}

QString Fn_RefusEcriture(const QFileInfo &Cible)
{
    return Cible.isSymLink() ? refusLien : QString();
}

WriteResult Fn_EcritFichier(const QString &Chemin, const QByteArray &Contenu)
{
    const QFileInfo cible(Chemin);
    const EtatCible etat = regardeCible(cible);
    if (etat.lien)
        return {false, refusLien};
    if (etat.dossier || (etat.existe && !cible.isWritable()))
        return {false, raisonEchec(Chemin, Contenu.size(), 0, QString())};

    const QString dossier = cible.absolutePath() + u'/';
    Fn_NettoieTemporaires(dossier);
    Tentative tentative{Issue::Disparu, {}};
    for (int essai = 0; essai < ecrituresEssayees && tentative.issue == Issue::Disparu; ++essai)
        tentative = ecritParCopie(cible, etat, dossier, Contenu);
    switch (tentative.issue) {
    case Issue::Ecrit:
        return {};
    case Issue::Disparu:
        return {false, raisonEchec(Chemin, Contenu.size(), ENOENT, qt_error_string(ENOENT))};
    case Issue::Echec:
        break;
    }
    return {false, tentative.raison};
}

int Fn_NettoieTemporaires(const QString &Dossier)
{
    const QDir dossier(Dossier);
    QStringList restes = dossier.entryList({QStringLiteral("*.fablotin-??????.tmp")},
                                           QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    restes.removeIf([](const QString &nom) { return !estTemporaire(nom); });
    if (restes.isEmpty())
        return 0;

    int enleves = 0;
#ifdef Q_OS_UNIX
    const Descripteur dossierOuvert(ouvreDossier(dossier.absolutePath()));
    // A write is creating its copy and will lock it in an instant: try later.
    if (verrouille(dossierOuvert.fd(), LOCK_EX) == Verrou::Occupe)
        return 0;
    for (const QString &nom : std::as_const(restes)) {
        const QByteArray chemin = QFile::encodeName(dossier.filePath(nom));
        // Open for writing where allowed: network disks lock only such files.
        constexpr int commun = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = ::open(chemin.constData(), O_RDWR | commun);
        if (fd < 0)
            fd = ::open(chemin.constData(), O_RDONLY | commun);
        const Descripteur copie(fd);
        if (copie.fd() < 0)
            continue;
        if (::flock(copie.fd(), LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || !abandonneDepuisLongtemps(copie.fd())))
            continue; // its writer lives
        if (memeFichier(copie.fd(), chemin) && ::unlink(chemin.constData()) == 0)
            ++enleves;
    }
#else
    // An open copy cannot be removed: its writer lives.
    for (const QString &nom : std::as_const(restes)) {
        if (QFile::remove(dossier.filePath(nom)))
            ++enleves;
    }
#endif
    return enleves;
}

bool Fn_FichierExiste(const QString &Chemin)
{
    if (Chemin.isEmpty() || QFileInfo(Chemin).isDir())
        return false;
    QFile file(Chemin);
    return file.open(QIODevice::ReadOnly);
}

QString Fn_NomUnique(const QString &Dossier, const QString &Modele)
{
    QRandomGenerator random(static_cast<quint32>(QTime::currentTime().msecsSinceStartOfDay()));
    // r x 15 rounded half to even: 0 and F come half as often as the others.
    const auto randomDigit = [&random] {
        return static_cast<int>(std::nearbyint(random.generateDouble() * 15.0));
    };

    const qsizetype marks = Modele.count(u'?');
    const int tries = marks == 0 ? 1 : randomTries;
    for (int i = 0; i < tries; ++i) {
        const QString name = fillMarks(Modele, randomDigit);
        if (!nameTaken(Dossier + name))
            return name;
    }
    if (marks == 0 || marks > maxWalkedMarks)
        return {};

    const int count = 1 << (4 * marks);
    for (int n = 0; n < count; ++n) {
        int rest = n;
        const QString name = fillMarks(Modele, [&rest] {
            const int digit = rest & 15;
            rest >>= 4;
            return digit;
        });
        if (!nameTaken(Dossier + name))
            return name;
    }
    return {};
}

QString Fn_NomSansExtension(const QString &Nom)
{
    QString name = Nom.left(Nom.indexOf(u'.') >= 0 ? Nom.indexOf(u'.') : Nom.size());
    const qsizetype cut = std::max(name.lastIndexOf(u'\\'), name.lastIndexOf(u'/'));
    return cut >= 0 ? name.mid(cut + 1) : name;
}

QString Fn_NomSur(const QString &Nom)
{
    QString name = Nom;
    for (QChar &c : name) {
        if (c.category() == QChar::Other_Control || isBidiControl(c) || QStringView(u"/\\:*\"<>|").contains(c))
            c = u'_';
    }
    // A name that begins with a dot is hidden: no list of stories shows it.
    for (QChar &c : name) {
        if (c != u'.')
            break;
        c = u'_';
    }
    return name;
}

} // namespace Fic_GestionFichiers
