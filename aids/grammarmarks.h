#pragma once

#include "grammarprovider.h"
#include "markprovider.h"

#include <QCache>
#include <QHash>
#include <QPointer>
#include <QTimer>

// Grammar as a writing aid: the mistakes grammarProvider() finds, in blue,
// with its message and suggestions. A paragraph is sent once the pupil has
// paused on it a moment, its latest text only; answers are kept by text, so
// that a paragraph seen again is marked at once.
class GrammarMarks final : public MarkProvider
{
    Q_OBJECT
public:
    static constexpr int pauseMs = 250;

    explicit GrammarMarks(QObject *parent = nullptr);

    MarkKind kind() const override { return MarkKind::Grammar; }
    QString unavailable() const override;
    QList<Mark> marks(const QString &text, qsizetype caret, quint64 paragraph) override;
    QList<Mark> knownMarks(const QString &text, quint64 paragraph) override;
    std::optional<Correction> correctionAt(const QString &paragraph, qsizetype position) override;

private:
    // grammarProvider(), followed when a stand-in comes or goes.
    GrammarProvider &provider();
    void send();
    void answered(quint64 paragraph, const QString &text, const QList<GrammarError> &errors);
    void stateChanged();

    QPointer<GrammarProvider> m_provider;
    QCache<QString, QList<GrammarError>> m_answers;
    QHash<quint64, QString> m_waiting; // by paragraph, its latest text
    QHash<quint64, QString> m_sent;    // asked and not yet answered
    bool m_marksGone = false;          // Unavailable took the blue marks away
    QTimer m_pause;
};
