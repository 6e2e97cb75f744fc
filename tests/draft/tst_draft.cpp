/*
 * Tests the draft file format, the rules for what a draft holds, and the store that keeps one set
 * of drafts per running copy of the program. The format tests write StoryDraft and EditorDraft
 * values and read them back, then check that cut, altered, mixed-kind or badly-fielded bytes are
 * refused; helpers build bodies with a correct closing SHA-256 sum so that only the field rules
 * are tested. The store tests run in QStandardPaths test mode and empty Drafts::folder() before
 * each test. They act out other copies with short-lived Drafts::Copy objects or a forked process,
 * then check leftBehind, adopt, keepAside and removeLeftovers. The last test drives DraftTimer
 * with steady changes.
 */
#include "draft.h"
#include "draftformat.h"
#include "draftstore.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QScopeGuard>
#include <QThread>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Lets QTest::addColumn and QFETCH carry these draft types as columns of data-driven tests.
Q_DECLARE_METATYPE(StoryDraft)
Q_DECLARE_METATYPE(EditorDraft)

namespace {

// One mebibyte, as a count of characters or bytes; the qsizetype multiplication keeps the product
// out of int.
constexpr qsizetype unMo = qsizetype(1024) * 1024;

// Reference story draft, compared against by many tests: three questions, answers stored in slots
// 1 and 2, and question 3 current with its answer only in text. work_data counts this as 3
// answered, so the on-screen text stands for the current question's answer.
StoryDraft troisQuestions()
{
    StoryDraft d;
    d.templateName = u"conte.txt"_qs;
    d.lines = {u"001Q Qui est le héros ?"_qs, u"001R Un petit chat."_qs, u"002Q Où vit-il ?"_qs,
               u"003Q Que lui arrive-t-il ?"_qs};
    d.questions = 3;
    d.answers[1] = u"Un petit chat."_qs;
    d.answers[2] = u"Dans une forêt."_qs;
    d.currentQuestion = 3;
    d.text = u"Il trouve un trésor."_qs;
    d.author = u"Tom"_qs;
    d.templateListEnabled = false;
    d.authorShown = true;
    d.nextEnabled = false;
    return d;
}

// Reference editor draft: a CRLF parameters block whose fields agree with folder, fileName and
// openedFile, plus a short RTF body containing a backslash escape.
EditorDraft unTexte()
{
    EditorDraft d;
    d.parameters = u"[CHEMIN_DESTINATION]/tmp/x/\r\n[FICHIER_RTF]Tom_3F.rtf\r\n[NOM_DEFAUT]Recit_\r\n"_qs;
    d.folder = u"/tmp/x/"_qs;
    d.fileName = u"Tom_3F.rtf"_qs;
    d.typedName = u"Tom_3F"_qs;
    d.libraryCopy = true;
    d.openedFile = u"/tmp/x/Tom_3F.rtf"_qs;
    d.rtf = "{\\rtf1\\ansi {\\b Il \\'e9tait} une fois.\\par\r\n}";
    return d;
}

// A file of this kind whose closing sum is right, whatever its fields say.
QByteArray avecSomme(const QByteArray &corps)
{
    // The file is the body, then "fin ", then the 64 hex characters of the body's SHA-256, then a
    // newline. The sum covers only the body, so a row whose fields break a rule is refused for the
    // fields and not for the sum.
    return corps + "fin " + QCryptographicHash::hash(corps, QCryptographicHash::Sha256).toHex() + '\n';
}

// Field encoding: key, space, decimal byte length, newline, value, newline. For example,
// champ("auteur", "Tom") gives "auteur 3\nTom\n". The length counts bytes, so a multibyte UTF-8
// value has a length larger than its character count.
QByteArray champ(const QByteArray &cle, const QByteArray &valeur)
{
    return cle + ' ' + QByteArray::number(valeur.size()) + '\n' + valeur + '\n';
}

// The fields every story draft holds, less those named.
QByteArray champsDeRecit(const QList<QByteArray> &sauf = {})
{
    // Values for a one-question story, chosen so that the full set reads back; the "all fields:
    // read" row relies on this.
    const QList<std::pair<QByteArray, QByteArray>> tous{
        {"trame", "conte.txt"},       {"questions", "1"},         {"ligne", "001Q A"},
        {"question", "1"},            {"texte", ""},              {"auteur", ""}, {"compteur", "1/1"},
        {"liste_active", "1"},        {"auteur_visible", "0"},    {"precedent_actif", "1"},
        {"suivant_actif", "0"}};
    // Header line with the format version; the "another version" row changes the number in this
    // line and expects a refusal.
    QByteArray corps = "Fablotin brouillon 1 recit\n";
    for (const auto &[cle, valeur] : tous) {
        // Fields named in sauf are dropped. Rows that drop a field usually append a replacement
        // with a bad value, so each row makes only one change.
        if (!sauf.contains(cle))
            corps += champ(cle, valeur);
    }
    return corps;
}

QByteArray octets(const QString &chemin)
{
    QFile f(chemin);
    // An unopenable or missing file gives an empty array, which readStoryDraft refuses (see
    // oneKindIsNotTheOther), so lu returns no draft.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::optional<StoryDraft> lu(const QString &chemin)
{
    return readStoryDraft(octets(chemin));
}

void ecrit(const QString &chemin, const QByteArray &contenu)
{
    QFile f(chemin);
    // A failed open or a short write ends the whole test run through qFatal instead of failing
    // only one check.
    if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size())
        qFatal("cannot write %s", qPrintable(chemin));
}

void date(const QString &chemin, const QDateTime &moment)
{
    QFile f(chemin);
    // setFileTime needs an open file. The modification time set here is what leftBehind orders
    // copies by in everyLeftCopyIsOffered.
    if (!f.open(QIODevice::ReadWrite) || !f.setFileTime(moment, QFileDevice::FileModificationTime))
        qFatal("cannot date %s", qPrintable(chemin));
}

// Reference story with only the author changed, so drafts from different copies can be told apart
// by author.
StoryDraft d(const QString &auteur)
{
    StoryDraft draft = troisQuestions();
    draft.author = auteur;
    return draft;
}

// Drafts written by another copy of the program, which has ended since;
// gives that copy's name.
QString laisseParUneCopie(const std::optional<StoryDraft> &recit, const std::optional<EditorDraft> &texte)
{
    // The Copy exists only within this function. Drafts written while it lives go to its own
    // per-copy files, and once it is destroyed that copy counts as ended, so leftBehind offers its
    // drafts.
    const Drafts::Copy copie;
    if ((recit && !Drafts::writeStory(*recit)) || (texte && !Drafts::writeEditor(*texte)))
        qFatal("cannot write the drafts of another copy");
    // Makes sure the folder exists even when neither draft is written;
    // refusedFilesAreSetAsideUnread passes two nullopts and then puts its own file there.
    QDir().mkpath(Drafts::folder());
    // The id also forms the per-copy file names, such as "recit-" + id + ".brouillon".
    return copie.id();
}

QStringList dossiersDeCote()
{
    // Sorted by name; keptAsideNewestFive expects this order to run oldest to newest, so aside
    // folder names sort by time.
    return QDir(Drafts::asideFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

class TestDraft : public QObject
{
    Q_OBJECT

private slots:
    // Test mode sends AppDataLocation to a test location, so the removals in init and
    // cleanupTestCase never reach the user's real drafts.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Each test starts with no drafts; dossiersDeCote counts and keepingAsideNothingMakesNoFolder
    // rely on no aside folder being left over from an earlier test.
    void init() { QDir(Drafts::folder()).removeRecursively(); }
    void cleanupTestCase() { QDir(Drafts::folder()).removeRecursively(); }

    // ---- The format --------------------------------------------------------

    void storyRoundTrip_data()
    {
        QTest::addColumn<StoryDraft>("draft");
        QTest::newRow("nothing yet") << StoryDraft{};
        QTest::newRow("three questions") << troisQuestions();

        StoryDraft texte = troisQuestions();
        // Mixed \n, \r\n and lone \r breaks plus trailing blank lines must come back unchanged, so
        // the format must store text as it is and not normalize line ends.
        texte.text = u"Il pleut.\nIl vente.\r\nIl neige.\rFin.\n\n"_qs;
        texte.answers[2] = u"« Ça y est ! » dit l’élève — ½ € 😀"_qs;
        texte.author = u"  Léa et Zoé  "_qs;
        QTest::newRow("line breaks, accents, spaces") << texte;

        StoryDraft vides = troisQuestions();
        vides.answers[1].clear();
        vides.answers[0] = u"avant toute trame"_qs;
        // Slots 0 and 300 are the two ends of the answers array; wrongFieldsAreRefused accepts
        // reponse.300 and refuses reponse.301.
        vides.answers[300] = u"d'une trame plus longue"_qs;
        vides.lines.append(u"004R "_qs);
        QTest::newRow("empty answers, slots 0 and 300, empty proposal") << vides;

        StoryDraft pieges = troisQuestions();
        // Values that look like field headers, sum lines or bracketed parameters. Because fields
        // are length-prefixed, their content is never taken for structure.
        pieges.templateName = u"fin 12\n[FICHIER_RTF]x.txt"_qs;
        pieges.text = u"texte 3\nabc\nfin 0000\n{\\rtf1 [CHEMIN] }"_qs;
        pieges.author = u"reponse.4 2\nxx"_qs;
        QTest::newRow("brackets, braces and lines that look like fields") << pieges;

        StoryDraft long_ = troisQuestions();
        // One million characters, but 'é' takes two bytes in UTF-8, so this text alone is about 2
        // MB in the file.
        long_.text = QString(unMo, u'é');
        long_.answers[1] = QString(unMo, u'a');
        QTest::newRow("1 MB text") << long_;

        StoryDraft plein;
        plein.questions = 300;
        // Fills MaxLines lines; question numbers cycle through 1..300 and are zero-padded to three
        // digits. For example, i = 300 gives "001R ligne 300".
        for (int i = 1; i <= StoryDraft::MaxLines; ++i)
            plein.lines.append(QStringLiteral("%1R ligne %2").arg(i % 300 + 1, 3, 10, QLatin1Char('0')).arg(i));
        // Fills every slot from 0 to AnswerSlots - 1, so every answer key is written.
        for (int n = 0; n < StoryDraft::AnswerSlots; ++n)
            plein.answers[std::size_t(n)] = QString::number(n);
        plein.currentQuestion = 300;
        QTest::newRow("999 lines, every answer") << plein;
    }

    void storyRoundTrip()
    {
        QFETCH(StoryDraft, draft);
        const QByteArray bytes = writeStoryDraft(draft);
        const auto lu = readStoryDraft(bytes);
        QVERIFY(lu);
        // operator== checks everything at once; the two QCOMPAREs after it show a readable
        // difference in the two largest fields if they ever disagree.
        QVERIFY(*lu == draft);
        QCOMPARE(lu->text, draft.text);
        QCOMPARE(lu->lines, draft.lines);
        // Writing the read-back draft must give the same bytes, so output depends only on the
        // draft's value.
        QCOMPARE(writeStoryDraft(*lu), bytes);
    }

    void editorRoundTrip_data()
    {
        QTest::addColumn<EditorDraft>("draft");
        QTest::newRow("nothing") << EditorDraft{};
        QTest::newRow("a text") << unTexte();
        EditorDraft octets = unTexte();
        // The literal starts with a NUL, so the size comes from sizeof minus the terminator;
        // building from the bare pointer would stop at the first NUL.
        static const char bruts[] = "\0\r\n\xff\xfe fin 0\n";
        octets.rtf = QByteArray(bruts, sizeof bruts - 1);
        octets.typedName = u"conte.RTF"_qs;
        octets.lastSaved = u"/tmp/x/conte.RTF"_qs;
        QTest::newRow("any bytes") << octets;
        EditorDraft long_ = unTexte();
        long_.rtf = QByteArray(unMo, 'x');
        QTest::newRow("1 MB") << long_;
    }

    void editorRoundTrip()
    {
        QFETCH(EditorDraft, draft);
        const auto lu = readEditorDraft(writeEditorDraft(draft));
        QVERIFY(lu);
        QVERIFY(*lu == draft);
        QCOMPARE(lu->rtf, draft.rtf);
    }

    // Cut anywhere, or one byte changed anywhere: refused.
    void damagedStoryIsRefused()
    {
        const QByteArray bytes = writeStoryDraft(troisQuestions());
        // Every prefix is refused, the empty one included, because the closing sum line must be
        // present and complete.
        for (qsizetype n = 0; n < bytes.size(); ++n)
            QVERIFY2(!readStoryDraft(bytes.left(n)), qPrintable(QStringLiteral("cut at %1").arg(n)));
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            QByteArray abime = bytes;
            // Flips the lowest bit of each byte in turn; whether the byte is in a header, a value
            // or the sum, the change is caught.
            abime[n] = char(abime[n] ^ 0x01);
            QVERIFY2(!readStoryDraft(abime), qPrintable(QStringLiteral("byte %1 changed").arg(n)));
        }
        // Extra bytes after the sum line are refused, so a file must end exactly where its sum
        // line ends; two copies back to back are refused too.
        QVERIFY(!readStoryDraft(bytes + "x"));
        QVERIFY(!readStoryDraft(bytes + bytes));
    }

    void damagedEditorDraftIsRefused()
    {
        const QByteArray bytes = writeEditorDraft(unTexte());
        for (qsizetype n = 0; n < bytes.size(); ++n)
            QVERIFY(!readEditorDraft(bytes.left(n)));
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            QByteArray abime = bytes;
            // XOR 0x20 changes the case of letters, among other bytes, so even a case change in a
            // key or in hex digits is refused.
            abime[n] = char(abime[n] ^ 0x20);
            QVERIFY(!readEditorDraft(abime));
        }
    }

    void oneKindIsNotTheOther()
    {
        // Each reader refuses the other kind's output, and the story reader refuses empty input.
        QVERIFY(!readEditorDraft(writeStoryDraft(troisQuestions())));
        QVERIFY(!readStoryDraft(writeEditorDraft(unTexte())));
        QVERIFY(!readStoryDraft({}));
    }

    // A file whose sum is right but whose fields are not a draft's.
    void wrongFieldsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<bool>("lu");
        // Baseline row: the helper's output reads back, so each false row below is refused for the
        // one change it makes.
        QTest::newRow("all fields: read") << avecSomme(champsDeRecit()) << true;
        QTest::newRow("a field missing") << avecSomme(champsDeRecit({"auteur"})) << false;
        QTest::newRow("a field twice") << avecSomme(champsDeRecit() + champ("auteur", "Tom")) << false;
        QTest::newRow("an unknown field") << avecSomme(champsDeRecit() + champ("couleur", "bleu")) << false;
        QTest::newRow("question 301")
            << avecSomme(champsDeRecit({"question"}) + champ("question", "301")) << false;
        QTest::newRow("question -1") << avecSomme(champsDeRecit({"question"}) + champ("question", "-1")) << false;
        // Numbers are parsed strictly: "+1" is refused even though it has the same value as an
        // accepted "1".
        QTest::newRow("question +1") << avecSomme(champsDeRecit({"question"}) + champ("question", "+1")) << false;
        QTest::newRow("answer 301") << avecSomme(champsDeRecit() + champ("reponse.301", "x")) << false;
        QTest::newRow("answer 300") << avecSomme(champsDeRecit() + champ("reponse.300", "x")) << true;
        QTest::newRow("answer twice")
            << avecSomme(champsDeRecit() + champ("reponse.2", "x") + champ("reponse.2", "y")) << false;
        // Bytes that are not valid UTF-8; a text field must decode, not be read with a lossy
        // fallback.
        QTest::newRow("not UTF-8") << avecSomme(champsDeRecit({"texte"}) + champ("texte", "\xe9t\xe9")) << false;
        QTest::newRow("flag 2") << avecSomme(champsDeRecit({"liste_active"}) + champ("liste_active", "2")) << false;
        // The base body already holds one ligne field, so adding MaxLines more gives MaxLines + 1:
        // with 999 lines, that is 1000.
        QByteArray mille = champsDeRecit();
        for (int i = 0; i < StoryDraft::MaxLines; ++i)
            mille += champ("ligne", "001R x");
        QTest::newRow("1000 lines") << avecSomme(mille) << false;
        // The field claims 99 bytes but only "abc\n" plus the sum line follow, 4 + 69 = 73 bytes,
        // so the claimed length runs past the file's end.
        QTest::newRow("length past the end") << avecSomme(champsDeRecit() + "texte 99\nabc\n") << false;
        QTest::newRow("negative length") << avecSomme(champsDeRecit() + "texte -1\n\n") << false;
        QTest::newRow("another version")
            << avecSomme(champsDeRecit().replace("brouillon 1", "brouillon 2")) << false;
    }

