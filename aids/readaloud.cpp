/*
 * Reads a text aloud one sentence at a time: read splits the text, each said signal from the
 * shared engine leads to sayNext for the next sentence, and finish clears the state and emits
 * finished. The file-scope enCours names the one ReadAloud whose reading is live, so a new reading
 * first stops another window's. showState keeps the Escape action and every added speaker action
 * (enabled state, icon, tooltip, button names) in step with whether this object reads and whether
 * the engine has a voice.
 */
#include "readaloud.h"
#include "spokentext.h"

#include "speechengine.h"
#include "toolbaricon.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

const QString arreter = QStringLiteral("Arrêter la lecture");

// The one reading that the engine's answers are for: a window may open over
// another that reads.
ReadAloud *enCours = nullptr;

// The shortcut in the platform's own notation goes in brackets after the name; the name stands
// alone when the action has no shortcut.
QString avecTouche(const QString &nom, const QAction *action)
{
    const QString touche = action->shortcut().toString(QKeySequence::NativeText);
    return touche.isEmpty() ? nom : QStringLiteral("%1 (%2)").arg(nom, touche);
}

} // namespace

ReadAloud::ReadAloud(QWidget *window)
    : QObject(window)
    , m_engine(speechEngine())
{
    // Enabled only while reading: otherwise Escape does what it did (the
    // editor's close question).
    m_echap = new QAction(arreter, window);
    m_echap->setShortcut(QKeySequence(Qt::Key_Escape));
    m_echap->setShortcutContext(Qt::WindowShortcut);
    m_echap->setEnabled(false);
    window->addAction(m_echap);
    connect(m_echap, &QAction::triggered, this, &ReadAloud::stop);

    // When the engine reaches Ready after a start, the first sentence is said here, unless one is
    // already being said; losing the voice ends the reading as stopped.
    connect(&m_engine, &SpeechEngine::statusChanged, this, [this] {
        if (m_engine.status() == SpeechEngine::Status::Unavailable && isReading())
            finish(true);
        else if (m_engine.status() == SpeechEngine::Status::Ready && isReading() && !m_enAttente)
            sayNext();
        showState();
    });
    // The engine is shared, so its signals reach every ReadAloud; only the one still reading goes
    // on.
    connect(&m_engine, &SpeechEngine::said, this, [this] {
        if (!isReading())
            return;
        m_enAttente = false;
        sayNext();
    });
    connect(&m_engine, &SpeechEngine::failed, this, [this] {
        if (!isReading())
            return;
        m_enAttente = false;
        finish(true);
    });
}

// The window's buttons may be gone already: only the voice is stopped.
ReadAloud::~ReadAloud()
{
    if (m_enAttente)
        m_engine.stop();
    if (enCours == this)
        enCours = nullptr;
}

void ReadAloud::addButton(QAction *button, const QString &name)
{
    m_boutons.append({button, name, button->icon()});
    showState();
}

void ReadAloud::toggle(QAction *button, const QString &text)
{
    if (m_bouton == button) {
        stop();
        return;
    }
    read(button, text);
}

void ReadAloud::read(QAction *button, const QString &text)
{
    // This reading stops first, then another window's; that one's finish clears enCours before it
    // is set to this.
    stop();
    if (enCours)
        enCours->stop();
    m_texte = text;
    m_phrases = splitSentences(m_texte);
    // A text with no sentence ends at once with finished(false), and no reading is left under way.
    if (m_phrases.isEmpty()) {
        emit finished(false);
        return;
    }
    m_suivante = 0;
    m_bouton = button;
    enCours = this;
    showState();
    switch (m_engine.status()) {
    case SpeechEngine::Status::NotStarted:
        m_engine.start(); // says the first sentence once ready
        break;
    case SpeechEngine::Status::Ready:
        sayNext();
        break;
    case SpeechEngine::Status::Starting:
        break;
    // With no voice, the reading ends straight away as stopped.
    case SpeechEngine::Status::Unavailable:
        finish(true);
        break;
    }
}

void ReadAloud::stop()
{
    if (!isReading())
        return;
    if (m_enAttente)
        m_engine.stop();
    m_enAttente = false;
    finish(true);
}

void ReadAloud::sayNext()
{
    if (m_suivante >= m_phrases.size()) {
        finish(false);
        return;
    }
    // Example: with three sentences, the calls at m_suivante 0, 1 and 2 each say one; the fourth
    // call finds 3 and finishes as not stopped.
    const Sentence phrase = m_phrases.at(m_suivante++);
    emit sentenceStarted(phrase);
    // The window may have stopped the reading meanwhile.
    if (!isReading())
        return;
    m_enAttente = true;
    m_engine.say(spokenText(QStringView(m_texte).mid(phrase.start, phrase.length)));
}

void ReadAloud::finish(bool stopped)
{
    m_bouton = nullptr;
    enCours = nullptr;
    m_phrases.clear();
    showState();
    emit finished(stopped);
}

void ReadAloud::showState()
{
    // Without a voice, every button is disabled and its tooltip gives the engine's reason;
    // otherwise the reading button gets the stop name and picture, the others keep their own, and
    // each tooltip shows its shortcut.
    const bool sansVoix = m_engine.status() == SpeechEngine::Status::Unavailable;
    m_echap->setEnabled(isReading());
    for (const Bouton &bouton : std::as_const(m_boutons)) {
        QAction *action = bouton.action;
        if (!action)
            continue;
        const bool lit = action == m_bouton;
        const QString nom = lit ? arreter : bouton.nom;
        action->setEnabled(!sansVoix);
        action->setIcon(lit ? toolbarIcon(QStringLiteral("ArretLecture")) : bouton.image);
        action->setToolTip(sansVoix ? QStringLiteral("%1 : impossible, %2.").arg(bouton.nom, m_engine.reason())
                                    : avecTouche(nom, action));
        // Its buttons only: the bar and the window that hold the action
        // keep their own names.
        for (QObject *objet : action->associatedObjects()) {
            if (auto *widget = qobject_cast<QAbstractButton *>(objet))
                widget->setAccessibleName(nom);
        }
    }
}
