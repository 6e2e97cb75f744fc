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

// Whether a checker's mark is on the coach's words or on a word next to them
// (one word between at most, no punctuation): there the checker answers the
// pupil's mistake itself ("sont cahier" asks "cahiers"), and its fix would
// teach a wrong one once the coach's is taken.
bool besideCoach(const QString &text, const Mark &mark, const QList<Mark> &coached)
{
    for (const Mark &own : coached) {
        if (overlaps(own.start, own.length, mark))
            return true;
        const qsizetype from = std::min(own.start + own.length, mark.start + mark.length);
        const qsizetype to = std::max(own.start, mark.start);
        if (from > to)
            continue;
        const QString between = text.mid(from, to - from).trimmed();
        bool punctuation = false;
        for (const QChar c : between)
            punctuation = punctuation || c.isPunct();
        if (!punctuation && !between.contains(u' '))
            return true;
    }
    return false;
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
        if (!besideCoach(text, mark, coached))
            found.append(mark);
    }
    std::sort(found.begin(), found.end(), [](const Mark &a, const Mark &b) { return a.start < b.start; });
    return found;
}

std::optional<Correction> CoachedGrammar::correctionAt(const QString &paragraph, qsizetype position)
{
    const std::optional<Correction> checked =
            m_checker->unavailable().isEmpty() ? m_checker->correctionAt(paragraph, position) : std::nullopt;
    QList<CoachMark> coachMarks;
    if (m_coach)
        coachMarks = m_coach->check(paragraph);
    if (!coachMarks.isEmpty()) {
        for (const CoachMark &mark : std::as_const(coachMarks)) {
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
    // The checker's alone: in child words too where its kind is known. Next
    // to the coach's words, it has none (see besideCoach).
    QList<Mark> coached;
    for (const CoachMark &mark : std::as_const(coachMarks))
        coached.append({mark.start, mark.length});
    if (checked && besideCoach(paragraph, checked->where, coached))
        return std::nullopt;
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