    void wrongFieldsAreRefused()
    {
        QFETCH(QByteArray, fichier);
        // QTEST compares has_value() with the row's "lu" column.
        QTEST(readStoryDraft(fichier).has_value(), "lu");
    }

    // ---- What a draft holds and how it is offered --------------------------

    void work_data()
    {
        QTest::addColumn<StoryDraft>("draft");
        QTest::addColumn<bool>("work");
        QTest::addColumn<int>("answered");
        StoryDraft rien = troisQuestions();
        // The template and its lines are kept but nothing is typed, which shows that a chosen
        // template alone is not work.
        rien.answers = {};
        rien.text.clear();
        rien.author.clear();
        QTest::newRow("a template, nothing typed") << rien << false << 0;
        StoryDraft espaces = rien;
        // An author made only of spaces is not work, so hasWork trims the author before testing
        // it.
        espaces.author = u"   "_qs;
        QTest::newRow("an author of spaces") << espaces << false << 0;
        StoryDraft auteur = rien;
        auteur.author = u"Tom"_qs;
        QTest::newRow("an author only") << auteur << true << 0;
        StoryDraft ecran = rien;
        ecran.text = u"x"_qs;
        // Text on screen counts as the current question's answer, so answered() is 1 with no
        // stored answers.
        QTest::newRow("the text on screen") << ecran << true << 1;
        StoryDraft cache = rien;
        // Slot 0 makes the draft count as work but is not counted by answered(), which here stays
        // 0.
        cache.answers[0] = u"x"_qs;
        QTest::newRow("an answer outside the template") << cache << true << 0;
        QTest::newRow("three answers") << troisQuestions() << true << 3;
        StoryDraft efface = troisQuestions();
        efface.text.clear();
        // Slots 1 and 2 remain but the on-screen text for question 3 is empty: 2 answered.
        QTest::newRow("the current answer erased on screen") << efface << true << 2;
    }

