#include "suggestionsahead.h"

#include <algorithm>

namespace {

// Words waiting at most; the pupil looks at the latest.
constexpr std::size_t maxWaiting = 8;
// Answers kept; far more than a session's mistakes.
constexpr std::size_t maxReady = 2000;

// The elided article or pronoun at the start of a word ("l'", "qu'"), or 0.
qsizetype elisionLength(const QString &word)
{
    static const QStringList elisions = {
            QStringLiteral("l'"), QStringLiteral("d'"), QStringLiteral("j'"), QStringLiteral("m'"),
            QStringLiteral("n'"), QStringLiteral("s'"), QStringLiteral("t'"), QStringLiteral("c'"),
            QStringLiteral("qu'"), QStringLiteral("lorsqu'"), QStringLiteral("puisqu'"),
            QStringLiteral("jusqu'"), QStringLiteral("quoiqu'")};
    for (const QString &e : elisions) {
        if (word.size() > e.size() && word.startsWith(e, Qt::CaseInsensitive))
            return e.size();
    }
    return 0;
}

} // namespace

QStringList dictionarySuggestions(const Speller &speller, const QString &form)
{
    // The elided word alone is far quicker to correct than the whole, and
    // the pupil's "l'" or "qu'" stays as it was.
    const qsizetype elision = elisionLength(form);
    if (elision > 0 && !speller.isCorrect(form.mid(elision))) {
        QStringList found = speller.suggestions(form.mid(elision));
        for (QString &s : found)
            s.prepend(form.left(elision));
        return found;
    }
    return speller.suggestions(form);
}

SuggestionsAhead::SuggestionsAhead(std::shared_ptr<const Speller> speller)
    : m_speller(std::move(speller))
    , m_thread([this] { work(); })
{
}

SuggestionsAhead::~SuggestionsAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SuggestionsAhead::want(const QString &form)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_ready.count(form) != 0 || m_working == form)
            return;
        const auto there = std::find(m_waiting.begin(), m_waiting.end(), form);
        if (there != m_waiting.end())
            m_waiting.erase(there);
        m_waiting.push_front(form);
        if (m_waiting.size() > maxWaiting)
            m_waiting.pop_back();
    }
    m_wake.notify_all();
}

std::optional<QStringList> SuggestionsAhead::take(const QString &form)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [&] { return m_working != form; });
    if (const auto ready = m_ready.find(form); ready != m_ready.end())
        return ready->second;
    // Not worth waiting for: the caller works it out at once.
    const auto there = std::find(m_waiting.begin(), m_waiting.end(), form);
    if (there != m_waiting.end())
        m_waiting.erase(there);
    return std::nullopt;
}

void SuggestionsAhead::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
        if (m_stop)
            return;
        const QString word = m_waiting.front();
        m_working = word;
        m_waiting.pop_front();
        lock.unlock();
        QStringList found = dictionarySuggestions(*m_speller, word);
        lock.lock();
        if (m_ready.size() >= maxReady)
            m_ready.clear();
        m_ready.emplace(word, std::move(found));
        m_working.clear();
        m_wake.notify_all();
    }
}
