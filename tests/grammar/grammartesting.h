#pragma once

#include "grammarchecker.h"

#include <QObject>
#include <QProcess>
#include <QTest>

#include <optional>

// What a checker said: its answers and its states, in order.
struct Heard {
    struct Answer {
        quint64 id;
        QString text;
        QList<GrammarError> errors;
    };

    explicit Heard(GrammarProvider &checker)
    {
        QObject::connect(&checker, &GrammarProvider::checked, &guard,
                         [this](quint64 id, const QString &text, const QList<GrammarError> &errors) {
                             answers.append({id, text, errors});
                         });
        QObject::connect(&checker, &GrammarProvider::stateChanged, &guard,
                         [this, &checker] { states.append(checker.state()); });
    }

    // The answer for id, waited for up to timeout.
    std::optional<Answer> answerFor(quint64 id, int timeout = 5000)
    {
        const auto find = [&]() -> std::optional<Answer> {
            for (const Answer &a : answers)
                if (a.id == id)
                    return a;
            return std::nullopt;
        };
        if (!QTest::qWaitFor([&] { return find().has_value(); }, timeout))
            return std::nullopt;
        return find();
    }

    QObject guard;
    QList<Answer> answers;
    QList<GrammarProvider::State> states;
};

// Whether python3 on the PATH can import Grammalecte, as the checker's
// script does (Debian's folder included).
inline bool grammalecteInstalled()
{
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys; sys.path.append('/usr/lib/python3/dist-packages'); import grammalecte")});
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

// The real checker on the script of the source tree.
inline GrammarChecker::Setup realSetup()
{
    GrammarChecker::Setup setup;
    setup.script = QStringLiteral(FABLOTIN_GRAMMAR_SCRIPT);
    return setup;
}