    void work()
    {
        QFETCH(StoryDraft, draft);
        QTEST(draft.hasWork(), "work");
        QTEST(draft.answered(), "answered");
    }

    void movingChangesNoWork()
    {
        const StoryDraft a = troisQuestions();
        StoryDraft b = a;
        // This imitates what the Previous button does. sameWork must treat moving between
        // questions, and the nextEnabled change, as the same work; only a changed answer or author
        // differs.
        b.answers[3] = b.text; // Previous stores the text...
        b.currentQuestion = 2; // ...and shows question 2
        b.text = b.answers[2];
        b.nextEnabled = true;
        QVERIFY(sameWork(a, b));
        b.text += u'!';
        QVERIFY(!sameWork(a, b));
        StoryDraft c = a;
        c.author = u"Léa"_qs;
        QVERIFY(!sameWork(a, c));
    }

    void offer_data()
    {
        QTest::addColumn<bool>("recit");
        QTest::addColumn<QString>("auteur");
        QTest::addColumn<bool>("trameLa");
        QTest::addColumn<bool>("editeur");
        QTest::addColumn<QString>("message");
        QTest::newRow("story") << true << u"Tom"_qs << true << false
                               << u"Tu avais commencé une histoire : « conte.txt », 3 réponses sur 3, par Tom. "
                                  "Veux-tu la reprendre ?"_qs;
        // An author of one space is left out of the message, as if there were none.
        QTest::newRow("no author") << true << u" "_qs << true << false
                                   << u"Tu avais commencé une histoire : « conte.txt », 3 réponses sur 3. "
                                      "Veux-tu la reprendre ?"_qs;
        QTest::newRow("template gone")
            << true << u"Tom"_qs << false << false
            << u"Tu avais commencé une histoire : « conte.txt », 3 réponses sur 3, par Tom. La trame n'est plus "
               "là, mais tes réponses sont gardées. Veux-tu la reprendre ?"_qs;
        QTest::newRow("no template chosen yet") << false << QString() << true << false
                                                << u"Tu avais commencé une histoire, pas encore de réponse. "
                                                   "Veux-tu la reprendre ?"_qs;
        QTest::newRow("story and editor")
            << true << u"Tom"_qs << true << true
            << u"Tu avais commencé une histoire : « conte.txt », 3 réponses sur 3, par Tom. Tu étais en train de "
               "la mettre en forme. Veux-tu la reprendre ?"_qs;
        QTest::newRow("editor only") << false << QString() << true << true
                                     << u"Tu étais en train de mettre en forme une histoire : « Tom_3F ». "
                                        "Veux-tu la reprendre ?"_qs;
    }

