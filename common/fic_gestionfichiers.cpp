#include "fic_gestionfichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTime>

#include <cmath>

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

} // namespace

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
