/*
 * Hands out the installed aids; when none are installed, it makes a spelling aid and a coached
 * grammar aid once, parented to the application, and returns those two.
 */
#include "markprovider.h"

#include "coachedgrammar.h"
#include "grammarmarks.h"
#include "spellchecker.h"
#include "spellingprovider.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

QList<MarkProvider *> &installed()
{
    static QList<MarkProvider *> providers;
    return providers;
}

} // namespace

void setMarkProviders(const QList<MarkProvider *> &providers)
{
    installed() = providers;
}

QList<MarkProvider *> markProviders()
{
    if (!installed().isEmpty())
        return installed();
    // Only guards: the application owns the real aids.
    static QPointer<MarkProvider> orthographe;
    static QPointer<MarkProvider> grammaire;
    // The QPointers empty when the application deletes an aid, so the next call makes a new one
    // instead of returning a dangling pointer.
    if (!orthographe)
        orthographe = new SpellingProvider(SpellChecker::shared(), QCoreApplication::instance());
    if (!grammaire)
        grammaire = new CoachedGrammar(new GrammarMarks, QCoreApplication::instance());
    return {orthographe.data(), grammaire.data()};
}
