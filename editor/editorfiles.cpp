/*
 * Helpers for the editor's file names and values: they test, add or drop the ".rtf" extension,
 * make up a name from a day number and random digits, derive the PDF name, and read a pixel size
 * out of script text. Every rounding goes through roundHalfEven.
 */
#include "editorfiles.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds half to even, as every rounding of the program does.
double roundHalfEven(double value)
{
    // Follows the current floating-point rounding mode, to nearest with ties to even by default:
    // 2.5 gives 2, 3.5 gives 4.
    return std::nearbyint(value);
}

bool hasRtfExtension(const QString &name)
{
    // Case is ignored, so "conte.RTF" counts; a name of just ".rtf" counts too.
    return name.right(4).toUpper() == QLatin1String(".RTF");
}

QString withoutRtfExtension(const QString &name)
{
    return hasRtfExtension(name) ? name.chopped(4) : name;
}

} // namespace

double oleDate(const QDateTime &moment)
{
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(moment.date());
    // Noon adds 0.5 to the whole days counted from the epoch.
    const double dayFraction = moment.time().msecsSinceStartOfDay() / 86'400'000.0;
    return static_cast<double>(days) + dayFraction;
}

QString madeUpFileName(const QString &prefix, const QDateTime &moment,
                       const std::function<double()> &random)
{
    // A value of 45000.6 rounds to 45001, written "AFC9"; 45000.5 rounds to the even 45000,
    // "AFC8".
    const auto day = static_cast<qint64>(roundHalfEven(oleDate(moment)));
    QString name = prefix + QString::number(day, 16).toUpper() + u'_';
    for (int piece = 0; piece < 4; ++piece) {
        // Each piece is random() * 16 rounded: 0.5 gives "8", while 0.97 rounds to 16 and gives
        // two characters, "10".
        const auto value = static_cast<int>(roundHalfEven(random() * 16.0));
        name += QString::number(value, 16).toUpper();
    }
    return name + QStringLiteral(".rtf");
}

QString withRtfExtension(const QString &name)
{
    if (hasRtfExtension(name))
        return name;
    return name + QStringLiteral(".rtf");
}

QString shownName(const QString &fileName)
{
    // With no separator both give -1, so mid(0) keeps the whole name.
    const qsizetype folderEnd = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    const QString name = fileName.mid(folderEnd + 1);
    // "conte.RTF" shown as "conte" would be saved as "conte.rtf", another
    // file where case counts; "conte.rtf.rtf" as "conte.rtf".
    const QString shown = withoutRtfExtension(name);
    return withRtfExtension(shown) == name ? shown : name;
}

bool isUsableName(const QString &typed)
{
    // False for an empty name and for one made only of dots and spaces.
    return std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return c != u'.' && !c.isSpace(); });
}

QString pdfNameOf(const QString &rtfName)
{
    return withoutRtfExtension(rtfName) + QStringLiteral(".pdf");
}

int pixelsFromScript(const QString &value)
{
    // The longest leading text that reads as a decimal number.
    const QString text = value.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == u'+' || text[end] == u'-'))
        ++end;
    const qsizetype digitsStart = end;
    while (end < text.size() && text[end].isDigit())
        ++end;
    qsizetype digits = end - digitsStart;
    if (end < text.size() && text[end] == u'.') {
        qsizetype afterPoint = end + 1;
        while (afterPoint < text.size() && text[afterPoint].isDigit())
            ++afterPoint;
        digits += afterPoint - end - 1;
        end = afterPoint;
    }
    // "abc", "-" and "." hold no digit and give 0; ".5" still reads as 0.5.
    if (digits == 0)
        return 0;
    if (end < text.size() && (text[end] == u'E' || text[end] == u'e')) {
        qsizetype exponentEnd = end + 1;
        if (exponentEnd < text.size() && (text[exponentEnd] == u'+' || text[exponentEnd] == u'-'))
            ++exponentEnd;
        const qsizetype exponentDigits = exponentEnd;
        while (exponentEnd < text.size() && text[exponentEnd].isDigit())
            ++exponentEnd;
        // An "e" with no digits after it is left out: "3e" reads as 3.
        if (exponentEnd > exponentDigits)
            end = exponentEnd;
    }

    bool ok = false;
    const double number = text.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    const double rounded = roundHalfEven(number);
    // Values outside the 16-bit signed range, -32768 to 32767, give 0 rather than a clamped size.
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<int>(rounded);
}
