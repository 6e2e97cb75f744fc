#include "draft.h"
#include "draftformat.h"
#include "draftstore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>
#include <QThread>

Q_DECLARE_METATYPE(StoryDraft)
Q_DECLARE_METATYPE(EditorDraft)

namespace {

constexpr qsizetype unMo = qsizetype(1024) * 1024;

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
    return corps + "fin " + QCryptographicHash::hash(corps, QCryptographicHash::Sha256).toHex() + '\n';
}

QByteArray champ(const QByteArray &cle, const QByteArray &valeur)
{
    return cle + ' ' + QByteArray::number(valeur.size()) + '\n' + valeur + '\n';
}

// The fields every story draft holds, less those named.
QByteArray champsDeRecit(const QList<QByteArray> &sauf = {})
{
    const QList<std::pair<QByteArray, QByteArray>> tous{
        {"trame", "conte.txt"},       {"questions", "1"},         {"ligne", "001Q A"},
        {"question", "1"},            {"texte", ""},              {"auteur", ""}, {"compteur", "1/1"},
        {"liste_active", "1"},        {"auteur_visible", "0"},    {"precedent_actif", "1"},
        {"suivant_actif", "0"}};
    QByteArray corps = "Fablotin brouillon 1 recit\n";
    for (const auto &[cle, valeur] : tous) {
        if (!sauf.contains(cle))
            corps += champ(cle, valeur);
    }
    return corps;
}

} // namespace

