#include "spokentext.h"

#include <QRegularExpression>

#include <array>

namespace {

QString below100(int n)
{
    static const std::array<const char16_t *, 17> units{u"zéro", u"un", u"deux", u"trois", u"quatre", u"cinq",
                                                        u"six", u"sept", u"huit", u"neuf", u"dix", u"onze",
                                                        u"douze", u"treize", u"quatorze", u"quinze", u"seize"};
    static const std::array<const char16_t *, 10> tens{u"", u"dix", u"vingt", u"trente", u"quarante",
                                                       u"cinquante", u"soixante", u"soixante", u"quatre-vingt",
                                                       u"quatre-vingt"};
    if (n <= 16)
        return QString::fromUtf16(units[size_t(n)]);
    if (n < 20)
        return u"dix-"_qs + QString::fromUtf16(units[size_t(n - 10)]);
    const int t = n / 10;
    // Seventy and ninety count on from sixty and eighty.
    const int rest = (t == 7 || t == 9) ? n % 10 + 10 : n % 10;
    const QString ten = QString::fromUtf16(tens[size_t(t)]);
    if (rest == 0)
        return t == 8 ? ten + u's' : ten;
    if ((rest == 1 || rest == 11) && t != 8 && t != 9)
        return ten + u" et "_qs + below100(rest);
    return ten + u'-' + below100(rest);
}

QString below1000(int n)
{
    const int h = n / 100;
    const int rest = n % 100;
    if (h == 0)
        return below100(rest);
    QString words = h == 1 ? u"cent"_qs : below100(h) + u" cent"_qs;
    if (rest == 0)
        return h > 1 ? words + u's' : words;
    return words + u' ' + below100(rest);
}

// Whether text is a Roman numeral, written the standard way; its value.
int romanValue(QStringView text)
{
    static const QRegularExpression valid(u"^M{0,3}(CM|CD|D?C{0,3})(XC|XL|L?X{0,3})(IX|IV|V?I{0,3})$"_qs);
    if (text.isEmpty() || !valid.match(text.toString()).hasMatch())
        return 0;
    const auto value = [](QChar c) {
        switch (c.unicode()) {
        case u'I': return 1;
        case u'V': return 5;
        case u'X': return 10;
        case u'L': return 50;
        case u'C': return 100;
        case u'D': return 500;
        default: return 1000;
        }
    };
    int total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int v = value(text[i]);
        total += (i + 1 < text.size() && value(text[i + 1]) > v) ? -v : v;
    }
    return total;
}

// Replaces each match of pattern by what spell gives for it.
template<typename Spell>
void replaceEach(QString &text, const QRegularExpression &pattern, Spell spell)
{
    QString result;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &m : pattern.globalMatch(text)) {
        result += QStringView(text).mid(last, m.capturedStart() - last);
        result += spell(m);
        last = m.capturedEnd();
    }
    if (last == 0)
        return;
    result += QStringView(text).mid(last);
    text = result;
}

bool isFeminineOrdinal(QStringView suffix)
{
    return suffix == u"re" || suffix == u"ère" || suffix == u"ere";
}

// The straight text: apostrophes, quotes, spaces.
QString plainText(QStringView sentence)
{
    QString said;
    said.reserve(sentence.size());
    bool space = false;
    for (QChar c : sentence) {
        if (c == u'’' || c == u'‘' || c == u'ʼ')
            c = u'\'';
        if (c == u'«' || c == u'»' || c == u'“' || c == u'”' || c == u'"')
            continue;
        if (c.isSpace()) {
            space = !said.isEmpty();
            continue;
        }
        // A quote left out before a full stop or a comma leaves no space.
        if (space && c != u'.' && c != u',')
            said += u' ';
        space = false;
        said += c;
    }
    return said;
}

} // namespace

QString frenchNumber(int n)
{
    if (n < 0 || n > 999999)
        return QString::number(n);
    const int thousands = n / 1000;
    const int rest = n % 1000;
    if (thousands == 0)
        return below1000(rest);
    // "Deux cents" loses its s before "mille": "deux cent mille".
    QString words = thousands == 1 ? u"mille"_qs : below1000(thousands).chopped(
                                                       thousands % 100 == 0 && thousands > 100 ? 1 : 0)
                                                       + u" mille"_qs;
    if (thousands % 100 == 80)
        words.replace(u"vingts mille"_qs, u"vingt mille"_qs);
    return rest == 0 ? words : words + u' ' + below1000(rest);
}

QString frenchOrdinal(int n, bool feminine)
{
    if (n == 1)
        return feminine ? u"première"_qs : u"premier"_qs;
    QString words = frenchNumber(n);
    if (words.endsWith(u"cinq"))
        return words + u"uième"_qs;
    if (words.endsWith(u"neuf"))
        return words.chopped(1) + u"vième"_qs;
    if (words.endsWith(u'e') || (words.endsWith(u's') && !words.endsWith(u"trois")))
        words.chop(1);
    return words + u"ième"_qs;
}

