#include "classsettings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString section = QStringLiteral("[Classe]");
const QString cleBibliotheque = QStringLiteral("DossierBibliotheque");
const QString cleCopie = QStringLiteral("CopieBibliotheque");
const QString cleRecits = QStringLiteral("DossierRecits");
const QString cleTrames = QStringLiteral("DossierTrames");

// The file is read and written by these few lines, not by QSettings: its INI
// takes "\" for an escape, so "C:\Ecole\" typed by a teacher would not read
// back. Here a value is the rest of its line, as typed.
struct IniLine {
    bool sectionStart = false;
    QString key;
    QString value;
};

IniLine parse(const QString &line)
{
    const QString l = line.trimmed();
    if (l.startsWith(u'['))
        return {true, l, {}};
    if (l.startsWith(u';') || l.startsWith(u'#'))
        return {};
    const qsizetype egal = l.indexOf(u'=');
    if (egal < 0)
        return {};
    QString valeur = l.mid(egal + 1).trimmed();
    if (valeur.size() >= 2 && valeur.startsWith(u'"') && valeur.endsWith(u'"'))
        valeur = valeur.mid(1, valeur.size() - 2);
    return {false, l.left(egal).trimmed(), valeur};
}

QStringList linesOf(const QByteArray &contents)
{
    QString texte = QString::fromUtf8(contents);
    if (texte.startsWith(QChar(0xFEFF)))
        texte.remove(0, 1);
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lignes = texte.split(u'\n');
    if (!lignes.isEmpty() && lignes.constLast().isEmpty())
        lignes.removeLast();
    return lignes;
}

bool inClassSection(const IniLine &line, bool wasIn)
{
    return line.sectionStart ? line.key.compare(section, Qt::CaseInsensitive) == 0 : wasIn;
}

QString rawValue(const QStringList &lines, const QString &key)
{
    bool dansClasse = false;
    QString valeur;
    for (const QString &ligne : lines) {
        const IniLine l = parse(ligne);
        dansClasse = inClassSection(l, dansClasse);
        if (dansClasse && !l.sectionStart && l.key.compare(key, Qt::CaseInsensitive) == 0)
            valeur = l.value;
    }
    return valeur;
}

bool isTrue(const QString &value)
{
    const QString v = value.trimmed().toLower();
    return v == u"true" || v == u"1" || v == u"oui" || v == u"vrai";
}

QByteArray readAtMost(const QString &path)
{
    QFile fichier(path);
    // An ordinary file only: a pipe or a device put in its place is not waited on.
    if (!QFileInfo(fichier).isFile() || !fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.read(1 << 20);
}

} // namespace

QString classSettingsPath(const QString &programFolder)
{
    return programFolder + classSettingsFileName.toString();
}

QString folderPath(const QString &typed)
{
    QString dossier = typed.trimmed();
    if (dossier.isEmpty())
        return {};
    dossier.replace(u'\\', u'/');
    if (!dossier.endsWith(u'/'))
        dossier += u'/';
    return dossier;
}

ClassSettings readClassSettings(const QString &programFolder)
{
    const QStringList lignes = linesOf(readAtMost(classSettingsPath(programFolder)));
    ClassSettings reglages;
    reglages.dossierBibliotheque = folderPath(rawValue(lignes, cleBibliotheque));
    reglages.copieBibliotheque = isTrue(rawValue(lignes, cleCopie));
    reglages.dossierRecits = folderPath(rawValue(lignes, cleRecits));
    reglages.dossierTrames = folderPath(rawValue(lignes, cleTrames));
    return reglages;
}

// The teacher's other lines (comments, other sections) stay as they were;
// the four keys take their new values in place, or are added to [Classe].
Fic_GestionFichiers::WriteResult writeClassSettings(const QString &programFolder, const ClassSettings &settings)
{
    const auto dossier = [](const QString &chemin) { return QDir::toNativeSeparators(chemin); };
    QList<std::pair<QString, QString>> valeurs = {
        {cleBibliotheque, dossier(settings.dossierBibliotheque)},
        {cleCopie, settings.copieBibliotheque ? QStringLiteral("true") : QStringLiteral("false")},
        {cleRecits, dossier(settings.dossierRecits)},
        {cleTrames, dossier(settings.dossierTrames)},
    };
    const auto ligneDe = [](const std::pair<QString, QString> &cle) { return cle.first + u'=' + cle.second; };

    QStringList lignes = linesOf(readAtMost(classSettingsPath(programFolder)));
    QList<bool> ecrites(valeurs.size(), false);
    qsizetype finSection = -1;
    bool dansClasse = false;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const IniLine l = parse(lignes[i]);
        dansClasse = inClassSection(l, dansClasse);
        if (!dansClasse)
            continue;
        finSection = i + 1;
        for (qsizetype k = 0; k < valeurs.size(); ++k) {
            if (!l.sectionStart && l.key.compare(valeurs[k].first, Qt::CaseInsensitive) == 0) {
                lignes[i] = ligneDe(valeurs[k]);
                ecrites[k] = true;
            }
        }
    }
    if (finSection < 0) {
        lignes << section;
        finSection = lignes.size();
    }
    for (qsizetype k = 0; k < valeurs.size(); ++k)
        if (!ecrites[k])
            lignes.insert(finSection++, ligneDe(valeurs[k]));
    return Fic_GestionFichiers::Fn_EcritFichier(classSettingsPath(programFolder),
                                                (lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

QString templatesFolder(const ClassSettings &settings, const QString &programFolder)
{
    return settings.dossierTrames.isEmpty() ? programFolder : settings.dossierTrames;
}

bool canWriteIn(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile essai(folder + QStringLiteral(".fablotin-essai-XXXXXX.tmp"));
    return essai.open();
}

QString storiesFolder(const ClassSettings &settings, const QString &programFolder)
{
    const QString choisi = settings.dossierRecits.isEmpty() ? programFolder : settings.dossierRecits;
    if (canWriteIn(choisi))
        return choisi;
    const QString documents = folderPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              + QStringLiteral("Fablotin/");
    QDir().mkpath(documents);
    return documents;
}