    void offer()
    {
        QFETCH(bool, recit);
        QFETCH(QString, auteur);
        QFETCH(bool, trameLa);
        QFETCH(bool, editeur);
        StoryDraft story = troisQuestions();
        story.author = auteur;
        // A row with neither draft stands for a story typed before any template was chosen: an
        // empty StoryDraft with text, which is then passed as a story.
        if (!recit && !editeur) { // a story typed before any template was chosen
            story = StoryDraft{};
            story.text = u"x"_qs;
            recit = true;
        }
        const EditorDraft editor = unTexte();
        // A null pointer means that draft is absent; trameLa says whether the template file still
        // exists.
        QTEST(draftOffer(recit ? &story : nullptr, trameLa, editeur ? &editor : nullptr), "message");
    }

    void offerCountsAnswers_data()
    {
        QTest::addColumn<int>("reponses");
        QTest::addColumn<QString>("debut");
        QTest::newRow("none") << 0 << u"Tu avais commencé une histoire : « conte.txt », pas encore de réponse"_qs;
        QTest::newRow("one") << 1 << u"Tu avais commencé une histoire : « conte.txt », 1 réponse sur 3"_qs;
        QTest::newRow("two") << 2 << u"Tu avais commencé une histoire : « conte.txt », 2 réponses sur 3"_qs;
    }

