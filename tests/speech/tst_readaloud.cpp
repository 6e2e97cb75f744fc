/*
 * Tests reading aloud in the main window (Ecran) and the RTF editor (TexteRTF_Edit), driving their
 * real buttons and keys through QTest while a FakeSpeech voice says one sentence at a time and
 * moves on only when the test calls finishSentence or failSentence. init builds fresh services,
 * voice and a Dossier holding the template, and sets the globals TitreAppli and FinDeLigne;
 * cleanup destroys them again. Each test presses a speaker or key, steps the voice, then compares
 * the sentences said, the count of stops, tooltips, accessible names and the text's state. Editor
 * tests go through openEditor, which writes the story file and the exchange script before the
 * editor is made.
 */
#include "ecran.h"
#include "fakeservices.h"
#include "fakespeech.h"
#include "globals.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"

#include <QAction>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <memory>

using Status = SpeechEngine::Status;

namespace {

// Used both as the global line ending and as the separator between the tagged lines of the
// editor's exchange script.
const QString crlf = QStringLiteral("\r\n");

// A template whose proposals hold two sentences each, apostrophes and quotes.
const QStringList trame{
    QStringLiteral("Qui est le héros ? Dis-le."),
    QStringLiteral("Un petit chat. Il s’appelle Tom."),
    QStringLiteral("Une princesse « très » sage."),
    QStringLiteral("----"),
    QStringLiteral("Où vit-il ?"),
    QStringLiteral("Dans une forêt."),
};

// Ends each sentence said until the reading is over; what was said.
QStringList listenToTheEnd(FakeSpeech &voice)
{
    // The cap of 100 keeps the loop finite if the voice never leaves the speaking state; it stops
    // as soon as speaking turns false.
    for (int i = 0; voice.speaking && i < 100; ++i)
        voice.finishSentence();
    // Returns every sentence said since the list was last cleared, including those said before
    // this call.
    return voice.sentences;
}

QToolButton *speaker(const Ecran &ecran, const char *name)
{
    // Looks a toolbar button up by its object name, such as "Btn_ÉcouterQuestion".
    return ecran.w<QToolButton>(name);
}

void press(const Ecran &ecran, const char *name)
{
    // Clicks through the widget itself, so a disabled button ignores it just as it would for the
    // pupil.
    QTest::mouseClick(speaker(ecran, name), Qt::LeftButton);
}

// The story file the main window writes, in code page 1252.
QByteArray storyFile(const QByteArray &body)
{
    // RTF header declaring code page 1252, so that byte escapes in the body are read in that code
    // page; the body is appended as is and the final brace closes the group.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
           "\\viewkind4\\uc1\\pard\\f0\\fs24 "
           + body + "}";
}

} // namespace

// Reading aloud in both windows, through their real buttons and keys, with
// a stand-in voice.
class TstReadAloud : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // The main window.
    void speakersSayTheirText_data();
    void speakersSayTheirText();
    void proposalHeardIsMarkedNotTaken();
    void speakersCoverNothingAndTakeNoFocus();
    void readingButtonStops_data();
    void readingButtonStops();
    void anotherSpeakerTakesOver();
    void newQuestionStopsTheReading();
    void voiceIsMadeOnFirstUse();
    void noVoiceDisablesTheSpeakers();
    void voiceFailingMidReadingGoesBackToIdle();

    // The editor.
    void editorReads_data();
    void editorReads();
    void editorReadingChangesNothing();
    void editorStops_data();
    void editorStops();
    void escapeWithoutReadingStillAsksToSave();
    void keysWhileReadingDoNotReplaceTheSentence();
    void editorButtonDisabledWithoutVoice();
    void closingWhileReadingStopsTheVoice();

private:
    // An empty width gives the editor its design size, where the read button has no room and is
    // hidden.
    std::unique_ptr<TexteRTF_Edit> openEditor(const QByteArray &story, const QString &width = u"642"_qs);
    // findChild returns nullptr if no child has that object name, so a renamed widget makes the
    // test crash rather than fail.
    QTextEdit *textArea(TexteRTF_Edit &editor) { return editor.findChild<QTextEdit *>(u"Saisie_texte"_qs); }
    QToolButton *readButton(TexteRTF_Edit &editor) { return editor.findChild<QToolButton *>(u"Btn_Lire"_qs); }

    // All three are rebuilt by init for every test function and every data row, so no state leaks
    // between tests.
    std::unique_ptr<FakeServices> m_services;
    std::unique_ptr<FakeSpeech> m_voice;
    std::unique_ptr<Dossier> m_dossier;
};

