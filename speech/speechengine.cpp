/*
 * Hands the windows the installed engine while it still exists (QPointer clears when it is
 * destroyed), else one QtSpeechEngine made lazily and parented to the application.
 */
#include "speechengine.h"

#include "qtspeechengine.h"

#include <QCoreApplication>
#include <QPointer>

namespace {
QPointer<SpeechEngine> installe;
}

void setSpeechEngine(SpeechEngine *engine)
{
    installe = engine;
}

SpeechEngine &speechEngine()
{
    if (installe)
        return *installe;
    static QPointer<QtSpeechEngine> reel;
    if (!reel)
        reel = new QtSpeechEngine(QCoreApplication::instance());
    return *reel;
}