    void offerCountsAnswers()
    {
        QFETCH(int, reponses);
        QFETCH(QString, debut);
        StoryDraft story = troisQuestions();
        story.answers = {};
        story.text.clear();
        for (int n = 1; n <= reponses; ++n)
            story.answers[std::size_t(n)] = u"x"_qs;
        // On failure, the full message is shown so the wrong start can be seen.
        QVERIFY2(draftOffer(&story, true, nullptr).startsWith(debut), qPrintable(draftOffer(&story, true, nullptr)));
    }

    // ---- Where drafts live ---------------------------------------------------

    void draftsLiveInTheUsersDataFolder()
    {
        const QString donnees = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // Drafts live under the per-user AppDataLocation and never beside the executable; a fresh
        // folder leaves nothing behind.
        QVERIFY(Drafts::folder().startsWith(donnees + u'/'));
        QVERIFY(Drafts::storyPath().startsWith(Drafts::folder()));
        QVERIFY(!Drafts::folder().startsWith(QCoreApplication::applicationDirPath()));
        QVERIFY(Drafts::leftBehind().isEmpty());
    }

    // A copy that ended leaves its drafts to the next start, which takes them
    // as its own: offered once, not again.
    void endedCopyLeavesItsDraftsToTheNext()
    {
        const QString autre = laisseParUneCopie(troisQuestions(), unTexte());
        // This copy's own draft must not appear in leftBehind; only the ended copy's does.
        QVERIFY(Drafts::writeStory(d(u"moi"_qs)));
        const QList<Drafts::Left> laisses = Drafts::leftBehind();
        QCOMPARE(laisses.size(), 1);
        QCOMPARE(laisses[0].copy, autre);
        QVERIFY(laisses[0].story.draft && *laisses[0].story.draft == troisQuestions());
        QVERIFY(laisses[0].editor.draft && *laisses[0].editor.draft == unTexte());
        // adopt moves the ended copy's drafts to this copy's paths; after that, nothing is left
        // behind, so the offer is not made again.
        Drafts::adopt(autre);
        QCOMPARE(lu(Drafts::storyPath()), troisQuestions());
        QCOMPARE(readEditorDraft(octets(Drafts::editorPath())), unTexte());
        QVERIFY(Drafts::leftBehind().isEmpty());
        Drafts::removeStory();
        Drafts::removeEditor();
        QVERIFY(!QFileInfo::exists(Drafts::storyPath()));
        QVERIFY(!QFileInfo::exists(Drafts::editorPath()));
    }