void TstReadAloud::init()
{
    brouillonsDeTest();
    m_services = std::make_unique<FakeServices>();
    m_voice = std::make_unique<FakeSpeech>();
    m_dossier = std::make_unique<Dossier>();
    // The lines before "----" are the first question and its proposals; the row data below expect
    // the first line as the question and the next two as proposals.
    m_dossier->trame(u"conte.txt"_qs, trame);
    TitreAppli = u"Conteval"_qs;
    FinDeLigne = crlf;
}

void TstReadAloud::cleanup()
{
    // Destroyed in the reverse order of init.
    m_dossier.reset();
    m_voice.reset();
    m_services.reset();
}

// ---- The main window ---------------------------------------------------------

void TstReadAloud::speakersSayTheirText_data()
{
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("said");
    // The question is split after "?" into two sentences.
    QTest::newRow("question") << QByteArray("Btn_ÉcouterQuestion") << int(Qt::Key_F5)
                              << QStringList{u"Qui est le héros ?"_qs, u"Dis-le."_qs};
    // Said with the curly apostrophe turned into a straight one and the guillemets dropped.
    QTest::newRow("proposals") << QByteArray("Btn_ÉcouterPropositions") << int(Qt::Key_F6)
                               << QStringList{u"Un petit chat."_qs, u"Il s'appelle Tom."_qs,
                                              u"Une princesse très sage."_qs};
    // "M." is said as "Monsieur", the line break ends a sentence, and "Fin" is said even without a
    // full stop.
    QTest::newRow("pupil's text") << QByteArray("Btn_ÉcouterRécit") << int(Qt::Key_F8)
                                  << QStringList{u"Mon chat."_qs, u"Monsieur Tom dort !"_qs, u"Fin"_qs};
}

// Each speaker, clicked or from its key, says its text sentence by sentence;
// the pupil's text and the proposals' selection stay as they are.
void TstReadAloud::speakersSayTheirText()
{
    QFETCH(QByteArray, button);
    QFETCH(int, key);
    QFETCH(QStringList, said);
    // Each row runs twice, by mouse and by key, with a fresh window each time; clearing the
    // sentences keeps the second pass from seeing the first one's.
    for (const bool byKey : {false, true}) {
        m_voice->sentences.clear();
        Ecran ecran(*m_dossier);
        ecran.tape(u"Mon chat. M. Tom dort !"_qs);
        QTest::keyClick(ecran.recit(), Qt::Key_Return);
        ecran.tape(u"Fin"_qs);
        const QString text = ecran.texte();
        if (byKey)
            QTest::keyClick(ecran.recit(), Qt::Key(key));
        else
            QTest::mouseClick(speaker(ecran, button.constData()), Qt::LeftButton);
        // Right after the trigger only the first sentence has been said; the rest wait for
        // finishSentence.
        QCOMPARE(m_voice->sentences, said.mid(0, 1)); // one at a time
        QCOMPARE(listenToTheEnd(*m_voice), said);
        QCOMPARE(ecran.texte(), text);
        QVERIFY(ecran.propositions()->selectedItems().isEmpty());
    }
}

void TstReadAloud::proposalHeardIsMarkedNotTaken()
{
    Ecran ecran(*m_dossier);
    QListWidget *list = ecran.propositions();
    // A row counts as marked when its BackgroundRole holds a value, which is how the proposal
    // being read is shown.
    const auto marked = [list] {
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->data(Qt::BackgroundRole).isValid())
                rows.append(i);
        }
        return rows;
    };
    press(ecran, "Btn_ÉcouterPropositions");
    QList<QList<int>> seen{marked()};
    while (m_voice->speaking) {
        m_voice->finishSentence();
        seen.append(marked());
    }
    // Four snapshots: after the press row 0 is marked; after "Un petit chat." still row 0, whose
    // second sentence follows; after "Il s'appelle Tom." row 1; after the last sentence nothing is
    // marked.
    QCOMPARE(seen, (QList<QList<int>>{{0}, {0}, {1}, {}}));
    QVERIFY(list->selectedItems().isEmpty());
    // Hearing a proposal does not put it in the pupil's text.
    QCOMPARE(ecran.texte(), QString());

    // Heard, then taken with a click.
    ecran.prendProposition(1);
    // The taken proposal keeps its guillemets, unlike what the voice said.
    QCOMPARE(ecran.texte(), u"Une princesse « très » sage."_qs);
}

