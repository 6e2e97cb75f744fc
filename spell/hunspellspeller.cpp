#include "dictionaryspeller.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <hunspell/hunspell.hxx>

#include <string>
#include <vector>

// The Windows engine: hunspell, which reads the dictionary from files only.
// The bytes it is given have been checked (readDictionaryFiles); it reads
// them from a private copy, so that what it reads is what was checked.

namespace {

// A path as hunspell opens it: built with MinGW, it hands the bytes to the
// narrow file functions, which read them in the system's ANSI code page
// (Windows-1252 on a French system, which holds an accented user name).
std::string hunspellPath(const QString &path)
{
#ifdef Q_OS_WIN
    return QDir::toNativeSeparators(path).toLocal8Bit().toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

struct DictionarySpeller::Engine {
    std::unique_ptr<Hunspell> dictionary;
    // Words go to hunspell in the dictionary's own encoding.
    bool utf8 = true;

    std::string encoded(const QString &word) const
    {
        return utf8 ? word.toStdString() : word.toLatin1().toStdString();
    }
    QString decoded(const std::string &word) const
    {
        return utf8 ? QString::fromStdString(word) : QString::fromLatin1(word.data(), qsizetype(word.size()));
    }
};

DictionarySpeller::DictionarySpeller(std::unique_ptr<Engine> engine) : m_engine(std::move(engine)) {}

DictionarySpeller::~DictionarySpeller() = default;

std::unique_ptr<DictionarySpeller> DictionarySpeller::load(const DictionaryFiles &files)
{
    QTemporaryDir folder;
    const QString aff = folder.filePath(QStringLiteral("fr.aff"));
    const QString dic = folder.filePath(QStringLiteral("fr.dic"));
    if (!folder.isValid() || !writeWhole(aff, files.aff) || !writeWhole(dic, files.dic))
        return nullptr;
    auto engine = std::make_unique<Engine>();
    engine->dictionary = std::make_unique<Hunspell>(hunspellPath(aff).c_str(), hunspellPath(dic).c_str());
    // The encodings readDictionaryFiles lets through: UTF-8, or one byte a
    // letter (ISO 8859-1, -15, Windows-1252), where French letters are Latin-1's.
    const std::string encoding = engine->dictionary->get_dict_encoding();
    engine->utf8 = encoding == "UTF-8" || encoding == "UTF8";
    return std::unique_ptr<DictionarySpeller>(new DictionarySpeller(std::move(engine)));
}

bool DictionarySpeller::isCorrect(const QString &word) const
{
    return m_engine->dictionary->spell(m_engine->encoded(word));
}

QStringList DictionarySpeller::suggestions(const QString &word) const
{
    const std::vector<std::string> found = m_engine->dictionary->suggest(m_engine->encoded(word));
    QStringList result;
    result.reserve(qsizetype(found.size()));
    for (const std::string &s : found)
        result.append(m_engine->decoded(s));
    return result;
}
