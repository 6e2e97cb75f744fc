#pragma once

#include "homophonecoach.h"
#include "markprovider.h"

#include <QFutureWatcher>

#include <memory>

// The grammar aid the pupil meets: our homophone coach beside the grammar
// checker (Grammalecte, where there is one). Where both mark the same words,
// one mark and one message: the coach's, in child words, with the checker's
// suggestion after its own when it differs, and the checker's message kept
// for the teacher. Without the checker (Windows, no Python), the coach alone.
class CoachedGrammar final : public MarkProvider
{
    Q_OBJECT
public:
    // checker: the grammar checker's aid, owned from now on.
    explicit CoachedGrammar(MarkProvider *checker, QObject *parent = nullptr);
    ~CoachedGrammar() override;

    MarkKind kind() const override { return MarkKind::Grammar; }
    QString unavailable() const override;
    QList<Mark> marks(const QString &text, qsizetype caret, quint64 paragraph) override;
    std::optional<Correction> correctionAt(const QString &paragraph, qsizetype position) override;

    // The coach's lexicon given at once (tests, the command-line tool); the
    // dictionary is not read then.
    void setLexicon(std::shared_ptr<const Lexicon> lexicon);
    bool coachReady() const { return m_coach != nullptr; }

private:
    void startLoading();

    MarkProvider *m_checker;
    std::unique_ptr<HomophoneCoach> m_coach;
    std::unique_ptr<QFutureWatcher<std::shared_ptr<const Lexicon>>> m_loading;
    bool m_loadStarted = false;
};