void TstReadAloud::speakersCoverNothingAndTakeNoFocus()
{
    Ecran ecran(*m_dossier);
    // Typing an author and moving to the next question makes every control visible, so the overlap
    // check covers all of them.
    ecran.tapeAuteur(u"x"_qs); // every control shows
    ecran.suivant();
    const QList<QToolButton *> speakers{speaker(ecran, "Btn_ÉcouterQuestion"),
                                        speaker(ecran, "Btn_ÉcouterPropositions"),
                                        speaker(ecran, "Btn_ÉcouterRécit")};
    const QStringList names{u"Écouter la question"_qs, u"Écouter les propositions"_qs, u"Écouter mon texte"_qs};
    const QStringList tips{u"Écouter la question (F5)"_qs, u"Écouter les propositions (F6)"_qs,
                           u"Écouter mon texte (F8)"_qs};
    for (qsizetype i = 0; i < speakers.size(); ++i) {
        QToolButton *button = speakers[i];
        QVERIFY(button);
        QVERIFY(button->isVisible());
        // The button must lie inside the window's rectangle.
        QVERIFY(ecran.window.rect().contains(button->geometry()));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QCOMPARE(button->accessibleName(), names[i]);
        QCOMPARE(button->toolTip(), tips[i]);
        // A non-null 16×16 pixmap shows that an icon is set.
        QVERIFY(!button->icon().pixmap(16, 16).isNull());
        // Only direct children are compared, since their geometries share the window's
        // coordinates.
        for (QWidget *other : ecran.window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (other != button && other->isVisible())
                QVERIFY2(!other->geometry().intersects(button->geometry()),
                         qPrintable(button->objectName() + u" covers "_qs + other->objectName()));
        }
    }
}

void TstReadAloud::readingButtonStops_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("the same button") << false;
    QTest::newRow("Escape") << true;
}

void TstReadAloud::readingButtonStops()
{
    QFETCH(bool, byEscape);
    Ecran ecran(*m_dossier);
    QToolButton *button = speaker(ecran, "Btn_ÉcouterQuestion");
    QTest::mouseClick(button, Qt::LeftButton);
    // While reading, the same button turns into a stop button and keeps its F5 key in the tooltip.
    QCOMPARE(button->toolTip(), u"Arrêter la lecture (F5)"_qs);
    QCOMPARE(button->accessibleName(), u"Arrêter la lecture"_qs);
    if (byEscape)
        QTest::keyClick(ecran.propositions(), Qt::Key_Escape);
    else
        QTest::mouseClick(button, Qt::LeftButton);
    // Either way the voice is asked to stop exactly once.
    QCOMPARE(m_voice->stops, 1);
    QCOMPARE(button->toolTip(), u"Écouter la question (F5)"_qs);
    QCOMPARE(button->accessibleName(), u"Écouter la question"_qs);
    // Finishing the sentence after the stop must not start "Dis-le.".
    m_voice->finishSentence(); // a late answer says nothing more
    QCOMPARE(m_voice->sentences, QStringList{u"Qui est le héros ?"_qs});
}

void TstReadAloud::anotherSpeakerTakesOver()
{
    Ecran ecran(*m_dossier);
    press(ecran, "Btn_ÉcouterPropositions");
    // Pressing the question while the proposals are read stops them once, then starts the
    // question.
    press(ecran, "Btn_ÉcouterQuestion");
    QCOMPARE(m_voice->stops, 1);
    // Worked: "Un petit chat." from the proposals, then both question sentences, three in all.
    QCOMPARE(listenToTheEnd(*m_voice),
             (QStringList{u"Un petit chat."_qs, u"Qui est le héros ?"_qs, u"Dis-le."_qs}));
    QCOMPARE(speaker(ecran, "Btn_ÉcouterPropositions")->toolTip(), u"Écouter les propositions (F6)"_qs);
}

void TstReadAloud::newQuestionStopsTheReading()
{
    Ecran ecran(*m_dossier);
    press(ecran, "Btn_ÉcouterPropositions");
    // Moving to the next question stops the voice and clears the proposal's mark.
    ecran.suivant();
    QCOMPARE(m_voice->stops, 1);
    QCOMPARE(listenToTheEnd(*m_voice), QStringList{u"Un petit chat."_qs});
    QCOMPARE(ecran.propositions()->item(0)->data(Qt::BackgroundRole), QVariant());
}

