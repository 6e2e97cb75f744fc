/*
 * Reads the French dictionary in the background and answers spelling questions from it
 * synchronously. load() runs loadFrenchDictionary on a detached thread and passes the result to
 * setSpeller through a future watcher. setSpeller and setSearchFolders drop the cached answers and
 * emit changed(), so texts are checked again. isCorrect looks at accepted words first, then at the
 * m_known cache, then at the dictionary. suggestions takes worked-out-ahead answers from
 * SuggestionsAhead when a second speller exists, or computes them on the spot, then passes them
 * through shownSuggestions for the menu.
 */
#include "spellchecker.h"

#include "childsuggestions.h"
#include "detachedwork.h"
#include "dictionaryspeller.h"
#include "spellwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPromise>

#include <algorithm>

namespace {

constexpr int maxSuggestions = 5;
// Answers kept; a story has far fewer different words.
constexpr std::size_t maxKnown = 200'000;

bool hasDigit(QStringView word)
{
    return std::any_of(word.begin(), word.end(), [](QChar c) { return c.isDigit(); });
}

// Only the first character is lowered ("Paris" gives "paris"); an empty word comes back unchanged.
QString lowerFirst(QString word)
{
    if (!word.isEmpty())
        word[0] = word[0].toLower();
    return word;
}

} // namespace

QStringList shownSuggestions(const QStringList &found, QStringView word, const Speller &speller,
                             const std::function<bool(const QString &)> &isRight)
{
    const QString form = dictionaryForm(word);
    QStringList result;
    for (const QString &s : found) {
        if (!mayBeShown(s, form, speller))
            continue;
        // The lowered suggestion decides whether shapedLike may lower its first letter: for the
        // word "paris" and the suggestion "Paris", "paris" is not right, so "Paris" keeps its
        // capital.
        const QString shaped = shapedLike(s, word, isRight(lowerFirst(dictionaryForm(s))));
        // Shaping can make two suggestions equal, or equal to the pupil's own word; each of those
        // is dropped.
        if (shaped != word && !result.contains(shaped))
            result.append(shaped);
        if (result.size() == maxSuggestions)
            break;
    }
    return result;
}

SpellChecker::SpellChecker(QObject *parent)
    : QObject(parent)
{
}

SpellChecker &SpellChecker::shared()
{
    // Only a guard: the application owns the checker.
    static QPointer<SpellChecker> checker;
    // The QPointer becomes null once the application deletes the checker, and a new one is then
    // made.
    if (!checker)
        checker = new SpellChecker(QCoreApplication::instance());
    return *checker;
}

QStringList SpellChecker::defaultFolders()
{
    const QString programme = QCoreApplication::applicationDirPath();
    QStringList folders = {programme + QStringLiteral("/dictionnaires"), programme};
#ifndef Q_OS_WIN
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/local/share/hunspell")
            << QStringLiteral("/usr/share/myspell") << QStringLiteral("/usr/share/myspell/dicts")
            << QStringLiteral("/opt/homebrew/share/hunspell");
#endif
    return folders;
}

void SpellChecker::load()
{
    if (m_state != State::NotLoaded)
        return;
    m_state = State::Loading;
    // Not Qt's thread pool: the application's end waits for that one.
    const auto promise = std::make_shared<QPromise<FrenchDictionary>>();
    m_loading = std::make_unique<QFutureWatcher<FrenchDictionary>>();
    connect(m_loading.get(), &QFutureWatcher<FrenchDictionary>::finished, this, [this] {
        // A dictionary given meanwhile (setSpeller) stays.
        if (m_state != State::Loading)
            return;
        const QFuture<FrenchDictionary> future = m_loading->future();
        // With no result, an empty FrenchDictionary is passed on.
        const FrenchDictionary found = future.resultCount() > 0 ? future.result() : FrenchDictionary{};
        setSpeller(found.checking);
        // This must come after setSpeller, which resets m_ahead.
        if (m_speller && found.loadSuggesting)
            m_ahead = std::make_unique<SuggestionsAhead>(found.loadSuggesting);
    });
    m_loading->setFuture(promise->future());
    // The folders are copied, so a later setSearchFolders cannot change this read. The lambda
    // holds the promise, so the promise outlives the watcher.
    startDetached([promise, folders = m_folders] {
        promise->start();
        promise->addResult(loadFrenchDictionary(folders));
        promise->finish();
    });
}

void SpellChecker::setSearchFolders(const QStringList &folders)
{
    // A dictionary still being read is forgotten, not waited for.
    m_loading.reset();
    m_folders = folders;
    m_speller.reset();
    m_known.clear();
    m_state = State::NotLoaded;
    emit changed();
}

void SpellChecker::setSpeller(std::shared_ptr<const Speller> speller, std::shared_ptr<const Speller> suggesting)
{
    // Destroying the old SuggestionsAhead tells its worker to stop.
    m_ahead.reset();
    if (speller && suggesting)
        m_ahead = std::make_unique<SuggestionsAhead>(std::move(suggesting));
    m_speller = std::move(speller);
    m_known.clear();
    m_state = m_speller ? State::Ready : State::Missing;
    emit changed();
}

bool SpellChecker::isCorrect(QStringView word) const
{
    if (!m_speller || word.isEmpty() || hasDigit(word))
        return true;
    const QString form = dictionaryForm(word);
    // An accepted "chat" also covers "Chat" at the start of a sentence, but an accepted "Chat"
    // does not cover "chat".
    if (m_accepted.contains(form) || m_accepted.contains(lowerFirst(form)))
        return true;
    if (const auto known = m_known.find(form); known != m_known.end())
        return known->second;
    // A full cache is emptied all at once rather than trimmed.
    if (m_known.size() >= maxKnown)
        m_known.clear();
    // A word over maxWordLength is cached as wrong without being looked up.
    const bool correct = form.size() <= maxWordLength && m_speller->isCorrect(form);
    m_known.emplace(form, correct);
    return correct;
}

QStringList SpellChecker::suggestions(QStringView word) const
{
    if (!m_speller)
        return {};
    const QString form = dictionaryForm(word);
    // want puts the word first in the queue, so take does not wait behind older words.
    if (m_ahead)
        m_ahead->want(form);
    // Without a second dictionary (tests, benchmarks), there and then.
    const std::optional<QStringList> found =
            m_ahead ? m_ahead->take(form, menuWait) : dictionarySuggestions(*m_speller, form);
    // Nothing came within menuWait: the menu shows no suggestion.
    if (!found)
        return {};
    return shownSuggestions(*found, word, *m_speller, [this](const QString &s) { return isCorrect(s); });
}

void SpellChecker::suggestAhead(QStringView word)
{
    if (m_ahead && word.size() <= maxWordLength)
        m_ahead->want(dictionaryForm(word));
}

void SpellChecker::acceptWords(QStringView text)
{
    bool added = false;
    for (const WordSpan &span : wordsOf(text)) {
        const QString form = dictionaryForm(text.mid(span.start, span.length));
        // Words are stored in dictionary form, the form isCorrect looks up.
        if (!hasDigit(form) && !m_accepted.contains(form)) {
            m_accepted.insert(form);
            added = true;
        }
    }
    // Without a dictionary nothing is underlined: nothing to check again.
    if (added && m_speller)
        emit changed();
}
