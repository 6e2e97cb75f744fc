#pragma once

#include "grammarprovider.h"

#include <QHash>
#include <QTimer>

#include <algorithm>

// Stands in for the grammar checker while it lives: records every check,
// and answers each on the next turn of the event loop, once Ready, with a
// mistake at every place where a text given to addMistake() occurs. Like the
// real one, only the latest check of an id is answered. It starts Ready at
// once, unless startsAs says otherwise.
class FakeGrammar final : public GrammarProvider
{
public:
    struct Asked {
        quint64 id;
        QString text;
    };

    FakeGrammar() { setGrammarProvider(this); }
    ~FakeGrammar() override { setGrammarProvider(nullptr); }
    FakeGrammar(const FakeGrammar &) = delete;
    FakeGrammar &operator=(const FakeGrammar &) = delete;

    State state() const override { return m_state; }
    QString reason() const override { return m_state == State::Unavailable ? grammarUnavailableReason() : QString(); }
    void start() override
    {
        if (m_state == State::NotStarted)
            setState(startsAs);
    }
    void check(quint64 id, const QString &text) override
    {
        asked.append({id, text});
        if (m_state == State::Unavailable)
            return;
        const int number = ++m_count;
        m_latest.insert(id, number);
        QTimer::singleShot(0, this, [this, id, text, number] {
            if (m_state != State::Ready || m_latest.value(id) != number)
                return;
            m_latest.remove(id);
            emit checked(id, text, mistakesIn(text));
        });
    }

    // Every occurrence of wrong is a mistake, with these suggestions.
    void addMistake(const QString &wrong, const QStringList &suggestions)
    {
        m_mistakes.insert(wrong, suggestions);
    }
    void setState(State state)
    {
        if (m_state == state)
            return;
        m_state = state;
        emit stateChanged();
    }

    State startsAs = State::Ready;
    QList<Asked> asked;

private:
    QList<GrammarError> mistakesIn(const QString &text) const
    {
        QList<GrammarError> errors;
        for (auto m = m_mistakes.cbegin(); m != m_mistakes.cend(); ++m) {
            for (qsizetype at = text.indexOf(m.key()); at >= 0; at = text.indexOf(m.key(), at + 1))
                errors.append({at, at + m.key().size(), QStringLiteral("Erreur de grammaire."), m.value()});
        }
        std::sort(errors.begin(), errors.end(), [](const GrammarError &a, const GrammarError &b) { return a.start < b.start; });
        return errors;
    }

    State m_state = State::NotStarted;
    int m_count = 0;
    QHash<quint64, int> m_latest;
    QHash<QString, QStringList> m_mistakes;
};