    // Every copy that died is offered, the latest work first; so is the
    // single draft of earlier versions.
    void everyLeftCopyIsOffered()
    {
        const QString ancienne = laisseParUneCopie(d(u"ancienne"_qs), std::nullopt);
        const QString recente = laisseParUneCopie(std::nullopt, unTexte());
        // Renaming the per-copy file to the plain name imitates the single draft of earlier
        // versions, which leftBehind reports with an empty copy id.
        QVERIFY(QDir().rename(Drafts::folder() + u"recit-"_qs + ancienne + u".brouillon"_qs,
                              Drafts::folder() + u"recit.brouillon"_qs));
        const QDateTime maintenant = QDateTime::currentDateTime();
        // The old draft is dated 60 s earlier than the editor draft, so the copy with the editor
        // draft must come first.
        date(Drafts::folder() + u"recit.brouillon"_qs, maintenant.addSecs(-60));
        date(Drafts::folder() + u"editeur-"_qs + recente + u".brouillon"_qs, maintenant);
        const QList<Drafts::Left> laisses = Drafts::leftBehind();
        QCOMPARE(laisses.size(), 2);
        QCOMPARE(laisses[0].copy, recente);
        QVERIFY(!laisses[0].story.there && laisses[0].editor.draft);
        QCOMPARE(laisses[1].copy, QString());
        QCOMPARE(laisses[1].story.draft->author, u"ancienne"_qs);
        // An empty id sets aside the old single draft; it ends up in an aside folder under its
        // plain name.
        Drafts::keepAside(QString());
        QCOMPARE(lu(Drafts::asideFolder() + dossiersDeCote().at(0) + u"/recit.brouillon"_qs)->author,
                 u"ancienne"_qs);
    }

    // Two copies at once, as two processes: neither offers, moves or removes
    // the drafts of the other while it runs; once it is killed, its drafts
    // are offered.
    void aRunningCopysDraftsAreItsOwn()
    {
        // Pipe through which the child sends its copy id once its draft is on disk.
        int tube[2];
        QCOMPARE(::pipe(tube), 0);
        const pid_t enfant = fork();
        QVERIFY(enfant >= 0);
        if (enfant == 0) {
            ::close(tube[0]);
            Drafts::Copy copie;
            const QByteArray id = copie.id().toUtf8() + '\n';
            const bool ecrit = Drafts::writeStory(d(u"l'autre"_qs));
            // _exit leaves the forked child without running the parent's exit handlers. Then the
            // parent reads an empty id and fails at the check below.
            if (!ecrit || ::write(tube[1], id.constData(), size_t(id.size())) != id.size())
                ::_exit(1);
            // The child waits forever with its Copy alive, so it stays a running copy until it is
            // killed.
            for (;;)
                ::pause();
        }
        ::close(tube[1]);
        // Ended whatever happens below: a check that fails must not leave it.
        auto fin = qScopeGuard([enfant] {
            ::kill(enfant, SIGKILL);
            ::waitpid(enfant, nullptr, 0);
        });
        QByteArray id;
        char c = 0;
        // Reads one byte at a time up to the newline. Because the parent closed its write end, a
        // child that died early gives end of file instead of a read that blocks forever.
        while (::read(tube[0], &c, 1) == 1 && c != '\n')
            id += c;
        ::close(tube[0]);
        // The child's per-copy story file; its bytes are kept so any change to them by this copy
        // would show.
        const QString sien = Drafts::folder() + u"recit-"_qs + QString::fromUtf8(id) + u".brouillon"_qs;
        const QByteArray avant = octets(sien);

        QVERIFY(!id.isEmpty());
        QVERIFY(!avant.isEmpty());
        QVERIFY(Drafts::writeStory(d(u"moi"_qs)));
        // None of these calls may touch the running child's draft: removeLeftovers keeps it,
        // leftBehind does not offer it, and removeStory removes only this copy's file.
        Drafts::removeLeftovers();
        QVERIFY(Drafts::leftBehind().isEmpty());
        Drafts::removeStory();
        QVERIFY(Drafts::writeStory(d(u"moi encore"_qs)));
        QCOMPARE(octets(sien), avant);
        QCOMPARE(lu(Drafts::storyPath())->author, u"moi encore"_qs);

        ::kill(enfant, SIGKILL);
        int etat = 0;
        QCOMPARE(waitpid(enfant, &etat, 0), enfant);
        // The child has been reaped, so the guard is dismissed and does not signal or wait on that
        // pid again.
        fin.dismiss();
        const QList<Drafts::Left> laisses = Drafts::leftBehind();
        QCOMPARE(laisses.size(), 1);
        QCOMPARE(laisses[0].copy, QString::fromUtf8(id));
        QCOMPARE(laisses[0].story.draft->author, u"l'autre"_qs);
    }

