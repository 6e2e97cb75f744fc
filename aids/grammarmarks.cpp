#include "grammarmarks.h"

#include <utility>

namespace {

// Answers kept: far more paragraphs than a story holds.
constexpr int answersKept = 5000;

} // namespace

GrammarMarks::GrammarMarks(QObject *parent)
    : MarkProvider(parent)
    , m_answers(answersKept)
{
    m_pause.setSingleShot(true);
    m_pause.setInterval(pauseMs);
    connect(&m_pause, &QTimer::timeout, this, &GrammarMarks::send);
}

GrammarProvider &GrammarMarks::provider()
{
    GrammarProvider &installed = grammarProvider();
    if (m_provider != &installed) {
        if (m_provider)
            disconnect(m_provider, nullptr, this, nullptr);
        m_provider = &installed;
        m_answers.clear();
        m_waiting.clear();
        m_sent.clear();
        connect(&installed, &GrammarProvider::checked, this, &GrammarMarks::answered);
        connect(&installed, &GrammarProvider::stateChanged, this, &GrammarMarks::stateChanged);
    }
    return installed;
}

QString GrammarMarks::unavailable() const
{
    const GrammarProvider &installed = grammarProvider();
    return installed.state() == GrammarProvider::State::Unavailable ? installed.reason() : QString();
}

QList<Mark> GrammarMarks::marks(const QString &text, qsizetype, quint64 paragraph)
{
    QList<Mark> found;
    if (provider().state() == GrammarProvider::State::Unavailable || text.trimmed().isEmpty())
        return found;
    if (const QList<GrammarError> *errors = m_answers.object(text)) {
        for (const GrammarError &error : *errors)
            found.append({error.start, error.end - error.start});
        return found;
    }
    if (provider().state() == GrammarProvider::State::NotStarted)
        provider().start();
    m_waiting.insert(paragraph, text);
    m_pause.start();
    return found;
}

// Out of view, grammar waits until the pupil comes: a whole story sent at
// once would keep the checker busy for minutes.
QList<Mark> GrammarMarks::knownMarks(const QString &text, quint64)
{
    QList<Mark> found;
    if (provider().state() == GrammarProvider::State::Unavailable)
        return found;
    if (const QList<GrammarError> *errors = m_answers.object(text)) {
        for (const GrammarError &error : *errors)
            found.append({error.start, error.end - error.start});
    }
    return found;
}

std::optional<Correction> GrammarMarks::correctionAt(const QString &paragraph, qsizetype position)
{
    const QList<GrammarError> *errors = m_answers.object(paragraph);
    if (!errors || provider().state() == GrammarProvider::State::Unavailable)
        return std::nullopt;
    for (const GrammarError &error : *errors) {
        if (position >= error.start && position <= error.end)
            return Correction{{error.start, error.end - error.start}, error.message, error.suggestions, false};
    }
    return std::nullopt;
}

// Checks asked before the checker is ready wait in it.
void GrammarMarks::send()
{
    // Asked once, before the walk: a checker that changed empties m_waiting.
    GrammarProvider &checker = provider();
    for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it) {
        checker.check(it.key(), it.value());
        m_sent.insert(it.key(), it.value());
    }
    m_waiting.clear();
}

void GrammarMarks::answered(quint64 paragraph, const QString &text, const QList<GrammarError> &errors)
{
    if (m_sent.value(paragraph) == text)
        m_sent.remove(paragraph);
    m_answers.insert(text, new QList<GrammarError>(errors));
    emit paragraphChecked(text);
}

// Ready: what was asked and not answered is asked again (a checker that
// changes state answers nothing asked before), and only that: the marks
// known stay, or come back if Unavailable took them. Unavailable: the blue
// marks go.
void GrammarMarks::stateChanged()
{
    const GrammarProvider::State state = provider().state();
    if (state == GrammarProvider::State::Ready) {
        for (auto it = m_sent.cbegin(); it != m_sent.cend(); ++it) {
            if (!m_waiting.contains(it.key()))
                m_waiting.insert(it.key(), it.value());
        }
        m_sent.clear();
        send();
        if (std::exchange(m_marksGone, false))
            emit changed();
    } else if (state == GrammarProvider::State::Unavailable) {
        m_marksGone = true;
        emit changed();
    }
}
