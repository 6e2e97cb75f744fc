#include "storycatalogue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The saved stories of a folder, as the story list and the class book show
// them: who wrote each, how it begins, newest first.
class TestStoryCatalogue : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dossier;

    QString ecrit(const QString &nom, const QByteArray &contenu, const QDateTime &date)
    {
        const QString chemin = dossier->filePath(nom);
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::WriteOnly))
            return {};
        fichier.write(contenu);
        fichier.setFileTime(date, QFileDevice::FileModificationTime);
        return chemin;
    }

private slots:
    void init() { dossier = std::make_unique<QTemporaryDir>(); }

    void readsAuthorAndFirstWords_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("auteur");
        QTest::addColumn<QString>("debut");

        const QByteArray entete("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 ");
        QTest::newRow("as exported")
            << entete + "Il \\'e9tait une fois un chat. \\par\r\nTexte r\\'e9alis\\'e9 par L\\'e9a et Tom}"
            << QStringLiteral("Léa et Tom") << QStringLiteral("Il était une fois un chat.");
        QTest::newRow("long story cut after twelve words")
            << entete + "Un deux trois quatre cinq six sept huit neuf dix onze douze treize\\par Texte r\\'e9alis\\'e9 par Zo\\'e9}"
            << QStringLiteral("Zoé") << QStringLiteral("Un deux trois quatre cinq six sept huit neuf dix onze douze…");
        QTest::newRow("author line taken away by the pupil")
            << entete + "Le loup \\b mange\\b0  la lune.\\par Fin.}" << QString() << QStringLiteral("Le loup mange la lune. Fin.");
        QTest::newRow("the last author line counts")
            << entete + "Texte r\\'e9alis\\'e9 par moi, dit-il.\\par Texte r\\'e9alis\\'e9 par Sam}"
            << QStringLiteral("Sam") << QStringLiteral("Texte réalisé par moi, dit-il.");
        QTest::newRow("not RTF") << QByteArray("\x00\x01garbage", 9) << QString() << QString();
    }

    void readsAuthorAndFirstWords()
    {
        QFETCH(QByteArray, rtf);
        const SavedStory story = readSavedStory(ecrit(QStringLiteral("a.rtf"), rtf, QDateTime::currentDateTime()));
        QTEST(story.author, "auteur");
        QTEST(story.firstWords, "debut");
    }

    // A story far longer than its start and its end is read by them alone,
    // and says the same as if read whole: its author from its last author
    // line, even behind formatting opened before the end, and its first words.
    void longStoryReadByItsEnds_data()
    {
        QTest::addColumn<QByteArray>("fin");
        QTest::addColumn<QString>("auteur");
        QTest::newRow("as exported") << QByteArray(" \\par\r\nTexte r\\'e9alis\\'e9 par Zo\\'e9}") << QStringLiteral("Zoé");
        QTest::newRow("inside a group opened before the end")
            << QByteArray("\\par la fin.}\\par {\\i Texte r\\'e9alis\\'e9 par \\u1042?lex}\\par }")
            << QStringLiteral("Вlex");
        QTest::newRow("no author line") << QByteArray("\\par Fin.}") << QString();
        QTest::newRow("said inside a paragraph")
            << QByteArray("\\par Il dit : Texte r\\'e9alis\\'e9 par moi.}") << QString();
    }

    void longStoryReadByItsEnds()
    {
        QFETCH(QByteArray, fin);
        QByteArray rtf("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs24 "
                       "Il \\'e9tait une fois un chat qui {\\b aimait} les histoires tr\\'e8s longues ");
        // One paragraph of 3 MB, as the main window writes a long story; a
        // bold group crosses the last paragraph mark but one.
        while (rtf.size() < qsizetype(3) * 1024 * 1024)
            rtf += "et encore une phrase de plus pour allonger le r\\'e9cit ";
        rtf += "{\\b ";
        const SavedStory story = readSavedStory(ecrit(QStringLiteral("long.rtf"), rtf + fin, QDateTime::currentDateTime()));
        QTEST(story.author, "auteur");
        QCOMPARE(story.firstWords, QStringLiteral("Il était une fois un chat qui aimait les histoires très longues…"));
    }

    // Stories written by other programs: the first words are found after a
    // picture that fills the first 64 kB (LibreOffice, AbiWord), and after
    // WordPad's own heading; its picture widened, WordPad's story is read by
    // its ends too.
    void otherProgramsStories_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("widerPicture"); // bytes of picture data added
        QTest::addColumn<QString>("debut");
        const QString chat = QStringLiteral("Il était une fois un chat qui aimait les histoires très longues…");
        QTest::newRow("LibreOffice") << u"libreoffice.rtf"_qs << 0 << chat;
        QTest::newRow("AbiWord") << u"abiword.rtf"_qs << 0 << chat;
        QTest::newRow("WordPad") << u"wordpad.rtf"_qs << 0 << chat;
        QTest::newRow("WordPad, a picture of 200 kB first") << u"wordpad.rtf"_qs << 200 * 1024 << chat;
    }

    void otherProgramsStories()
    {
        QFETCH(QString, fixture);
        QFETCH(int, widerPicture);
        QFile fichier(QStringLiteral(FABLOTIN_STORY_FIXTURES "/") + fixture);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QByteArray rtf = fichier.readAll();
        if (widerPicture > 0) {
            const QByteArray pictureData("\\pichgoal300 ");
            const qsizetype picture = rtf.indexOf(pictureData);
            QVERIFY(picture > 0);
            rtf.insert(picture + pictureData.size(), QByteArray(widerPicture, '0'));
        }
        const SavedStory story = readSavedStory(ecrit(u"autre.rtf"_qs, rtf, QDateTime::currentDateTime()));
        QTEST(story.firstWords, "debut");
        QCOMPARE(story.author, u"Léa"_qs);
    }

    void listsStoriesNewestFirst()
    {
        const QDateTime maintenant = QDateTime::currentDateTime();
        ecrit(QStringLiteral("ancien.rtf"), "{\\rtf1 A\\par Texte r\\'e9alis\\'e9 par Ana}", maintenant.addDays(-2));
        ecrit(QStringLiteral("Recent.RTF"), "{\\rtf1 B\\par Texte r\\'e9alis\\'e9 par Bob}", maintenant.addSecs(-60));
        ecrit(QStringLiteral("trame.txt"), "Question", maintenant);
        ecrit(QStringLiteral(".cache.rtf"), "{\\rtf1 C}", maintenant);
        QDir(dossier->path()).mkdir(QStringLiteral("dossier.rtf"));
        QVERIFY(mkfifo(QFile::encodeName(dossier->filePath(QStringLiteral("tube.rtf"))).constData(), 0600) == 0);

        const QList<SavedStory> stories = listStories(dossier->path() + u'/');
        QStringList auteurs;
        for (const SavedStory &s : stories)
            auteurs << s.author;
        QCOMPARE(auteurs, (QStringList{QStringLiteral("Bob"), QStringLiteral("Ana")}));
        QCOMPARE(QFileInfo(stories.first().path).fileName(), QStringLiteral("Recent.RTF"));
    }
};

QTEST_MAIN(TestStoryCatalogue)
#include "tst_storycatalogue.moc"