    // A file at a draft's name that is no draft is set aside unread: a
    // damaged one, one that is no ordinary file (reading a link to
    // /dev/zero never ends, opening a pipe waits for ever), one larger than
    // any draft. A file too large is not kept aside either.
    void refusedFilesAreSetAsideUnread_data()
    {
        QTest::addColumn<QString>("sorte");
        QTest::addColumn<bool>("garde");
        // garde says whether anything should be found in the aside folder after keepAside.
        QTest::newRow("cut short") << u"abîmé"_qs << true;
        QTest::newRow("link to /dev/zero") << u"zéro"_qs << true;
        QTest::newRow("link to a good draft") << u"lien"_qs << true;
        QTest::newRow("pipe") << u"tube"_qs << true;
        QTest::newRow("1 GB") << u"énorme"_qs << false;
        QTest::newRow("one byte over the bound") << u"limite"_qs << false;
    }

    void refusedFilesAreSetAsideUnread()
    {
        QFETCH(QString, sorte);
        QFETCH(bool, garde);
        // A copy that ended with no drafts; its story file is then made by hand as one of the
        // refused kinds.
        const QString id = laisseParUneCopie(std::nullopt, std::nullopt);
        const QString chemin = Drafts::folder() + u"recit-"_qs + id + u".brouillon"_qs;
        const QByteArray bon = writeStoryDraft(troisQuestions());
        if (sorte == u"abîmé") {
            // Three bytes short, so the closing sum line is incomplete.
            ecrit(chemin, bon.left(bon.size() - 3));
        } else if (sorte == u"zéro") {
            QVERIFY(QFile::link(u"/dev/zero"_qs, chemin));
        } else if (sorte == u"lien") {
            ecrit(Drafts::folder() + u"ailleurs"_qs, bon);
            // Even a link to a valid draft is refused and not followed; what is kept aside is the
            // link itself.
            QVERIFY(QFile::link(Drafts::folder() + u"ailleurs"_qs, chemin));
        } else if (sorte == u"tube") {
            // A FIFO: opening it for reading would block until a writer appears.
            QCOMPARE(::mkfifo(QFile::encodeName(chemin).constData(), 0600), 0);
        } else {
            QFile f(chemin);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Sparse: no disk is filled for the test.
            QVERIFY(f.resize(sorte == u"énorme" ? qint64(1) << 30 : maxDraftBytes + 1));
        }
        const QList<Drafts::Left> laisses = Drafts::leftBehind();
        QCOMPARE(laisses.size(), 1);
        // refused() means a file is present at the draft's name but was not read as a draft.
        QVERIFY(laisses[0].story.refused());
        QVERIFY(!laisses[0].editor.there);

        Drafts::keepAside(id, true, false);
        // Both checks are needed because QFileInfo::exists follows links, so a dangling link would
        // report that it does not exist.
        QVERIFY(!QFileInfo(chemin).exists() && !QFileInfo(chemin).isSymLink());
        const QStringList cote = dossiersDeCote();
        QCOMPARE(cote.size(), 1);
        const QFileInfo gardee(Drafts::asideFolder() + cote[0] + u"/recit.brouillon"_qs);
        // isSymLink lets a kept link count as kept even when its target is /dev/zero or a file
        // that was not moved.
        QCOMPARE(gardee.exists() || gardee.isSymLink(), garde);
        QVERIFY(Drafts::leftBehind().isEmpty());
    }

    // A draft larger than any real one is not written: it would be refused.
    void oversizedDraftIsNotWritten()
    {
        StoryDraft grand = troisQuestions();
        // maxDraftBytes characters plus the other fields and headers encode to more than
        // maxDraftBytes bytes, so writeStory refuses and leaves no file.
        grand.text = QString(int(maxDraftBytes), u'a');
        QVERIFY(!Drafts::writeStory(grand));
        QVERIFY(!QFileInfo::exists(Drafts::storyPath()));
    }

