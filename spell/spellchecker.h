#pragma once

#include "speller.h"
#include "suggestionsahead.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>
#include <unordered_map>

// The one spell checker of the program, shared by both windows: the French
// dictionary, loaded in the background, and the words the session accepts
// besides it (the template's, the author's name, the words ignored).
class SpellChecker : public QObject
{
    Q_OBJECT
public:
    enum class State { NotLoaded, Loading, Ready, Missing };

    static SpellChecker &shared();
    // Beside the program first, then the system's dictionary folders.
    static QStringList defaultFolders();

    State state() const { return m_state; }
    // Starts reading the dictionary on a worker thread; does nothing once
    // started. changed() tells when it is ready.
    void load();
    // Where load() looks; forgets the dictionary read so far.
    void setSearchFolders(const QStringList &folders);
    // Uses this speller at once; nullptr means there is no dictionary. With a
    // second one (another copy), suggestions are worked out ahead with it.
    void setSpeller(std::shared_ptr<const Speller> speller,
                    std::shared_ptr<const Speller> suggesting = nullptr);

    // True for a French word, an accepted one, a word with digits, and any
    // word while there is no dictionary.
    bool isCorrect(QStringView word) const;
    // Up to five, best first, written as the pupil wrote the word.
    QStringList suggestions(QStringView word) const;
    // A wrong word the pupil may right-click soon.
    void suggestAhead(QStringView word);
    // Every word of text is right until the program ends.
    void acceptWords(QStringView text);

signals:
    // The dictionary came, or words were accepted: texts must be checked again.
    void changed();

private:
    SpellChecker();

    State m_state = State::NotLoaded;
    QStringList m_folders = defaultFolders();
    std::shared_ptr<const Speller> m_speller;
    using Spellers = std::pair<std::shared_ptr<const Speller>, std::shared_ptr<const Speller>>;
    QFutureWatcher<Spellers> m_loading;
    std::unique_ptr<SuggestionsAhead> m_ahead;
    QSet<QString> m_accepted;
    // Each word's answer, so that a long story is looked up once per word.
    mutable std::unordered_map<QString, bool> m_known;
};
