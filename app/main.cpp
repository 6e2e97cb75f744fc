#include "coachedgrammar.h"
#include "espaceenseignant.h"
#include "fablotin.h"
#include "frenchtranslation.h"
#include "grammarmarks.h"
#include "markprovider.h"
#include "sessionend.h"
#include "speechengine.h"
#include "spellchecker.h"
#include "spellingprovider.h"
#include "version.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fablotin"));
    QApplication::setApplicationVersion(QStringLiteral(FABLOTIN_VERSION_STRING));
    installFrenchTranslation(app);
    // The aids of every text box, in the order of their menu entries. Each
    // starts its work (a dictionary, a child process) on the first words.
    // Grammar is the homophone coach beside Grammalecte.
    setMarkProviders({new SpellingProvider(SpellChecker::shared(), &app),
                      new CoachedGrammar(new GrammarMarks, &app)});

    // The teacher's window has its own way in, which the pupils' window never
    // leads to.
    if (QApplication::arguments().contains(QStringLiteral("--enseignant"))) {
        EspaceEnseignant espace;
        espace.show();
        return QApplication::exec();
    }

    Fablotin window;
    window.show();
    // A session that ends takes the pupil's last words into the drafts.
    onSessionEnd(&window, [&window] { window.ecritBrouillonsMaintenant(); });
    // The voice is made once the window is up, in a thread of its own, so
    // that the speaker buttons know at once whether there is one.
    QTimer::singleShot(0, &window, [] { speechEngine().start(); });
    return QApplication::exec();
}
