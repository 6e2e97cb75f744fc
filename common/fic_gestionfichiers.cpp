#include "fic_gestionfichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTime>

#include <cerrno>
#include <cmath>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace Fic_GestionFichiers {
namespace {

constexpr char hexDigits[] = "0123456789ABCDEF";

// Random tries before the names are walked one by one; 1000 tries leave a
// free name among 256 unfound with a vanishing chance, and the walk finds
// the last free one.
constexpr int randomTries = 1000;
constexpr int maxWalkedMarks = 3;

bool nameTaken(const QString &path)
{
    // Anything of that name counts, hidden files and folders included, so
    // that a new file never replaces one the pupil cannot see.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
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

const QString disquePlein = QStringLiteral("le disque est plein");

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
bool surLeDisque(QSaveFile &fichier)
{
#ifdef Q_OS_UNIX
    return ::fsync(fichier.handle()) == 0;
#else
    Q_UNUSED(fichier);
    return true;
#endif
}

} // namespace

QString Fn_RefusEcriture(const QString &Chemin)
{
    if (QFileInfo(Chemin).isSymLink())
        return QStringLiteral("ce nom est celui d'un lien vers un autre fichier");
    return {};
}

WriteResult Fn_EcritFichier(const QString &Chemin, const QByteArray &Contenu)
{
    if (QString refus = Fn_RefusEcriture(Chemin); !refus.isEmpty())
        return {false, refus};

    // QSaveFile writes beside the file and renames only at commit, so the old
    // file stays whole until the new one is. But Qt 6.4's commit() renames even
    // when its buffered bytes never reached the disk, and says it succeeded:
    // every byte is written out and checked before commit() may run.
    QSaveFile fichier(Chemin);
    errno = 0;
    if (!fichier.open(QIODevice::WriteOnly)) {
        const int erreur = errno;
        return {false, raisonEchec(Chemin, Contenu.size(), erreur, fichier.errorString())};
    }
    errno = 0;
    const bool ecrit = fichier.write(Contenu) == Contenu.size() && fichier.flush() && surLeDisque(fichier)
                       && fichier.size() == Contenu.size();
    if (!ecrit) {
        const int erreur = errno;
        const QString texteSysteme = fichier.errorString();
        fichier.cancelWriting(); // the half-written copy goes; the old file was never touched
        return {false, raisonEchec(Chemin, Contenu.size(), erreur, texteSysteme)};
    }
    errno = 0;
    if (!fichier.commit()) {
        const int erreur = errno;
        return {false, raisonEchec(Chemin, Contenu.size(), erreur, fichier.errorString())};
    }
    return {};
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
        if (c.unicode() < 0x20 || QStringView(u"/\\:*\"<>|").contains(c))
            c = u'_';
    }
    return name;
}

} // namespace Fic_GestionFichiers