    // A set aside kept from before, holding a file too large, is emptied of it.
    void keptSetsHoldNoHugeFile()
    {
        QVERIFY(QDir().mkpath(Drafts::asideFolder() + u"20250101-000000-000"_qs));
        QFile f(Drafts::asideFolder() + u"20250101-000000-000/recit.brouillon"_qs);
        // A sparse 1 GB file inside an aside folder made beforehand.
        QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(1) << 30));
        f.close();
        Drafts::keepAside(laisseParUneCopie(troisQuestions(), std::nullopt));
        QVERIFY(!f.exists());
        // The huge file is removed, but its folder still counts; with the new aside folder there
        // are 2.
        QCOMPARE(dossiersDeCote().size(), 2);
    }

    // Each Non sets the drafts aside; the newest five stay, whole.
    void keptAsideNewestFive()
    {
        for (int i = 1; i <= 7; ++i) {
            // Copies with an even number also leave an editor draft; this is checked against each
            // kept folder below.
            const QString id = laisseParUneCopie(d(QStringLiteral("Auteur %1").arg(i)),
                                                 i % 2 == 0 ? std::optional(unTexte()) : std::nullopt);
            Drafts::keepAside(id);
            QVERIFY(Drafts::leftBehind().isEmpty());
            // Aside folder names come from the moment, so the short sleep keeps them in creation
            // order.
            QThread::msleep(2); // names differ by the moment; a same moment gets a suffix anyway
        }
        const QDir cote(Drafts::asideFolder());
        const QStringList dossiers = dossiersDeCote();
        QCOMPARE(dossiers.size(), Drafts::KeptAside);
        QStringList gardes;
        for (const QString &dossier : dossiers) {
            const auto lui = lu(cote.filePath(dossier + u"/recit.brouillon"_qs));
            QVERIFY(lui);
            gardes.append(lui->author);
            QCOMPARE(QFile::exists(cote.filePath(dossier + u"/editeur.brouillon"_qs)),
                     lui->author.back().digitValue() % 2 == 0);
        }
        // With 7 set aside and KeptAside kept, the oldest two, Auteur 1 and 2, are gone.
        QCOMPARE(gardes, (QStringList{u"Auteur 3"_qs, u"Auteur 4"_qs, u"Auteur 5"_qs, u"Auteur 6"_qs,
                                      u"Auteur 7"_qs}));
    }

    void leftoversGoDraftsStay()
    {
        QVERIFY(Drafts::writeStory(troisQuestions()));
        QVERIFY(Drafts::writeEditor(unTexte()));
        // Temporary files named like an interrupted write beside each draft, dated a day back so
        // removeLeftovers treats them as stale.
        for (const QString &reste : {Drafts::storyPath() + u".fablotin-aB3xYz.tmp"_qs,
                                     Drafts::editorPath() + u".fablotin-Q1w2E3.tmp"_qs}) {
            ecrit(reste, "moitié");
            // Left by a write killed long ago.
            date(reste, QDateTime::currentDateTime().addDays(-1));
        }
        // A file the store did not make stays untouched.
        ecrit(Drafts::folder() + u"notes.txt"_qs, "à garder");
        Drafts::removeLeftovers();
        QStringList restent = QDir(Drafts::folder()).entryList(QDir::Files, QDir::Name);
        // Lock files exist while this copy runs, so they are left out of the comparison.
        restent.removeIf([](const QString &nom) { return nom.endsWith(u".verrou"); });
        QCOMPARE(restent, (QStringList{QFileInfo(Drafts::editorPath()).fileName(), u"notes.txt"_qs,
                                       QFileInfo(Drafts::storyPath()).fileName()}));
        QCOMPARE(lu(Drafts::storyPath()), troisQuestions());
    }

    void keepingAsideNothingMakesNoFolder()
    {
        // A copy with no drafts: keepAside creates no aside folder.
        Drafts::keepAside(u"personne"_qs);
        QVERIFY(!QFileInfo::exists(Drafts::asideFolder()));
    }

    void sameMomentGetsItsOwnFolder()
    {
        // Three calls within the same moment still give three folders, through the name suffix.
        for (int i = 0; i < 3; ++i)
            Drafts::keepAside(laisseParUneCopie(troisQuestions(), std::nullopt));
        QCOMPARE(dossiersDeCote().size(), 3);
    }

    // ---- When drafts are written ----------------------------------------------

    // Typing without a pause still ends in a draft a moment after the first
    // key; a single change, a moment after it.
    void steadyTypingIsWrittenToo_data()
    {
        QTest::addColumn<int>("intervalle");
        QTest::newRow("one change") << 0;
        QTest::newRow("a key every 0.3 s, no pause") << 300;
        QTest::newRow("a key every second, no pause") << 1000;
    }

    void steadyTypingIsWrittenToo()
    {
        QFETCH(int, intervalle);
        // Each timeout stands for one draft write; no parent is needed because the timer lives on
        // the stack.
        DraftTimer minuterie(nullptr);
        int ecrits = 0;
        QObject::connect(&minuterie, &QTimer::timeout, [&ecrits] { ++ecrits; });
        QElapsedTimer chrono;
        chrono.start();
        minuterie.changed();
        if (intervalle == 0) {
            // A single change must lead to a write within 10 s.
            QTRY_VERIFY_WITH_TIMEOUT(ecrits > 0, 10000);
            return;
        }
        // Keys go on well past the moment the draft is due; it comes while
        // they still come.
        while (chrono.elapsed() < qint64(6) * Drafts::LongestDelayMs && ecrits == 0) {
            QTest::qWait(intervalle);
            minuterie.changed();
        }
        QVERIFY(ecrits > 0);
    }
};

// Runs the tests with a QCoreApplication and no GUI; QTest::qWait and QTRY_VERIFY_WITH_TIMEOUT run
// its event loop so that the timers fire.
QTEST_GUILESS_MAIN(TestDraft)
#include "tst_draft.moc"
