#include "coachedgrammar.h"

#include "childexplanations.h"
#include "detachedwork.h"
#include "spellchecker.h"

#include <QPromise>

namespace {

bool overlaps(qsizetype start, qsizetype length, const Mark &other)
{
    return start < other.start + other.length && other.start < start + length;
}

} // namespace

CoachedGrammar::CoachedGrammar(MarkProvider *checker, QObject *parent) : MarkProvider(parent), m_checker(checker)
{
    m_checker->setParent(this);
    connect(m_checker, &MarkProvider::changed, this, &MarkProvider::changed);
    connect(m_checker, &MarkProvider::paragraphChecked, this, &MarkProvider::paragraphChecked);
}

CoachedGrammar::~CoachedGrammar() = default;

// The checker's absence is said only when the coach cannot stand in.
QString CoachedGrammar::unavailable() const
{
    return (m_coach || !m_loadStarted || m_loading) ? QString() : m_checker->unavailable();
}

QList<Mark> CoachedGrammar::marks(const QString &text, qsizetype caret, quint64 paragraph)
{
    if (!m_loadStarted && !text.trimmed().isEmpty())
        startLoading();
    QList<Mark> found;
    if (m_coach) {
        for (const CoachMark &mark : m_coach->check(text))
            found.append({mark.start, mark.length});
    }
    if (!m_checker->unavailable().isEmpty())
        return found;
    const QList<Mark> coached = found;
    for (const Mark &mark : m_checker->marks(text, caret, paragraph)) {
        bool shared = false;
        for (const Mark &own : coached)
            shared = shared || overlaps(own.start, own.length, mark);
        if (!shared)
            found.append(mark);
    }
    std::sort(found.begin(), found.end(), [](const Mark &a, const Mark &b) { return a.start < b.start; });
    return found;
}

std::optional<Correction> CoachedGrammar::correctionAt(const QString &paragraph, qsizetype position)
{
    const std::optional<Correction> checked =
            m_checker->unavailable().isEmpty() ? m_checker->correctionAt(paragraph, position) : std::nullopt;
    if (m_coach) {
        for (const CoachMark &mark : m_coach->check(paragraph)) {
            if (position < mark.start || position > mark.start + mark.length)
                continue;
            Correction correction{{mark.start, mark.length}, mark.explanation, {mark.replacement}, false};
            correction.spoken = true;
            if (checked && overlaps(mark.start, mark.length, checked->where)) {
                correction.teacherNote = checked->message;
                // The checker's own fix, when it covers the same words and
                // says something else.
                if (checked->where == correction.where) {
                    for (const QString &suggestion : checked->suggestions) {
                        if (!correction.suggestions.contains(suggestion))
                            correction.suggestions.append(suggestion);
                    }
                }
            }
            return correction;
        }
    }
    // The checker's alone: in child words too where its kind is known.
    if (checked) {
        if (const QString words = childExplanationOfChecker(checked->message); !words.isEmpty()) {
            Correction correction = *checked;
            correction.teacherNote = checked->message;
            correction.message = words;
            correction.spoken = true;
            return correction;
        }
    }
    return checked;
}

void CoachedGrammar::setLexicon(std::shared_ptr<const Lexicon> lexicon)
{
    m_loading.reset();
    m_loadStarted = true;
    m_coach = lexicon ? std::make_unique<HomophoneCoach>(std::move(lexicon)) : nullptr;
    emit changed();
}

// The dictionary is read on a thread of its own, never waited for.
void CoachedGrammar::startLoading()
{
    m_loadStarted = true;
    const auto promise = std::make_shared<QPromise<std::shared_ptr<const Lexicon>>>();
    m_loading = std::make_unique<QFutureWatcher<std::shared_ptr<const Lexicon>>>();
    connect(m_loading.get(), &QFutureWatcher<std::shared_ptr<const Lexicon>>::finished, this, [this] {
        const QFuture<std::shared_ptr<const Lexicon>> future = m_loading->future();
        std::shared_ptr<const Lexicon> lexicon = future.resultCount() > 0 ? future.result() : nullptr;
        m_loading.reset();
        if (lexicon)
            m_coach = std::make_unique<HomophoneCoach>(std::move(lexicon));
        emit changed();
    });
    m_loading->setFuture(promise->future());
    startDetached([promise, folders = SpellChecker::defaultFolders()] {
        promise->start();
        promise->addResult(loadFrenchLexicon(folders));
        promise->finish();
    });
}
