#include "classsettings.h"

#include "cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <algorithm>
#include <array>
#include <optional>

namespace {

const QString section = QStringLiteral("[Classe]");
const QString cleBibliotheque = QStringLiteral("DossierBibliotheque");
const QString cleCopie = QStringLiteral("CopieBibliotheque");
const QString cleRecits = QStringLiteral("DossierRecits");
const QString cleTrames = QStringLiteral("DossierTrames");

const QByteArray utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// The file is read and written by these few lines, not by QSettings: its INI
// takes "\" for an escape, so "C:\Ecole\" typed by a teacher would not read
// back, and it rewrites the whole file in its own way. Here a value is the
// rest of its line, as typed.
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

// A line and the end that closed it in the file ("\r\n", "\n", "\r", or
// nothing for a last line without one), so that the file can be put back
// together byte for byte.
struct TextLine {
    QString text;
    QString end;
};

QList<TextLine> linesOf(const QString &texte)
{
    QList<TextLine> lignes;
    qsizetype debut = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        const qsizetype fin = (c == u'\r' && i + 1 < texte.size() && texte.at(i + 1) == u'\n') ? i + 2 : i + 1;
        lignes.append({texte.mid(debut, i - debut), texte.mid(i, fin - i)});
        debut = fin;
        i = fin - 1;
    }
    if (debut < texte.size())
        lignes.append({texte.mid(debut), {}});
    return lignes;
}

enum class Encoding { Utf8, Cp1252, Utf16LE, Utf16BE };

// The settings file as found: its text, and how to give it back its bytes.
struct IniFile {
    enum class State { Missing, Read, TooBig, NotAFile, Unreadable };
    State state = State::Missing;
    QByteArray mark; // the byte-order mark it began with, kept as it was
    Encoding encoding = Encoding::Utf8;
    QString text;
};

// UTF-16 when the file begins with its byte-order mark (Notepad's
// "Unicode"); UTF-8 when every byte is valid UTF-8 (with or without its
// mark); otherwise Windows-1252 (Notepad's "ANSI"), which decodes every byte.
// Each way gives the same bytes back from the text.
IniFile decode(const QByteArray &octets)
{
    IniFile ini;
    ini.state = IniFile::State::Read;
    const std::array<std::pair<QByteArrayView, Encoding>, 2> utf16 = {
        {{"\xFF\xFE", Encoding::Utf16LE}, {"\xFE\xFF", Encoding::Utf16BE}}};
    for (const auto &[marque, forme] : utf16) {
        if (!octets.startsWith(marque))
            continue;
        QStringDecoder decodeur(forme == Encoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                                QStringDecoder::Flag::Stateless);
        ini.text = decodeur.decode(QByteArrayView(octets).sliced(marque.size()));
        if (decodeur.hasError())
            return {IniFile::State::Unreadable, {}, {}, {}};
        ini.mark = marque.toByteArray();
        ini.encoding = forme;
        return ini;
    }
    QByteArrayView reste(octets);
    if (reste.startsWith(utf8Bom)) {
        ini.mark = utf8Bom;
        reste = reste.sliced(utf8Bom.size());
    }
    if (reste.isValidUtf8()) {
        ini.text = QString::fromUtf8(reste);
    } else {
        ini.encoding = Encoding::Cp1252;
        ini.text = Cp1252::decode(reste.toByteArray());
    }
    return ini;
}

IniFile readIni(const QString &chemin)
{
    const QFileInfo info(chemin);
    if (!info.exists())
        return {};
    // An ordinary file only: a pipe or a device put in its place is not waited on.
    if (!info.isFile())
        return {IniFile::State::NotAFile, {}, {}, {}};
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {IniFile::State::Unreadable, {}, {}, {}};
    // Read whole or not at all: a part of a file would give a value cut
    // short, and writing it back would lose the rest.
    const QByteArray octets = fichier.read(classSettingsMaxBytes + 1);
    if (octets.size() > classSettingsMaxBytes)
        return {IniFile::State::TooBig, {}, {}, {}};
    if (fichier.error() != QFileDevice::NoError)
        return {IniFile::State::Unreadable, {}, {}, {}};
    return decode(octets);
}

// A file keeps its own encoding. A Windows-1252 one goes back to
// Windows-1252 while every character fits; a folder name that does not fit
// (a Greek or Arabic letter) turns the whole file to UTF-8 with its mark,
// which Notepad and this program both recognise.
QByteArray encode(const IniFile &ini, const QString &texte)
{
    switch (ini.encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QStringEncoder encodeur(ini.encoding == Encoding::Utf16LE ? QStringConverter::Utf16LE
                                                                   : QStringConverter::Utf16BE,
                                QStringEncoder::Flag::Stateless);
        return ini.mark + QByteArray(encodeur.encode(texte));
    }
    case Encoding::Cp1252:
        if (std::all_of(texte.cbegin(), texte.cend(), [](QChar c) { return Cp1252::canEncode(c); }))
            return ini.mark + Cp1252::encode(texte);
        return utf8Bom + texte.toUtf8();
    case Encoding::Utf8:
        break;
    }
    return ini.mark + texte.toUtf8();
}