// Nothing is asked of the voice until a speaker is pressed: opening the
// window costs nothing.
void TstReadAloud::voiceIsMadeOnFirstUse()
{
    // With startsAtOnce false the voice stays starting until setStatus, so the test can see the
    // state before it is ready.
    m_voice->startsAtOnce = false;
    Ecran ecran(*m_dossier);
    QCOMPARE(m_voice->starts, 0);
    press(ecran, "Btn_ÉcouterQuestion");
    QCOMPARE(m_voice->starts, 1);
    // Pressing while the voice is still starting says nothing yet.
    QVERIFY(m_voice->sentences.isEmpty());
    // Once Ready, the waiting reading begins with the first sentence.
    m_voice->setStatus(Status::Ready);
    QCOMPARE(m_voice->sentences, QStringList{u"Qui est le héros ?"_qs});
}

void TstReadAloud::noVoiceDisablesTheSpeakers()
{
    // The voice answers Unavailable with this reason when it is started by the first press.
    m_voice->answer = Status::Unavailable;
    m_voice->answerReason = u"aucune voix française n'est installée"_qs;
    Ecran ecran(*m_dossier);
    press(ecran, "Btn_ÉcouterQuestion");
    // Each button is expected to be disabled, with its name, ": impossible, ", the reason and a
    // full stop in its tooltip.
    const struct {
        const char *name;
        QString tip;
    } expected[] = {
        {"Btn_ÉcouterQuestion", u"Écouter la question : impossible, aucune voix française n'est installée."_qs},
        {"Btn_ÉcouterPropositions",
         u"Écouter les propositions : impossible, aucune voix française n'est installée."_qs},
        {"Btn_ÉcouterRécit", u"Écouter mon texte : impossible, aucune voix française n'est installée."_qs},
    };
    for (const auto &button : expected) {
        QVERIFY(!speaker(ecran, button.name)->isEnabled());
        QCOMPARE(speaker(ecran, button.name)->toolTip(), button.tip);
    }
    // F5 then says nothing and shows no message box.
    QTest::keyClick(ecran.recit(), Qt::Key_F5);
    QVERIFY(m_voice->sentences.isEmpty());
    QVERIFY(m_services->messages.isEmpty());
}

void TstReadAloud::voiceFailingMidReadingGoesBackToIdle()
{
    Ecran ecran(*m_dossier);
    QToolButton *button = speaker(ecran, "Btn_ÉcouterQuestion");
    press(ecran, "Btn_ÉcouterQuestion");
    // A failed sentence puts the button back to its idle tooltip without a stop call.
    m_voice->failSentence();
    QCOMPARE(button->toolTip(), u"Écouter la question (F5)"_qs);
    m_voice->finishSentence();
    // A later finishSentence says nothing more: only the first sentence was said.
    QCOMPARE(m_voice->sentences.size(), 1);
    // Escape is free again.
    QTest::keyClick(ecran.propositions(), Qt::Key_Escape);
    // Escape no longer belongs to the reading, so it asks the voice for no stop.
    QCOMPARE(m_voice->stops, 0);
}

// ---- The editor ----------------------------------------------------------------

std::unique_ptr<TexteRTF_Edit> TstReadAloud::openEditor(const QByteArray &story, const QString &width)
{
    m_dossier->ecrit(u"histoire.rtf"_qs, story);
    // Tagged lines joined by crlf, with [HAUTEUR] and [CHEMIN_BIBLIOTHEQUE] left empty; the global
    // is set before the editor is made.
    ScriptEchange = u"[CHEMIN_DESTINATION]"_qs + m_dossier->chemin() + crlf + u"[FICHIER_RTF]histoire.rtf"_qs
                    + crlf + u"[NOM_DEFAUT]Recit_"_qs + crlf + u"[LARGEUR]"_qs + width + crlf
                    + u"[HAUTEUR]"_qs + crlf + u"[CHEMIN_BIBLIOTHEQUE]"_qs + crlf;
    auto editor = std::make_unique<TexteRTF_Edit>();
    editor->show();
    // Waits until the window is shown so that visibility checks and clicks act on it; failure only
    // warns.
    if (!QTest::qWaitForWindowExposed(editor.get()))
        qWarning("editor window not exposed");
    return editor;
}

// Its plain text is 45 characters: "Il pleut. Le chat dort !" (24), one paragraph break, and "M.
// Tom l’entend… Fin" (20).
const QByteArray histoire = storyFile("Il pleut. Le chat dort !\\par M. Tom l\\rquote entend\\'85 Fin");

