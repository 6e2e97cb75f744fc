#include "dictionaryfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>

namespace {

// The .aff options the library reads as a 16-bit number and asserts on when
// one is missing, not a number or beyond 65535; each with a bound far above
// what a real dictionary declares (hunspell's own documented ranges).
struct NumberOption {
    QByteArrayView name;
    int maximum;
};
constexpr std::array numberOptions = {
        NumberOption{"MAXCPDSUGS", 100},    NumberOption{"MAXNGRAMSUGS", 100}, NumberOption{"MAXDIFF", 10},
        NumberOption{"COMPOUNDMIN", 100},   NumberOption{"COMPOUNDWORDMAX", 100},
        NumberOption{"COMPOUNDSYLLABLE", 100}};

// Options that make words out of other words. French dictionaries declare
// none; with them, checking one long word can take minutes.
constexpr std::array compounding = {QByteArrayView("COMPOUNDFLAG"), QByteArrayView("COMPOUNDBEGIN"),
                                    QByteArrayView("COMPOUNDMIDDLE"), QByteArrayView("COMPOUNDEND"),
                                    QByteArrayView("COMPOUNDRULE")};

// The encodings a French dictionary is written in. nuspell crashes (inside
// ICU) on the lines after a SET it cannot convert from.
constexpr std::array encodings = {QByteArrayView("UTF-8"),         QByteArrayView("UTF8"),
                                  QByteArrayView("ISO8859-1"),     QByteArrayView("ISO-8859-1"),
                                  QByteArrayView("ISO8859-15"),    QByteArrayView("ISO-8859-15"),
                                  QByteArrayView("MICROSOFT-CP1252"), QByteArrayView("CP1252"),
                                  QByteArrayView("WINDOWS-1252")};

// Each BREAK pattern can split a word again, up to ten times deep: a few
// keep a lookup quick (French has 7). French breaks words at punctuation
// only; patterns with letters, which a crafted word can hold many times
// over, made one 64-letter word take 20 s.
constexpr int maxBreaks = 20;

// Affix entries that add the same ending (or beginning) are all tried on a
// word that has it, and each again with the entries it allows after it:
// 20,000 entries adding "s" made checking "sxss" take 15 s. French has at
// most 24 adding the same.
constexpr int maxSameAffix = 100;

// Whether a BREAK pattern (its ^ and $ anchors aside) holds a letter or digit.
bool breaksAtLetters(QByteArrayView pattern)
{
    QString text = QString::fromUtf8(pattern);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(pattern);
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The most words the .dic may declare beyond its lines: the library reserves
// room for the number declared.
constexpr qsizetype declaredWordsSlack = 1000;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The blank-separated words of a line.
QList<QByteArrayView> fieldsOf(QByteArrayView line)
{
    QList<QByteArrayView> fields;
    qsizetype i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            fields.append(line.sliced(start, i - start));
    }
    return fields;
}

// A plain decimal number no greater than maximum, or -1.
qint64 numberAtMost(QByteArrayView text, qint64 maximum)
{
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value <= maximum ? value : -1;
}

// The lines of a file, its end of line left out.
template<typename Visit>
void forEachLine(QByteArrayView text, Visit visit)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        visit(text.sliced(start, end - start));
        start = end + 1;
    }
}

QByteArrayView withoutBom(QByteArrayView text)
{
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

// The whole file, if it is a file of at most limit bytes. The size is looked
// at before reading, and no more than limit + 1 bytes are read, should the
// file grow meanwhile.
std::optional<QByteArray> readAtMost(const QString &path, qint64 limit, QString *why)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        *why = path + QStringLiteral(": not a file");
        return std::nullopt;
    }
    if (info.size() > limit) {
        *why = path + QStringLiteral(": larger than %1 bytes").arg(limit);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *why = path + QStringLiteral(": cannot be read");
        return std::nullopt;
    }
    // As much as its size said, not the limit: Qt would reserve the whole
    // limit and keep it reserved. A file that grew meanwhile is read on.
    QByteArray bytes = file.read(info.size() + 1);
    if (bytes.size() > info.size())
        bytes += file.read(limit + 1 - bytes.size());
    if (bytes.size() > limit) {
        *why = path + QStringLiteral(": larger than %1 bytes").arg(limit);
        return std::nullopt;
    }
    return bytes;
}

} // namespace

