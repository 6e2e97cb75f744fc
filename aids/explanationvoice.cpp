/*
 * Speaks a mark's explanation with the shared speech engine: at once when ready, dropped when
 * unavailable, otherwise once the engine reports it is ready.
 */
#include "explanationvoice.h"

#include "speechengine.h"

#include <memory>

void sayExplanation(const QString &explanation)
{
    SpeechEngine &engine = speechEngine();
    switch (engine.status()) {
    case SpeechEngine::Status::Ready:
        // Any speech under way is stopped first.
        engine.stop();
        engine.say(explanation);
        return;
    case SpeechEngine::Status::Unavailable:
        return;
    case SpeechEngine::Status::NotStarted:
    case SpeechEngine::Status::Starting:
        break;
    }
    // Said once the voice is made; forgotten if it cannot be.
    const auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = QObject::connect(&engine, &SpeechEngine::statusChanged, &engine, [&engine, explanation, waiting] {
        if (engine.status() == SpeechEngine::Status::Ready)
            engine.say(explanation);
        else if (engine.status() != SpeechEngine::Status::Unavailable)
            return;
        // Reached only on Ready or Unavailable, so the lambda stops listening after speaking once
        // or giving up.
        QObject::disconnect(*waiting);
    });
    // While Starting, start is already under way and is not called again.
    if (engine.status() == SpeechEngine::Status::NotStarted)
        engine.start();
}
