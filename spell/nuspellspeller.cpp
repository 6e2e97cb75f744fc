#include "dictionaryspeller.h"

#include <nuspell/dictionary.hxx>

#include <exception>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

// The Linux engine: nuspell, which reads the dictionary from memory.

namespace {

// Reads bytes in place: nuspell parses them once, with no second copy.
class BytesBuffer : public std::streambuf
{
public:
    explicit BytesBuffer(const QByteArray &bytes)
    {
        // Only read: the library puts back only what it has just read.
        char *begin = const_cast<char *>(bytes.constData());
        setg(begin, begin, begin + bytes.size());
    }
};

} // namespace

struct DictionarySpeller::Engine {
    nuspell::Dictionary dictionary;
};

DictionarySpeller::DictionarySpeller(std::unique_ptr<Engine> engine) : m_engine(std::move(engine)) {}

DictionarySpeller::~DictionarySpeller() = default;

std::unique_ptr<DictionarySpeller> DictionarySpeller::load(const DictionaryFiles &files)
{
    BytesBuffer affBuffer(files.aff);
    BytesBuffer dicBuffer(files.dic);
    std::istream aff(&affBuffer);
    std::istream dic(&dicBuffer);
    auto engine = std::make_unique<Engine>();
    try {
        engine->dictionary.load_aff_dic(aff, dic);
    } catch (const std::exception &) {
        // A damaged dictionary is as good as none.
        return nullptr;
    }
    return std::unique_ptr<DictionarySpeller>(new DictionarySpeller(std::move(engine)));
}

bool DictionarySpeller::isCorrect(const QString &word) const
{
    const QByteArray utf8 = word.toUtf8();
    return m_engine->dictionary.spell(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QStringList DictionarySpeller::suggestions(const QString &word) const
{
    const QByteArray utf8 = word.toUtf8();
    std::vector<std::string> found;
    m_engine->dictionary.suggest(std::string_view(utf8.constData(), std::size_t(utf8.size())), found);
    QStringList result;
    result.reserve(qsizetype(found.size()));
    for (const std::string &s : found)
        result.append(QString::fromStdString(s));
    return result;
}