QString affProblem(QByteArrayView aff)
{
    if (aff.size() > maxAffBytes)
        return QStringLiteral("the .aff is larger than %1 bytes").arg(maxAffBytes);
    QString problem;
    int breaks = 0;
    QHash<QByteArray, int> affixes;
    forEachLine(withoutBom(aff), [&](QByteArrayView line) {
        if (!problem.isEmpty())
            return;
        const QList<QByteArrayView> fields = fieldsOf(line);
        if (fields.isEmpty())
            return;
        const QByteArray option = fields[0].toByteArray().toUpper();
        for (const NumberOption &number : numberOptions) {
            if (option == number.name && numberAtMost(fields.value(1), number.maximum) < 0)
                problem = QString::fromLatin1(option) + QStringLiteral(" is not a number from 0 to %1")
                                                                .arg(number.maximum);
        }
        if (std::find(compounding.begin(), compounding.end(), option) != compounding.end())
            problem = QString::fromLatin1(option) + QStringLiteral(": compound words are not French");
        if (option == "SET"
            && (fields.size() != 2
                || std::find(encodings.begin(), encodings.end(), fields[1].toByteArray().toUpper()) == encodings.end()))
            problem = QStringLiteral("SET names no encoding of French text");
        // An entry: SFX flag stripped added[/flags] condition; its header has
        // four fields.
        if ((option == "SFX" || option == "PFX") && fields.size() >= 5) {
            const qsizetype slash = fields[3].indexOf('/');
            const QByteArrayView added = slash < 0 ? fields[3] : fields[3].first(slash);
            if (++affixes[option + ' ' + added.toByteArray()] > maxSameAffix)
                problem = QStringLiteral("more than %1 affixes add %2").arg(maxSameAffix).arg(QString::fromUtf8(added));
        }
        if (option == "BREAK") {
            // The first BREAK line holds their number, the others a pattern.
            if (++breaks > maxBreaks + 1)
                problem = QStringLiteral("more than %1 BREAK patterns").arg(maxBreaks);
            else if (breaks > 1 && breaksAtLetters(fields.value(1)))
                problem = QStringLiteral("a BREAK pattern holds letters");
        }
    });
    return problem;
}

QString dicProblem(QByteArrayView dic)
{
    if (dic.size() > maxDicBytes)
        return QStringLiteral("the .dic is larger than %1 bytes").arg(maxDicBytes);
    const QByteArrayView text = withoutBom(dic);
    qsizetype firstEnd = text.indexOf('\n');
    if (firstEnd < 0)
        firstEnd = text.size();
    const QList<QByteArrayView> first = fieldsOf(text.first(firstEnd));
    const qsizetype lines = text.count('\n') + 1;
    if (first.size() != 1 || numberAtMost(first[0], lines + declaredWordsSlack) < 0)
        return QStringLiteral("the .dic does not start with its number of words (%1 lines)").arg(lines);
    return {};
}

QString encodingProblem(QByteArrayView aff, QByteArrayView dic)
{
    bool utf8Text = false;
    bool utf8Flags = false;
    forEachLine(withoutBom(aff), [&](QByteArrayView line) {
        const QList<QByteArrayView> fields = fieldsOf(line);
        const QByteArray option = fields.value(0).toByteArray().toUpper();
        const QByteArray value = fields.value(1).toByteArray().toUpper();
        if (option == "SET")
            utf8Text = utf8Text || value == "UTF-8" || value == "UTF8";
        if (option == "FLAG")
            utf8Flags = utf8Flags || value == "UTF-8" || value == "UTF8";
    });
    if (utf8Flags && !utf8Text)
        return QStringLiteral("UTF-8 flags in a file that is not UTF-8");
    if (utf8Text && (!aff.isValidUtf8() || !dic.isValidUtf8()))
        return QStringLiteral("the files are not the UTF-8 they declare");
    return {};
}

QString filesProblem(const DictionaryFiles &files)
{
    QString problem = affProblem(files.aff);
    if (problem.isEmpty())
        problem = dicProblem(files.dic);
    if (problem.isEmpty())
        problem = encodingProblem(files.aff, files.dic);
    return problem;
}

std::optional<DictionaryFiles> readDictionaryFiles(const QString &affPath, QString *why)
{
    QString ignored;
    if (!why)
        why = &ignored;
    const QString dicPath = affPath.chopped(4) + QStringLiteral(".dic");
    std::optional<QByteArray> aff = readAtMost(affPath, maxAffBytes, why);
    if (!aff)
        return std::nullopt;
    *why = affProblem(*aff);
    if (!why->isEmpty())
        return std::nullopt;
    std::optional<QByteArray> dic = readAtMost(dicPath, maxDicBytes, why);
    if (!dic)
        return std::nullopt;
    DictionaryFiles files{std::move(*aff), std::move(*dic)};
    *why = filesProblem(files);
    if (!why->isEmpty())
        return std::nullopt;
    return files;
}

QStringList frenchDictionaries(const QStringList &folders)
{
    QStringList found;
    QStringList seen;
    // fr is Debian's name; fr_FR that of most other systems and of LibreOffice.
    for (const QString &folder : folders) {
        for (const QString &name : {QStringLiteral("fr"), QStringLiteral("fr_FR")}) {
            const QString aff = QDir(folder).filePath(name + QStringLiteral(".aff"));
            if (!QFileInfo(aff).isFile() || !QFileInfo(QDir(folder).filePath(name + QStringLiteral(".dic"))).isFile())
                continue;
            const QString same = QFileInfo(aff).canonicalFilePath();
            if (seen.contains(same))
                continue;
            seen << same;
            found << aff;
        }
    }
    return found;
}