class TestDraft : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { QDir(Drafts::folder()).removeRecursively(); }
    void cleanupTestCase() { QDir(Drafts::folder()).removeRecursively(); }

    // ---- The format --------------------------------------------------------

    void storyRoundTrip_data()
    {
        QTest::addColumn<StoryDraft>("draft");
        QTest::newRow("nothing yet") << StoryDraft{};
        QTest::newRow("three questions") << troisQuestions();

        StoryDraft texte = troisQuestions();
        texte.text = u"Il pleut.\nIl vente.\r\nIl neige.\rFin.\n\n"_qs;
        texte.answers[2] = u"« Ça y est ! » dit l’élève — ½ € 😀"_qs;
        texte.author = u"  Léa et Zoé  "_qs;
        QTest::newRow("line breaks, accents, spaces") << texte;

        StoryDraft vides = troisQuestions();
        vides.answers[1].clear();
        vides.answers[0] = u"avant toute trame"_qs;
        vides.answers[300] = u"d'une trame plus longue"_qs;
        vides.lines.append(u"004R "_qs);
        QTest::newRow("empty answers, slots 0 and 300, empty proposal") << vides;

        StoryDraft pieges = troisQuestions();
        pieges.templateName = u"fin 12\n[FICHIER_RTF]x.txt"_qs;
        pieges.text = u"texte 3\nabc\nfin 0000\n{\\rtf1 [CHEMIN] }"_qs;
        pieges.author = u"reponse.4 2\nxx"_qs;
        QTest::newRow("brackets, braces and lines that look like fields") << pieges;

        StoryDraft long_ = troisQuestions();
        long_.text = QString(unMo, u'é');
        long_.answers[1] = QString(unMo, u'a');
        QTest::newRow("1 MB text") << long_;

        StoryDraft plein;
        plein.questions = 300;
        for (int i = 1; i <= StoryDraft::MaxLines; ++i)
            plein.lines.append(QStringLiteral("%1R ligne %2").arg(i % 300 + 1, 3, 10, QLatin1Char('0')).arg(i));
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
        QVERIFY(*lu == draft);
        QCOMPARE(lu->text, draft.text);
        QCOMPARE(lu->lines, draft.lines);
        QCOMPARE(writeStoryDraft(*lu), bytes);
    }

    void editorRoundTrip_data()
    {
        QTest::addColumn<EditorDraft>("draft");
        QTest::newRow("nothing") << EditorDraft{};
        QTest::newRow("a text") << unTexte();
        EditorDraft octets = unTexte();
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
        for (qsizetype n = 0; n < bytes.size(); ++n)
            QVERIFY2(!readStoryDraft(bytes.left(n)), qPrintable(QStringLiteral("cut at %1").arg(n)));
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            QByteArray abime = bytes;
            abime[n] = char(abime[n] ^ 0x01);
            QVERIFY2(!readStoryDraft(abime), qPrintable(QStringLiteral("byte %1 changed").arg(n)));
        }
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
            abime[n] = char(abime[n] ^ 0x20);
            QVERIFY(!readEditorDraft(abime));
        }
    }

    void oneKindIsNotTheOther()
    {
        QVERIFY(!readEditorDraft(writeStoryDraft(troisQuestions())));
        QVERIFY(!readStoryDraft(writeEditorDraft(unTexte())));
        QVERIFY(!readStoryDraft({}));
    }

    // A file whose sum is right but whose fields are not a draft's.
    void wrongFieldsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<bool>("lu");
        QTest::newRow("all fields: read") << avecSomme(champsDeRecit()) << true;
        QTest::newRow("a field missing") << avecSomme(champsDeRecit({"auteur"})) << false;
        QTest::newRow("a field twice") << avecSomme(champsDeRecit() + champ("auteur", "Tom")) << false;
        QTest::newRow("an unknown field") << avecSomme(champsDeRecit() + champ("couleur", "bleu")) << false;
        QTest::newRow("question 301")
            << avecSomme(champsDeRecit({"question"}) + champ("question", "301")) << false;
        QTest::newRow("question -1") << avecSomme(champsDeRecit({"question"}) + champ("question", "-1")) << false;
        QTest::newRow("question +1") << avecSomme(champsDeRecit({"question"}) + champ("question", "+1")) << false;
        QTest::newRow("answer 301") << avecSomme(champsDeRecit() + champ("reponse.301", "x")) << false;
        QTest::newRow("answer 300") << avecSomme(champsDeRecit() + champ("reponse.300", "x")) << true;
        QTest::newRow("answer twice")
            << avecSomme(champsDeRecit() + champ("reponse.2", "x") + champ("reponse.2", "y")) << false;
        QTest::newRow("not UTF-8") << avecSomme(champsDeRecit({"texte"}) + champ("texte", "\xe9t\xe9")) << false;
        QTest::newRow("flag 2") << avecSomme(champsDeRecit({"liste_active"}) + champ("liste_active", "2")) << false;
        QByteArray mille = champsDeRecit();
        for (int i = 0; i < StoryDraft::MaxLines; ++i)
            mille += champ("ligne", "001R x");
        QTest::newRow("1000 lines") << avecSomme(mille) << false;
        QTest::newRow("length past the end") << avecSomme(champsDeRecit() + "texte 99\nabc\n") << false;
        QTest::newRow("negative length") << avecSomme(champsDeRecit() + "texte -1\n\n") << false;
        QTest::newRow("another version")
            << avecSomme(champsDeRecit().replace("brouillon 1", "brouillon 2")) << false;
    }

    void wrongFieldsAreRefused()
    {
        QFETCH(QByteArray, fichier);
        QTEST(readStoryDraft(fichier).has_value(), "lu");
    }

    // ---- What a draft holds and how it is offered --------------------------

    void work_data()
    {
        QTest::addColumn<StoryDraft>("draft");
        QTest::addColumn<bool>("work");
        QTest::addColumn<int>("answered");
        StoryDraft rien = troisQuestions();
        rien.answers = {};
        rien.text.clear();
        rien.author.clear();
        QTest::newRow("a template, nothing typed") << rien << false << 0;
        StoryDraft espaces = rien;
        espaces.author = u"   "_qs;
        QTest::newRow("an author of spaces") << espaces << false << 0;
        StoryDraft auteur = rien;
        auteur.author = u"Tom"_qs;
        QTest::newRow("an author only") << auteur << true << 0;
        StoryDraft ecran = rien;
        ecran.text = u"x"_qs;
        QTest::newRow("the text on screen") << ecran << true << 1;
        StoryDraft cache = rien;
        cache.answers[0] = u"x"_qs;
        QTest::newRow("an answer outside the template") << cache << true << 0;
        QTest::newRow("three answers") << troisQuestions() << true << 3;
        StoryDraft efface = troisQuestions();
        efface.text.clear();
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
        if (!recit && !editeur) { // a story typed before any template was chosen
            story = StoryDraft{};
            story.text = u"x"_qs;
            recit = true;
        }
        const EditorDraft editor = unTexte();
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
        QVERIFY2(draftOffer(&story, true, nullptr).startsWith(debut), qPrintable(draftOffer(&story, true, nullptr)));
    }

    // ---- Where drafts live ---------------------------------------------------

    void draftsLiveInTheUsersDataFolder()
    {
        const QString donnees = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(Drafts::folder().startsWith(donnees + u'/'));
        QVERIFY(Drafts::storyPath().startsWith(Drafts::folder()));
        QVERIFY(!Drafts::folder().startsWith(QCoreApplication::applicationDirPath()));

        QVERIFY(!Drafts::readStory().there);
        QVERIFY(Drafts::writeStory(troisQuestions()));
        QVERIFY(Drafts::writeEditor(unTexte()));
        const auto recit = Drafts::readStory();
        QVERIFY(recit.there && recit.draft && *recit.draft == troisQuestions());
        const auto texte = Drafts::readEditor();
        QVERIFY(texte.there && texte.draft && *texte.draft == unTexte());
        Drafts::removeStory();
        Drafts::removeEditor();
        QVERIFY(!Drafts::readStory().there);
        QVERIFY(!Drafts::readEditor().there);
    }

    void damagedFileIsThereButNotRead()
    {
        QVERIFY(Drafts::writeStory(troisQuestions()));
        QFile f(Drafts::storyPath());
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.resize(f.size() / 2));
        f.close();
        const auto lu = Drafts::readStory();
        QVERIFY(lu.there);
        QVERIFY(!lu.draft);
    }

    // Each Non sets the drafts aside; the newest five stay, whole.
    void keptAsideNewestFive()
    {
        QStringList auteurs;
        for (int i = 1; i <= 7; ++i) {
            StoryDraft d = troisQuestions();
            d.author = QStringLiteral("Auteur %1").arg(i);
            QVERIFY(Drafts::writeStory(d));
            if (i % 2 == 0)
                QVERIFY(Drafts::writeEditor(unTexte()));
            Drafts::keepAside();
            QVERIFY(!QFile::exists(Drafts::storyPath()));
            QVERIFY(!QFile::exists(Drafts::editorPath()));
            QThread::msleep(2); // names differ by the moment; a same moment gets a suffix anyway
        }
        const QDir cote(Drafts::asideFolder());
        const QStringList dossiers = cote.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        QCOMPARE(dossiers.size(), Drafts::KeptAside);
        QStringList gardes;
        for (const QString &dossier : dossiers) {
            QFile f(cote.filePath(dossier + u"/recit.brouillon"_qs));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const auto d = readStoryDraft(f.readAll());
            QVERIFY(d);
            gardes.append(d->author);
            QCOMPARE(QFile::exists(cote.filePath(dossier + u"/editeur.brouillon"_qs)),
                     d->author.back().digitValue() % 2 == 0);
        }
        QCOMPARE(gardes, (QStringList{u"Auteur 3"_qs, u"Auteur 4"_qs, u"Auteur 5"_qs, u"Auteur 6"_qs,
                                      u"Auteur 7"_qs}));
    }

    void leftoversGoDraftsStay()
    {
        QVERIFY(Drafts::writeStory(troisQuestions()));
        QVERIFY(Drafts::writeEditor(unTexte()));
        Drafts::keepAside(false, true);
        QVERIFY(Drafts::writeEditor(unTexte()));
        for (const char *reste : {"recit.brouillon.aB3xYz", "editeur.brouillon.Q1w2E3", "notes.txt"}) {
            QFile f(Drafts::folder() + QString::fromLatin1(reste));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        Drafts::removeLeftovers();
        QCOMPARE(QDir(Drafts::folder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{u"editeur.brouillon"_qs, u"notes.txt"_qs, u"recit.brouillon"_qs}));
        QCOMPARE(QDir(Drafts::asideFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        QVERIFY(Drafts::readStory().draft);
    }

    void keepingAsideNothingMakesNoFolder()
    {
        Drafts::keepAside();
        QVERIFY(!QFileInfo::exists(Drafts::asideFolder()));
    }

    void sameMomentGetsItsOwnFolder()
    {
        for (int i = 0; i < 3; ++i) {
            QVERIFY(Drafts::writeStory(troisQuestions()));
            Drafts::keepAside();
        }
        QCOMPARE(QDir(Drafts::asideFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDraft)
#include "tst_draft.moc"
