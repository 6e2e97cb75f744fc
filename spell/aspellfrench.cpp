/*
 * Wraps GNU Aspell's French dictionary as a Speller. load() sets the language to French, the
 * encoding to UTF-8 and the suggestion mode to normal, then hands the resulting speller to a
 * private constructor. The object owns that speller and frees it on destruction. Words cross the
 * boundary as UTF-8 bytes in both directions. Without FABLOTIN_ASPELL, load() returns nullptr and
 * the methods answer false or nothing.
 */
#include "aspellfrench.h"

#ifdef FABLOTIN_ASPELL

#include <aspell.h>

std::unique_ptr<AspellFrench> AspellFrench::load()
{
    AspellConfig *config = new_aspell_config();
    aspell_config_replace(config, "lang", "fr");
    aspell_config_replace(config, "encoding", "utf-8");
    aspell_config_replace(config, "sug-mode", "normal");
    AspellCanHaveError *made = new_aspell_speller(config);
    delete_aspell_config(config);
    // A failed creation still yields an object that must be freed; nullptr then tells the caller
    // no French dictionary could be had.
    if (aspell_error_number(made) != 0) {
        delete_aspell_can_have_error(made);
        return nullptr;
    }
    return std::unique_ptr<AspellFrench>(new AspellFrench(to_aspell_speller(made)));
}

AspellFrench::AspellFrench(AspellSpeller *speller)
    : m_speller(speller)
{
}

AspellFrench::~AspellFrench()
{
    delete_aspell_speller(m_speller);
}

bool AspellFrench::isCorrect(const QString &word) const
{
    const QByteArray utf8 = word.toUtf8();
    // Aspell answers 1, 0 or -1 on error, so an error counts as a wrong word.
    return aspell_speller_check(m_speller, utf8.constData(), int(utf8.size())) == 1;
}

QStringList AspellFrench::suggestions(const QString &word) const
{
    const QByteArray utf8 = word.toUtf8();
    QStringList result;
    const AspellWordList *found = aspell_speller_suggest(m_speller, utf8.constData(), int(utf8.size()));
    if (found == nullptr)
        return result;
    AspellStringEnumeration *each = aspell_word_list_elements(found);
    while (const char *s = aspell_string_enumeration_next(each))
        result.append(QString::fromUtf8(s));
    // Only the enumeration is freed here; the word list itself belongs to the speller.
    delete_aspell_string_enumeration(each);
    return result;
}

#else

// Built where aspell is not installed: no second opinion.
std::unique_ptr<AspellFrench> AspellFrench::load()
{
    return nullptr;
}

AspellFrench::AspellFrench(AspellSpeller *speller)
    : m_speller(speller)
{
}

AspellFrench::~AspellFrench() = default;

bool AspellFrench::isCorrect(const QString & /*word*/) const
{
    return false;
}

QStringList AspellFrench::suggestions(const QString & /*word*/) const
{
    return {};
}

#endif