bool inClassSection(const IniLine &line, bool wasIn)
{
    return line.sectionStart ? line.key.compare(section, Qt::CaseInsensitive) == 0 : wasIn;
}

// The last value of key in [Classe], which is the one that counts; none when
// the key is not there.
std::optional<QString> rawValue(const QList<TextLine> &lines, const QString &key)
{
    bool dansClasse = false;
    std::optional<QString> valeur;
    for (const TextLine &ligne : lines) {
        const IniLine l = parse(ligne.text);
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

// The line with its value replaced, the rest as the teacher typed it: the
// key's spelling, the spaces around "=", the quotes.
QString withValue(const QString &line, const QString &value)
{
    qsizetype debut = line.indexOf(u'=') + 1;
    while (debut < line.size() && line.at(debut).isSpace())
        ++debut;
    const QString ancienne = line.mid(debut).trimmed();
    const bool guillemets = ancienne.size() >= 2 && ancienne.startsWith(u'"') && ancienne.endsWith(u'"');
    return guillemets ? line.left(debut) + u'"' + value + u'"' : line.left(debut) + value;
}

// "C:\..." means the same folder wherever the file is read: never relative.
bool hasDriveLetter(const QString &folder)
{
    return folder.size() >= 3 && folder.at(0).isLetter() && folder.at(0).unicode() < 0x80 && folder.at(1) == u':'
           && (folder.at(2) == u'/' || folder.at(2) == u'\\');
}

// ---- Mounted disks -------------------------------------------------------

QString declaredTable;
QString mountedTable;

// The mount points a table names, in its column (counted from 0); "\040"
// and the like stand for spaces and other characters in those tables.
QStringList mountPoints(const QString &table, int column)
{
    QFile fichier(table);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression octal(QStringLiteral("\\\\([0-7]{3})"));
    QStringList points;
    for (const QByteArray &ligne : fichier.read(classSettingsMaxBytes).split('\n')) {
        const QByteArray utile = ligne.left(ligne.indexOf('#') < 0 ? ligne.size() : ligne.indexOf('#')).simplified();
        const QList<QByteArray> champs = utile.split(' ');
        if (champs.size() <= column)
            continue;
        QByteArray point = champs.at(column);
        for (qsizetype i = point.indexOf('\\'); i >= 0 && i + 3 < point.size(); i = point.indexOf('\\', i + 1)) {
            bool ok = false;
            const int code = point.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && code > 0 && code < 256)
                point.replace(i, 4, QByteArray(1, char(code)));
        }
        points.append(QDir::cleanPath(QFile::decodeName(point)));
    }
    return points;
}

// The declared mount point that holds folder but has nothing mounted on it
// now; empty when there is none, or when what is mounted cannot be known.
QString unmountedShare(const QString &folder)
{
    const QString monte = mountedTable.isEmpty() ? QStringLiteral("/proc/self/mountinfo") : mountedTable;
    const QStringList montes = mountPoints(monte, 4);
    if (montes.isEmpty())
        return {};
    const QFileInfo info(folder);
    const QStringList chemins = {QDir::cleanPath(info.absoluteFilePath()), QDir::cleanPath(info.canonicalFilePath())};
    const QStringList declares = mountPoints(declaredTable.isEmpty() ? QStringLiteral("/etc/fstab") : declaredTable, 1);
    for (const QString &point : declares) {
        if (!point.startsWith(u'/') || point == u"/" || montes.contains(point))
            continue;
        for (const QString &chemin : chemins)
            if (chemin == point || chemin.startsWith(point + u'/'))
                return point;
    }
    return {};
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

QString folderFrom(const QString &folder, const QString &programFolder)
{
    const QString dossier = folderPath(folder);
    if (dossier.isEmpty() || !QDir::isRelativePath(dossier) || hasDriveLetter(dossier))
        return dossier;
    return folderPath(QDir::cleanPath(programFolder + dossier));
}

ClassSettings readClassSettings(const QString &programFolder)
{
    const IniFile ini = readIni(classSettingsPath(programFolder));
    const QList<TextLine> lignes = ini.state == IniFile::State::Read ? linesOf(ini.text) : QList<TextLine>();
    const auto dossier = [&](const QString &cle) {
        return folderFrom(rawValue(lignes, cle).value_or(QString()), programFolder);
    };
    ClassSettings reglages;
    reglages.dossierBibliotheque = dossier(cleBibliotheque);
    reglages.copieBibliotheque = isTrue(rawValue(lignes, cleCopie).value_or(QString()));
    reglages.dossierRecits = dossier(cleRecits);
    reglages.dossierTrames = dossier(cleTrames);
    return reglages;
}

// A key whose value stays the same keeps its line as typed ("recits" stays
// relative, quotes stay); one that changes takes its new value in each of its
// lines of [Classe]; one that is missing is added at the end of [Classe].
ClassSettingsWrite writeClassSettings(const QString &programFolder, const ClassSettings &settings)
{
    const QString chemin = classSettingsPath(programFolder);
    const IniFile ini = readIni(chemin);
    switch (ini.state) {
    case IniFile::State::TooBig:
        return {ClassSettingsWrite::Issue::FileKept,
                QStringLiteral("il fait plus de %1 Mo, ce qui n'est pas la taille d'un fichier de réglages")
                    .arg(classSettingsMaxBytes >> 20)};
    case IniFile::State::NotAFile:
        return {ClassSettingsWrite::Issue::FileKept, QStringLiteral("ce n'est pas un fichier ordinaire")};
    case IniFile::State::Unreadable:
        return {ClassSettingsWrite::Issue::FileKept, QStringLiteral("il ne peut pas être lu")};
    case IniFile::State::Missing:
    case IniFile::State::Read:
        break;
    }

    const auto dossier = [](const QString &d) { return QDir::toNativeSeparators(d); };
    const auto memeDossier = [&](const QString &a, const QString &b) {
        return folderFrom(a, programFolder) == folderFrom(b, programFolder);
    };
    struct Cle {
        QString nom;
        QString valeur;
        bool inchangee; // given the value the file holds
    };
    QList<TextLine> lignes = linesOf(ini.text);
    const auto cle = [&](const QString &nom, const QString &valeur, bool folder) {
        const std::optional<QString> actuelle = rawValue(lignes, nom);
        const bool inchangee = actuelle
                               && (folder ? memeDossier(*actuelle, valeur) : isTrue(*actuelle) == isTrue(valeur));
        return Cle{nom, valeur, inchangee};
    };
    const QList<Cle> cles = {
        cle(cleBibliotheque, dossier(settings.dossierBibliotheque), true),
        cle(cleCopie, settings.copieBibliotheque ? QStringLiteral("true") : QStringLiteral("false"), false),
        cle(cleRecits, dossier(settings.dossierRecits), true),
        cle(cleTrames, dossier(settings.dossierTrames), true),
    };

    QList<bool> presentes(cles.size(), false);
    qsizetype finSection = -1; // after the last line of [Classe] that is not blank
    bool dansClasse = false;
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const IniLine l = parse(lignes[i].text);
        dansClasse = inClassSection(l, dansClasse);
        if (!dansClasse)
            continue;
        if (!lignes[i].text.trimmed().isEmpty())
            finSection = i + 1;
        for (qsizetype k = 0; k < cles.size(); ++k) {
            if (l.sectionStart || l.key.compare(cles[k].nom, Qt::CaseInsensitive) != 0)
                continue;
            presentes[k] = true;
            if (!cles[k].inchangee)
                lignes[i].text = withValue(lignes[i].text, cles[k].valeur);
        }
    }

    // New lines end as the file's do; a file without any, as Notepad's.
    const auto premiereFin = std::find_if(lignes.cbegin(), lignes.cend(), [](const TextLine &l) { return !l.end.isEmpty(); });
    const QString fin = premiereFin != lignes.cend() ? premiereFin->end : QStringLiteral("\r\n");
    const auto ajoute = [&](qsizetype ou, const QString &texte) {
        if (ou > 0 && lignes[ou - 1].end.isEmpty())
            lignes[ou - 1].end = fin;
        lignes.insert(ou, {texte, fin});
    };
    if (finSection < 0) {
        finSection = lignes.size();
        ajoute(finSection++, section);
    }
    for (qsizetype k = 0; k < cles.size(); ++k)
        if (!presentes[k])
            ajoute(finSection++, cles[k].nom + u'=' + cles[k].valeur);

    QString texte;
    for (const TextLine &ligne : std::as_const(lignes))
        texte += ligne.text + ligne.end;
    const Fic_GestionFichiers::WriteResult ecrit = Fic_GestionFichiers::Fn_EcritFichier(chemin, encode(ini, texte));
    if (!ecrit.ok)
        return {ClassSettingsWrite::Issue::WriteFailed, ecrit.reason};
    return {};
}

QString templatesFolder(const ClassSettings &settings, const QString &programFolder)
{
    return settings.dossierTrames.isEmpty() ? programFolder : folderFrom(settings.dossierTrames, programFolder);
}

bool canWriteIn(const QString &folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    QTemporaryFile essai(folder + QStringLiteral(".fablotin-essai-XXXXXX.tmp"));
    return essai.open();
}

bool canListFolder(const QString &folder)
{
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.isReadable();
}

QString storiesFolder(const ClassSettings &settings, const QString &programFolder)
{
    const QString choisi = settings.dossierRecits.isEmpty() ? programFolder
                                                            : folderFrom(settings.dossierRecits, programFolder);
    if (canWriteIn(choisi))
        return choisi;
    if (choisi != programFolder && canWriteIn(programFolder))
        return programFolder;
    const QString documents = folderPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                              + QStringLiteral("Fablotin/");
    QDir().mkpath(documents);
    return documents;
}

QString libraryRefusal(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("le dossier n'existe pas");
    if (const QString partage = unmountedShare(folder); !partage.isEmpty())
        return QStringLiteral("le dossier partagé « %1 » n'est pas relié à cet ordinateur en ce moment")
            .arg(QDir::toNativeSeparators(partage));
    return {};
}

void setMountTables(const QString &declared, const QString &mounted)
{
    declaredTable = declared;
    mountedTable = mounted;
}
