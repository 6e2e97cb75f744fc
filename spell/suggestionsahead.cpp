#include "suggestionsahead.h"

#include "detachedwork.h"
#include "spellwords.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

// Words waiting at most; the pupil looks at the latest.
constexpr std::size_t maxWaiting = 8;
// Answers kept; far more than a session's mistakes.
constexpr std::size_t maxReady = 2000;

} // namespace

QStringList dictionarySuggestions(const Speller &speller, const QString &form, bool thorough)
{
    const auto suggest = [&](const QString &word) {
        return thorough ? speller.thoroughSuggestions(word) : speller.suggestions(word);
    };
    if (form.size() > maxWordLength)
        return {};
    // The elided word alone is far quicker to correct than the whole, and
    // the pupil's "l'" or "qu'" stays as it was.
    const qsizetype elision = elisionLength(form);
    if (elision > 0 && !speller.isCorrect(form.mid(elision))) {
        QStringList found = suggest(form.mid(elision));
        for (QString &s : found)
            s.prepend(form.left(elision));
        // A word cut by an apostrophe it never had ("l'endemain").
        if (const QString whole = QString(form).remove(u'\''); speller.isCorrect(whole))
            found.prepend(whole);
        return found;
    }
    return suggest(form);
}

// What the worker and its owner share; the worker keeps it alive.
struct SuggestionsAhead::Shared {
    explicit Shared(SpellerLoader l)
        : load(std::move(l))
    {
    }

    void work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stop || !waiting.empty(); });
            if (stop)
                return;
            const QString word = waiting.front();
            working = word;
            waiting.pop_front();
            lock.unlock();
            QStringList found;
            try {
                if (!speller && load)
                    speller = std::exchange(load, nullptr)();
                if (speller)
                    found = dictionarySuggestions(*speller, word, true);
            } catch (const std::exception &) {
                // Out of memory inside the dictionary: no suggestion, and
                // the program goes on (anything thrown here would end it).
            }
            lock.lock();
            if (ready.size() >= maxReady)
                ready.clear();
            ready.emplace(word, std::move(found));
            working.clear();
            wake.notify_all();
        }
    }

    // Only the worker touches these.
    SpellerLoader load;
    std::shared_ptr<const Speller> speller;
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<QString> waiting;
    QString working;
    std::unordered_map<QString, QStringList> ready;
    bool stop = false;
};

SuggestionsAhead::SuggestionsAhead(std::shared_ptr<const Speller> speller)
    : SuggestionsAhead([speller = std::move(speller)] { return speller; })
{
}

SuggestionsAhead::SuggestionsAhead(SpellerLoader load)
    : m_shared(std::make_shared<Shared>(std::move(load)))
{
    startDetached([shared = m_shared] { shared->work(); });
}

SuggestionsAhead::~SuggestionsAhead()
{
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->stop = true;
    }
    m_shared->wake.notify_all();
}

void SuggestionsAhead::want(const QString &form)
{
    {
        const std::lock_guard lock(m_shared->mutex);
        if (m_shared->ready.count(form) != 0 || m_shared->working == form)
            return;
        std::deque<QString> &waiting = m_shared->waiting;
        const auto there = std::find(waiting.begin(), waiting.end(), form);
        if (there != waiting.end())
            waiting.erase(there);
        waiting.push_front(form);
        if (waiting.size() > maxWaiting)
            waiting.pop_back();
    }
    m_shared->wake.notify_all();
}

std::optional<QStringList> SuggestionsAhead::take(const QString &form, std::chrono::milliseconds wait)
{
    Shared &shared = *m_shared;
    std::unique_lock lock(shared.mutex);
    const auto pending = [&] {
        return shared.working == form
               || std::find(shared.waiting.begin(), shared.waiting.end(), form) != shared.waiting.end();
    };
    shared.wake.wait_for(lock, wait, [&] { return shared.ready.count(form) != 0 || !pending(); });
    if (const auto ready = shared.ready.find(form); ready != shared.ready.end())
        return ready->second;
    // Still pending, it stays so: the next menu on this word may find it.
    return std::nullopt;
}
