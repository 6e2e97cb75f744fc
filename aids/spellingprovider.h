#pragma once

#include "markprovider.h"

class SpellChecker;

// Spelling as a writing aid: the words SpellChecker does not know, with its
// suggestions and "Ignorer".
class SpellingProvider final : public MarkProvider
{
    Q_OBJECT
public:
    explicit SpellingProvider(SpellChecker &checker, QObject *parent = nullptr);

    MarkKind kind() const override { return MarkKind::Spelling; }
    QString unavailable() const override;
    QList<Mark> marks(const QString &paragraph, qsizetype caret, quint64) override;
    QList<Mark> knownMarks(const QString &paragraph, quint64) override;
    std::optional<Correction> correctionAt(const QString &paragraph, qsizetype position) override;
    void ignore(const QString &word) override;

private:
    QList<Mark> wrongWords(const QString &paragraph, qsizetype caret, bool ahead);

    SpellChecker &m_checker;
};
