#include "storyexport.h"

#include "commun.h"
#include "cp1252.h"
#include "fic_gestionfichiers.h"
#include "script.h"

#include <QDir>
#include <QFile>

#include <cmath>

namespace {

const QString crlf = QStringLiteral("\r\n");

const QString storyHeader = QStringLiteral(
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs24 ");

// Appends text as RTF text to rtf: written straight into the document, a
// long text is never copied whole on the way.
void appendRtfText(QString &rtf, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'\\':
        case u'{':
        case u'}':
            rtf += u'\\';
            rtf += c;
            break;
        case u'\r':
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            Q_FALLTHROUGH();
        case u'\n':
            rtf += QLatin1String("\\line ");
            break;
        case u'\t':
            rtf += QLatin1String("\\tab ");
            break;
        default:
            // Other control characters (a NUL from a template, an escape
            // from a paste) would end or garble the file for its readers.
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                break;
            if (Cp1252::canEncode(c))
                rtf += c;
            else
                rtf += QStringLiteral("\\u%1?").arg(qint16(c.unicode()));
            break;
        }
    }
}

} // namespace

QString storyDocument(const QStringList &texts, const QString &author)
{
    // Room for the texts and a little more: most characters are written as
    // they are, so the document grows once or twice, not at every doubling.
    qsizetype size = storyHeader.size() + author.size() + 64;
    for (const QString &text : texts)
        size += text.size() + 1;
    QString document;
    document.reserve(size + size / 16);
    document += storyHeader;
    document += crlf;
    for (const QString &text : texts) {
        if (!text.isEmpty()) {
            appendRtfText(document, text);
            document += u' ';
        }
    }
    document += QLatin1String("\\par ");
    document += crlf;
    document += QStringLiteral("Texte réalisé par ");
    appendRtfText(document, Commun::trimSpaces(author));
    document += u'}';
    return Commun::Fn_Remplace(document, QStringLiteral("  "), QStringLiteral(" "));
}

QString storyFilePattern(const QString &author)
{
    QString name = Fic_GestionFichiers::Fn_NomSur(
            Commun::Fn_Remplace(author, QStringLiteral(" "), QStringLiteral("_")));
    // The author's part is cut, whole characters only, so that the digits and
    // ".rtf" always fit.
    qsizetype end = 0;
    qsizetype bytes = 0;
    while (end < name.size()) {
        const qsizetype length = name.at(end).isHighSurrogate() && end + 1 < name.size() ? 2 : 1;
        const qsizetype more = Fic_GestionFichiers::Fn_LongueurNom(name.mid(end, length));
        if (bytes + more > maxAuthorNameBytes)
            break;
        bytes += more;
        end += length;
    }
    name.truncate(end);
    return name + QStringLiteral("??.rtf");
}

QString formatSingle(float value)
{
    const QString sign = std::signbit(value) ? QString() : QStringLiteral(" ");
    QString digits = QString::number(double(value), 'g', 7);
    const double rounded = digits.toDouble();
    if (std::isfinite(rounded) && rounded == std::floor(rounded) && std::fabs(rounded) < 1e15)
        digits = QString::number(rounded, 'f', 0);
    return sign + digits;
}

QString editorScript(const QString &folder, const QString &fileName, QSize outerSize, const QString &library,
                     bool libraryTicked)
{
    using Script::scriptLine;
    // The folders as the system writes them: with "\" on Windows.
    QString script = scriptLine(QStringLiteral("[CHEMIN_DESTINATION]"), QDir::toNativeSeparators(folder))
                     + scriptLine(QStringLiteral("[FICHIER_RTF]"), fileName)
                     + scriptLine(QStringLiteral("[NOM_DEFAUT]"), QStringLiteral("Recit_"))
                     + scriptLine(QStringLiteral("[LARGEUR]"), formatSingle(float(outerSize.width())))
                     + scriptLine(QStringLiteral("[HAUTEUR]"), formatSingle(float(outerSize.height())))
                     + scriptLine(QStringLiteral("[CHEMIN_BIBLIOTHEQUE]"), QDir::toNativeSeparators(library));
    if (!library.isEmpty())
        script += scriptLine(QStringLiteral("[COPIE_BIBLIOTHEQUE]"), libraryTicked ? QStringLiteral("1") : QStringLiteral("0"));
    return script;
}
