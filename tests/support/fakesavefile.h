/*
 * Registers itself as the save-file question while it lives and returns answer for every call,
 * ignoring all four arguments; a test may change answer between calls.
 */
#pragma once

#include "savefilequestion.h"

#include <QString>

#include <utility>

// Stands in for the save dialog: answers with one path.
class FakeSaveFile final : public SaveFileQuestion
{
public:
    explicit FakeSaveFile(QString chemin)
        : answer(std::move(chemin))
    {
        setSaveFileQuestion(this);
    }
    ~FakeSaveFile() override { setSaveFileQuestion(nullptr); }
    FakeSaveFile(const FakeSaveFile &) = delete;
    FakeSaveFile &operator=(const FakeSaveFile &) = delete;

    QString ask(QWidget *, const QString &, const QString &, const QString &) override { return answer; }
    QString answer;
};