void TstReadAloud::editorReads_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<QStringList>("said");
    QTest::newRow("whole text from the start")
            << 0 << 0 << u"642"_qs
            << QStringList{u"Il pleut."_qs, u"Le chat dort !"_qs, u"M. Tom l’entend…"_qs, u"Fin"_qs}
            << QStringList{u"Il pleut."_qs, u"Le chat dort !"_qs, u"Monsieur Tom l'entend…"_qs, u"Fin"_qs};
    // With the caret at the end, as the editor opens, there is nothing after
    // it: the whole text is read.
    QTest::newRow("caret at the end") << 45 << 45 << u"642"_qs
            << QStringList{u"Il pleut."_qs, u"Le chat dort !"_qs, u"M. Tom l’entend…"_qs, u"Fin"_qs}
            << QStringList{u"Il pleut."_qs, u"Le chat dort !"_qs, u"Monsieur Tom l'entend…"_qs, u"Fin"_qs};
    // Position 12 falls between "Le" and the following space; the rest of that sentence is read
    // trimmed as "chat dort !".
    QTest::newRow("from the caret") << 12 << 12 << u"642"_qs
                                    << QStringList{u"chat dort !"_qs, u"M. Tom l’entend…"_qs, u"Fin"_qs}
                                    << QStringList{u"chat dort !"_qs, u"Monsieur Tom l'entend…"_qs, u"Fin"_qs};
    // Characters 3 to 17 are "pleut. Le chat", read as two sentences split after the full stop.
    QTest::newRow("the selection") << 3 << 17 << u"642"_qs << QStringList{u"pleut."_qs, u"Le chat"_qs}
                                   << QStringList{u"pleut."_qs, u"Le chat"_qs};
    QTest::newRow("the selection, backwards") << 17 << 3 << u"642"_qs << QStringList{u"pleut."_qs, u"Le chat"_qs}
                                              << QStringList{u"pleut."_qs, u"Le chat"_qs};
    // At the design size the bar has no room: the key still reads.
    QTest::newRow("design size, by the key") << 0 << 0 << QString()
                                             << QStringList{u"Il pleut."_qs, u"Le chat dort !"_qs,
                                                            u"M. Tom l’entend…"_qs, u"Fin"_qs}
                                             << QStringList{u"Il pleut."_qs, u"Le chat dort !"_qs,
                                                            u"Monsieur Tom l'entend…"_qs, u"Fin"_qs};
}

// The sentence being said is selected, one after the other; the pupil's
// selection comes back at the end.
void TstReadAloud::editorReads()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(QString, width);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, said);
    auto editor = openEditor(histoire, width);
    QTextEdit *text = textArea(*editor);
    QTextCursor pupil(text->document());
    pupil.setPosition(anchor);
    pupil.setPosition(position, QTextCursor::KeepAnchor);
    text->setTextCursor(pupil);

    // An empty width means the design size: the button is hidden and F8 starts the reading.
    if (width.isEmpty()) {
        QVERIFY(!readButton(*editor)->isVisible());
        QTest::keyClick(text, Qt::Key_F8);
    } else {
        QVERIFY(readButton(*editor)->isVisible());
        QTest::mouseClick(readButton(*editor), Qt::LeftButton);
    }
    QStringList seen;
    while (m_voice->speaking) {
        // Records the selection shown while each sentence is being said, before it is finished.
        seen.append(text->textCursor().selectedText());
        m_voice->finishSentence();
    }
    QCOMPARE(seen, selected);
    QCOMPARE(m_voice->sentences, said);
    // Anchor and position come back exactly, so a backwards selection keeps its direction.
    QCOMPARE(text->textCursor().anchor(), anchor);
    QCOMPARE(text->textCursor().position(), position);
}

// Reading leaves the text, the changed flag and the file as they were: the
// window then closes without asking to save.
void TstReadAloud::editorReadingChangesNothing()
{
    auto editor = openEditor(histoire);
    QTextEdit *text = textArea(*editor);
    // The HTML also catches changes to formatting, not only to the plain text.
    const QString html = text->document()->toHtml();
    QTest::mouseClick(readButton(*editor), Qt::LeftButton);
    listenToTheEnd(*m_voice);
    QCOMPARE(text->document()->toHtml(), html);
    // Escape after a finished reading closes the window with no save question, and the file keeps
    // its bytes.
    QTest::keyClick(text, Qt::Key_Escape);
    QVERIFY(!editor->isVisible());
    QVERIFY(m_services->messages.isEmpty());
    QFile file(m_dossier->chemin() + u"histoire.rtf"_qs);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), histoire);
}