QString spokenText(QStringView sentence)
{
    // Accented letters are letters for \\b and \\w.
    constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    QString said = plainText(sentence);

    // A reply's opening dash is not said; one inside a sentence is a pause.
    static const QRegularExpression tiretReplique(u"^[—–-]\\s+"_qs, unicode);
    said.remove(tiretReplique);
    static const QRegularExpression tiretIncise(u"\\s+[—–]\\s+"_qs, unicode);
    said.replace(tiretIncise, u", "_qs);

    // Titles before a name.
    static const QRegularExpression titres(u"\\b(MM|M|Mmes|Mme|Mlles|Mlle|Dr|Pr)\\b\\.?(?=\\s+\\p{Lu})"_qs, unicode);
    replaceEach(said, titres, [](const QRegularExpressionMatch &m) {
        static const QHash<QString, QString> mots{
            {u"M"_qs, u"Monsieur"_qs},   {u"MM"_qs, u"Messieurs"_qs},     {u"Mme"_qs, u"Madame"_qs},
            {u"Mmes"_qs, u"Mesdames"_qs}, {u"Mlle"_qs, u"Mademoiselle"_qs}, {u"Mlles"_qs, u"Mesdemoiselles"_qs},
            {u"Dr"_qs, u"Docteur"_qs},   {u"Pr"_qs, u"Professeur"_qs}};
        return mots.value(m.captured(1));
    });

    // Ordinals: "XIXe", "2e", "3ème", "1re", "Ier". Roman ones from I to
    // LXXXIX and never beginning with L, so that "Le" stays a word.
    static const QRegularExpression ordinal(
        u"\\b(\\d{1,6}|[IVX][IVXL]*)(er|re|ère|ere|e|è|ème|eme|ième|ieme|nde|nd)\\b"_qs, unicode);
    replaceEach(said, ordinal, [](const QRegularExpressionMatch &m) {
        const QString nombre = m.captured(1);
        const QString suffixe = m.captured(2);
        const int n = nombre[0].isDigit() ? nombre.toInt() : romanValue(nombre);
        if (n <= 0 || ((suffixe == u"er" || isFeminineOrdinal(suffixe)) && n != 1))
            return m.captured(0);
        if (suffixe.startsWith(u'n'))
            return n == 2 ? (suffixe == u"nde" ? u"seconde"_qs : u"second"_qs) : m.captured(0);
        return frenchOrdinal(n, isFeminineOrdinal(suffixe));
    });

    // A Roman numeral after a name ("Louis XIV") or a part of a book; of I,
    // V and X only, so that "Le CD" stays a disc.
    static const QRegularExpression romain(
        u"\\b(\\p{Lu}\\p{Ll}+|[Cc]hapitre|[Tt]ome|[Aa]cte|[Ss]cène|[Ll]ivre|[Pp]artie)\\s+([IVX]+)\\b(?!')"_qs,
        unicode);
    replaceEach(said, romain, [](const QRegularExpressionMatch &m) {
        const int n = romanValue(m.captured(2));
        return n > 0 ? m.captured(1) + u' ' + QString::number(n) : m.captured(0);
    });

    // Class names, letter by letter: "CM1" is no centimetre.
    static const QRegularExpression classe(u"\\b(C)(P|E|M)\\s?([12])?\\b"_qs, unicode);
    replaceEach(said, classe, [](const QRegularExpressionMatch &m) {
        if (m.captured(2) == u"P" && !m.captured(3).isEmpty())
            return m.captured(0);
        if (m.captured(2) != u"P" && m.captured(3).isEmpty())
            return m.captured(0);
        QString lettres = m.captured(1) + u' ' + m.captured(2);
        if (!m.captured(3).isEmpty())
            lettres += u' ' + m.captured(3);
        return lettres;
    });

    // Times: "14h30", "8 h 15", "14h".
    static const QRegularExpression heure(u"\\b(\\d{1,2})\\s?h(?:\\s?(\\d{2}))?\\b"_qs, unicode);
    replaceEach(said, heure, [](const QRegularExpressionMatch &m) {
        const int h = m.captured(1).toInt();
        QString texte = m.captured(1) + (h <= 1 ? u" heure"_qs : u" heures"_qs);
        if (!m.captured(2).isEmpty())
            texte += u' ' + m.captured(2);
        return texte;
    });

    // Temperatures and negative numbers: the minus is read, the degree too.
    static const QRegularExpression degres(u"(\\d)\\s?°\\s?C?\\b|(\\d)\\s?°"_qs, unicode);
    said.replace(degres, u"\\1\\2 degrés"_qs);
    static const QRegularExpression negatif(u"(^|[\\s(])[-−–](\\d)"_qs, unicode);
    said.replace(negatif, u"\\1moins \\2"_qs);

    // Decimals with a comma: speech-dispatcher would part "3,5" into "3 ,5".
    static const QRegularExpression virgule(u"(\\d),(\\d)"_qs, unicode);
    said.replace(virgule, u"\\1 virgule \\2"_qs);

    static const QRegularExpression pourcent(u"(\\d)\\s?%"_qs, unicode);
    said.replace(pourcent, u"\\1 pour cent"_qs);
    static const QRegularExpression euros(u"(\\d)\\s?€"_qs, unicode);
    said.replace(euros, u"\\1 euros"_qs);
    static const QRegularExpression numero(u"\\b[nN]°\\s?(\\d)"_qs, unicode);
    said.replace(numero, u"numéro \\1"_qs);
    return said;
}
