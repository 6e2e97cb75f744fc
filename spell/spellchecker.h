#pragma once

#include "dictionaryspeller.h"
#include "speller.h"
#include "suggestionsahead.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>

// What a menu shows of the suggestions found for word (as the pupil wrote
// it): up to five, best first, those that mayBeShown, each once, shaped as
// the pupil wrote the word. isRight tells whether a suggestion is a word
// once its first letter is lowered.
QStringList shownSuggestions(const QStringList &found, QStringView word, const Speller &speller,
                             const std::function<bool(const QString &)> &isRight);

// The one spell checker of the program, shared by both windows: the French
// dictionary, loaded in the background, and the words the session accepts
// besides it (the template's, the author's name, the words ignored).
//
// It owns no thread: the dictionary is read, and suggestions are worked out,
// on threads nobody waits for, so that neither destroying it nor the
// program's end waits on a dictionary however slow.
class SpellChecker : public QObject
{
    Q_OBJECT
public:
    enum class State { NotLoaded, Loading, Ready, Missing };

    explicit SpellChecker(QObject *parent = nullptr);
    // The windows' checker: made on first use as a child of the application,
    // which owns it and ends it with itself.
    static SpellChecker &shared();
    // Beside the program first, then the system's dictionary folders.
    static QStringList defaultFolders();

    State state() const { return m_state; }
    // Starts reading the dictionary on a worker thread; does nothing once
    // started. changed() tells when it is ready. A dictionary that cannot be
    // used (see loadFrenchDictionary) gives way to the next folder's, then to
    // none (Missing).
    void load();
    // Where load() looks; forgets the dictionary read so far.
    void setSearchFolders(const QStringList &folders);
    // Uses this speller at once; nullptr means there is no dictionary. With a
    // second one (another copy), suggestions are worked out ahead with it.
    void setSpeller(std::shared_ptr<const Speller> speller,
                    std::shared_ptr<const Speller> suggesting = nullptr);

    // True for a French word, an accepted one, a word with digits, and any
    // word while there is no dictionary. A word longer than maxWordLength is
    // wrong, without asking the dictionary.
    bool isCorrect(QStringView word) const;
    // Up to five, best first, written as the pupil wrote the word. Those not
    // worked out ahead are waited for a moment at most (menuWait): none when
    // they take longer.
    QStringList suggestions(QStringView word) const;
    // A wrong word the pupil may right-click soon.
    void suggestAhead(QStringView word);
    // Every word of text is right until the program ends.
    void acceptWords(QStringView text);

    // The longest a menu waits for its suggestions.
    static constexpr std::chrono::milliseconds menuWait = SuggestionsAhead::defaultWait;

signals:
    // The dictionary came, or words were accepted: texts must be checked again.
    void changed();

private:
    State m_state = State::NotLoaded;
    QStringList m_folders = defaultFolders();
    std::shared_ptr<const Speller> m_speller;
    std::unique_ptr<QFutureWatcher<FrenchDictionary>> m_loading;
    std::unique_ptr<SuggestionsAhead> m_ahead;
    QSet<QString> m_accepted;
    // Each word's answer, so that a long story is looked up once per word.
    mutable std::unordered_map<QString, bool> m_known;
};
