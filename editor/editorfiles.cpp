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
    return std::nearbyint(value);
}

} // namespace

double oleDate(const QDateTime &moment)
{
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(moment.date());
    const double dayFraction = moment.time().msecsSinceStartOfDay() / 86'400'000.0;
    return static_cast<double>(days) + dayFraction;
}

QString madeUpFileName(const QString &prefix, const QDateTime &moment,
                       const std::function<double()> &random)
{
    const auto day = static_cast<qint64>(roundHalfEven(oleDate(moment)));
    QString name = prefix + QString::number(day, 16).toUpper() + u'_';
    for (int piece = 0; piece < 4; ++piece) {
        const auto value = static_cast<int>(roundHalfEven(random() * 16.0));
        name += QString::number(value, 16).toUpper();
    }
    return name + QStringLiteral(".rtf");
}

QString withRtfExtension(const QString &name)
{
    if (name.right(4).toUpper() == QLatin1String(".RTF"))
        return name;
    return name + QStringLiteral(".rtf");
}

bool isUsableName(const QString &typed)
{
    return std::any_of(typed.cbegin(), typed.cend(), [](QChar c) { return c != u'.' && !c.isSpace(); });
}

QString pdfNameOf(const QString &rtfName)
{
    const QString nom = rtfName.right(4).toUpper() == QLatin1String(".RTF") ? rtfName.chopped(4) : rtfName;
    return nom + QStringLiteral(".pdf");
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
    if (digits == 0)
        return 0;
    if (end < text.size() && (text[end] == u'E' || text[end] == u'e')) {
        qsizetype exponentEnd = end + 1;
        if (exponentEnd < text.size() && (text[exponentEnd] == u'+' || text[exponentEnd] == u'-'))
            ++exponentEnd;
        const qsizetype exponentDigits = exponentEnd;
        while (exponentEnd < text.size() && text[exponentEnd].isDigit())
            ++exponentEnd;
        if (exponentEnd > exponentDigits)
            end = exponentEnd;
    }

    bool ok = false;
    const double number = text.left(end).toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return 0;
    const double rounded = roundHalfEven(number);
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return 0;
    return static_cast<int>(rounded);
}
