/*
 * Hands out the grammar checker in use: an installed one while it lives, else a GrammarChecker
 * made on first need as the application's child.
 */
#include "grammarprovider.h"

#include "grammarchecker.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<GrammarProvider> installed;
}

void setGrammarProvider(GrammarProvider *provider)
{
    installed = provider;
}

GrammarProvider &grammarProvider()
{
    if (installed)
        return *installed;
    // Only a guard: the application owns the checker.
    static QPointer<GrammarChecker> real;
    // Made again if the previous one was destroyed.
    if (!real)
        real = new GrammarChecker(QCoreApplication::instance());
    return *real;
}

QString grammarUnavailableReason()
{
    return QStringLiteral("Correcteur grammatical indisponible");
}