void TstReadAloud::editorStops_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("the same button") << false;
    QTest::newRow("Escape") << true;
}

// Stopping keeps the window open, asks nothing, and leaves the caret at the
// start of the sentence being read.
void TstReadAloud::editorStops()
{
    QFETCH(bool, byEscape);
    auto editor = openEditor(histoire);
    QTextEdit *text = textArea(*editor);
    QTest::mouseClick(readButton(*editor), Qt::LeftButton);
    m_voice->finishSentence();
    QCOMPARE(readButton(*editor)->toolTip(), u"Arrêter la lecture (F8)"_qs);
    if (byEscape)
        QTest::keyClick(text, Qt::Key_Escape);
    else
        QTest::mouseClick(readButton(*editor), Qt::LeftButton);
    QCOMPARE(m_voice->stops, 1);
    QVERIFY(editor->isVisible());
    QVERIFY(m_services->messages.isEmpty());
    QCOMPARE(readButton(*editor)->toolTip(), u"Lire à voix haute (F8)"_qs);
    QVERIFY(!text->textCursor().hasSelection());
    // Worked: after "Il pleut." is finished, reading is at "Le chat dort !", which starts at
    // position 10.
    QCOMPARE(text->textCursor().position(), 10);
    QVERIFY(!text->isReadOnly());
}

void TstReadAloud::escapeWithoutReadingStillAsksToSave()
{
    auto editor = openEditor(histoire);
    QTextEdit *text = textArea(*editor);
    QTest::mouseClick(readButton(*editor), Qt::LeftButton);
    listenToTheEnd(*m_voice);
    // Typing after the reading ended does change the text, so Escape must still ask.
    QTest::keyClicks(text, u"Oh"_qs);
    // Answering Annuler keeps the window open.
    m_services->answers = {MsgAnswer::Annuler};
    QTest::keyClick(text, Qt::Key_Escape);
    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages.first().text, u"Voulez-vous sauver les modifications de ce texte ?"_qs);
    QVERIFY(editor->isVisible());
}

void TstReadAloud::keysWhileReadingDoNotReplaceTheSentence()
{
    auto editor = openEditor(histoire);
    QTextEdit *text = textArea(*editor);
    const QString before = text->toPlainText();
    QTest::mouseClick(readButton(*editor), Qt::LeftButton);
    // While reading, typing and Delete leave the text unchanged even though a sentence is
    // selected.
    QTest::keyClicks(text, u"x"_qs);
    QTest::keyClick(text, Qt::Key_Delete);
    QCOMPARE(text->toPlainText(), before);
    listenToTheEnd(*m_voice);
    // The reading still goes on to all four sentences.
    QCOMPARE(m_voice->sentences.size(), 4);
}

void TstReadAloud::editorButtonDisabledWithoutVoice()
{
    // The status is set before the editor opens, so the button is disabled at once without any
    // press.
    m_voice->setStatus(Status::Unavailable, u"le service de synthèse vocale (speech-dispatcher) ne démarre pas"_qs);
    auto editor = openEditor(histoire);
    QVERIFY(!readButton(*editor)->isEnabled());
    QCOMPARE(readButton(*editor)->toolTip(),
             u"Lire à voix haute : impossible, le service de synthèse vocale (speech-dispatcher) ne démarre "
             "pas."_qs);
    QTest::keyClick(textArea(*editor), Qt::Key_F8);
    QVERIFY(m_voice->sentences.isEmpty());
}

void TstReadAloud::closingWhileReadingStopsTheVoice()
{
    {
        auto editor = openEditor(histoire);
        QTest::mouseClick(readButton(*editor), Qt::LeftButton);
        Ecran ecran(*m_dossier);
        // Worked: the editor has said "Il pleut."; the press stops it once and the question
        // starts.
        press(ecran, "Btn_ÉcouterQuestion"); // takes over from the editor
        QCOMPARE(m_voice->stops, 1);
    }
    // Leaving the block destroys the window, then the editor; the window still reading stops the
    // voice a second time.
    QCOMPARE(m_voice->stops, 2);
    m_voice->finishSentence(); // a late answer reaches no window
    // Worked: "Il pleut." and "Qui est le héros ?", two sentences, with nothing added after the
    // windows are gone.
    QCOMPARE(m_voice->sentences.size(), 2);
}

// QTEST_MAIN creates the application and runs each slot, with init and cleanup around each test
// function and data row.
QTEST_MAIN(TstReadAloud)
#include "tst_readaloud.moc"
