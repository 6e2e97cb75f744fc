// Hostile dictionaries put beside the program: none ends, freezes or swells
// the program. Each is refused (by what it declares, or because it is not
// plainly French) and the next folder's dictionary is used, or none; a word
// check and a menu's suggestions never wait beyond a moment; and neither
// destroying the checker nor the program's end waits on a stuck dictionary.
// A small stand-in French dictionary plays the good one.

#include "childprocess.h"
#include "detachedwork.h"
#include "dictionaryfiles.h"
#include "dictionaryspeller.h"
#include "spellchecker.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

namespace {

// What the loaded dictionary must know (a truncated one does not), sorted
// as a .dic is.
const QByteArray commonWords = "avec\ndans\nécole\nelle\nenfant\nest\nétait\nfois\nil\njour\nla\nle\nmaison\n"
                               "maisons\nmangeait\npetites\npour\nque\nsur\nune\nvie\nyeux\n";

const QByteArray goodAff = "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n";
// The good one alone knows "gentil"; the hostile ones alone "méchant".
const QByteArray goodDic = "23\ngentil\n" + commonWords;
const QByteArray hostileDic = "23\nméchant\n" + commonWords;

// Compound rules: any run of a's is a word, and checking one long wrong run
// takes seconds, its suggestions minutes.
const QByteArray compoundAff = goodAff + "COMPOUNDMIN 1\nCOMPOUNDRULE 1\nCOMPOUNDRULE A*\n";
const QByteArray compoundDic = "29\na/A\naa/A\naaa/A\naaaa/A\naaaaa/A\naaaaaa/A\nméchant\n" + commonWords;
const QString compoundWord = QStringLiteral("aaaaaaaaaaaaaaaaaaaaaaab");

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file of size bytes that holds no data: it takes no room on disk.
bool writeSparse(const QString &path, const QByteArray &start, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(start) == start.size() && file.resize(size);
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// A dictionary folder of its own: fr.aff and fr.dic, each with the bytes
// given, or sparse of the size given when that is above 0.
struct DictionaryFolder {
    QTemporaryDir dir;
    QString aff() const { return dir.path() + QStringLiteral("/fr.aff"); }
    QString dic() const { return dir.path() + QStringLiteral("/fr.dic"); }
    bool fill(const QByteArray &affBytes, const QByteArray &dicBytes, qint64 sparseAff = 0, qint64 sparseDic = 0) const
    {
        return (sparseAff > 0 ? writeSparse(aff(), affBytes, sparseAff) : write(aff(), affBytes))
               && (sparseDic > 0 ? writeSparse(dic(), dicBytes, sparseDic) : write(dic(), dicBytes));
    }
};

// Stands in for a dictionary whose lookups are stuck inside the library
// until released; says when one has started.
class StuckSpeller final : public Speller
{
public:
    ~StuckSpeller() override { release(); }
    bool isCorrect(const QString &word) const override
    {
        enter(word);
        return false;
    }
    QStringList suggestions(const QString &word) const override
    {
        enter(word);
        return {QStringLiteral("trouvé")};
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    QStringList asked() const
    {
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }

private:
    void enter(const QString &word) const
    {
        std::unique_lock lock(m_mutex);
        m_asked << word;
        m_changed.wait(lock, [this] { return m_released; });
    }

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    mutable QStringList m_asked;
    bool m_released = false;
};

// Releases a stuck speller after a few seconds, or at once when it goes out
// of scope: code that waits for the stuck worker fails the test, and does not
// hang it.
class Rescue
{
public:
    explicit Rescue(std::shared_ptr<StuckSpeller> stuck)
        : m_thread([stuck = std::move(stuck)](const std::stop_token &stop) {
            std::mutex mutex;
            std::condition_variable_any never;
            std::unique_lock lock(mutex);
            never.wait_for(lock, stop, std::chrono::seconds(3), [] { return false; });
            stuck->release();
        })
    {
    }

private:
    std::jthread m_thread;
};

// Knows every word; records what it is asked.
class RecordingSpeller final : public Speller
{
public:
    bool isCorrect(const QString &word) const override
    {
        const std::lock_guard lock(m_mutex);
        m_asked << word;
        return true;
    }
    QStringList suggestions(const QString &word) const override
    {
        const std::lock_guard lock(m_mutex);
        m_asked << word;
        return {QStringLiteral("mot")};
    }
    QStringList asked() const
    {
        const std::lock_guard lock(m_mutex);
        return m_asked;
    }

private:
    mutable std::mutex m_mutex;
    mutable QStringList m_asked;
};

// Loads the dictionary of folders with a checker of its own; still Loading
// if that took more than 30 s.
std::unique_ptr<SpellChecker> loaded(const QStringList &folders)
{
    auto checker = std::make_unique<SpellChecker>();
    checker->setSearchFolders(folders);
    checker->load();
    const bool settled = QTest::qWaitFor([&] { return checker->state() != SpellChecker::State::Loading; }, 30000);
    Q_UNUSED(settled) // the caller looks at the state
    return checker;
}

// The bytes this process has read from files so far, from /proc.
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

} // namespace

class TstDictionaries : public QObject
{
    Q_OBJECT

private slots:
    // A huge dictionary is refused by its size, before any of it is read
    // (counted in a child, with no other thread reading).
    void hugeDictionaryIsRefusedUnread_data()
    {
        QTest::addColumn<qint64>("affSize");
        QTest::addColumn<qint64>("dicSize");
        QTest::newRow("sparse 200 MB .dic") << qint64(0) << qint64(200) * 1024 * 1024;
        QTest::newRow("sparse 2 GB .dic") << qint64(0) << qint64(2048) * 1024 * 1024;
        QTest::newRow("sparse 1 GB .aff") << qint64(1024) * 1024 * 1024 << qint64(0);
    }
    void hugeDictionaryIsRefusedUnread()
    {
        QFETCH(qint64, affSize);
        QFETCH(qint64, dicSize);
        DictionaryFolder folder;
        QVERIFY(folder.fill(goodAff, goodDic, affSize, dicSize));
        const std::optional<QByteArray> report = runInChild({}, [&]() -> QByteArray {
            const qint64 before = bytesRead();
            QString why;
            const bool accepted = readDictionaryFiles(folder.aff(), &why).has_value();
            const qint64 read = bytesRead() - before;
            return QByteArray::number(before < 0 ? -1 : read) + ' ' + (accepted ? QByteArray("accepted") : why.toUtf8());
        });
        QVERIFY(report);
        QVERIFY2(report->contains("larger than"), report->constData());
        // At most the small .aff (and the /proc file itself): never the huge one.
        const qint64 read = report->left(report->indexOf(' ')).toLongLong();
        QVERIFY2(read >= 0 && read < qint64(64) * 1024, report->constData());
    }

    // Each of these, beside the program, gives way to the good dictionary of
    // the next folder, or to none; loading never aborts.
    void hostileDictionaryGivesWay_data()
    {
        QTest::addColumn<QByteArray>("aff");
        QTest::addColumn<QByteArray>("dic");
        QTest::addColumn<qint64>("sparseAff");
        QTest::addColumn<qint64>("sparseDic");
        // Whether its files are refused before nuspell reads them, rather
        // than once read (not French, or not read at all).
        QTest::addColumn<bool>("refusedUnread");
        const auto row = [](const char *name, const QByteArray &aff, const QByteArray &dic, bool refusedUnread,
                            qint64 sparseAff = 0, qint64 sparseDic = 0) {
            QTest::newRow(name) << aff << dic << sparseAff << sparseDic << refusedUnread;
        };
        row("MAXNGRAMSUGS out of range", goodAff + "MAXNGRAMSUGS 99999999\n", hostileDic, true);
        row("COMPOUNDMIN out of range", goodAff + "COMPOUNDMIN 70000\n", hostileDic, true);
        row("MAXDIFF with no number", goodAff + "MAXDIFF\n", hostileDic, true);
        row("COMPOUNDWORDMAX not a number", goodAff + "compoundwordmax beaucoup\n", hostileDic, true);
        row("MAXCPDSUGS negative", goodAff + "MAXCPDSUGS -1\n", hostileDic, true);
        row("COMPOUNDSYLLABLE out of range", goodAff + "COMPOUNDSYLLABLE 99999 aeiou\n", hostileDic, true);
        row("compound rules", compoundAff, compoundDic, true);
        row("a billion words declared", goodAff, "999999999\nméchant\n" + commonWords, true);
        row("no word count", goodAff, "méchant\n" + commonWords, true);
        row("huge .dic", goodAff, hostileDic, true, 0, maxDicBytes + 1);
        row("sparse 2 GB .dic", goodAff, hostileDic, true, 0, qint64(2048) * 1024 * 1024);
        row("huge .aff", goodAff, hostileDic, true, maxAffBytes + 1, 0);
        row("many BREAK patterns", goodAff + "BREAK 30\n" + QByteArray("BREAK -\n").repeated(30), hostileDic, true);
        // "xcxdxe…" took 20 s to check with these (x a word), 64 letters long.
        row("BREAK at letters", goodAff + "BREAK 3\nBREAK c\nBREAK ^d\nBREAK é$\n", "24\nx\n" + hostileDic.mid(3),
            true);
        // "sxss" took 15 s to check with these (x/1,2 a word).
        row("20,000 affixes adding s",
            "SET UTF-8\nFLAG num\nSFX 1 Y 20000\n" + QByteArray("SFX 1 0 s/1 .\n").repeated(20000)
                    + "PFX 2 Y 20000\n" + QByteArray("PFX 2 0 s/1 .\n").repeated(20000),
            "24\nx/1,2\n" + hostileDic.mid(3), true);
        row("truncated .dic", goodAff, hostileDic.left(hostileDic.indexOf("la\n")), false);
        // Cut before its plural rule's entry: "maisons" is no longer a word.
        row("truncated .aff", goodAff + "SFX S Y 1\n", QByteArray(hostileDic).replace("maisons\n", "maison/S\n"), false);
        row("binary", randomBytes(3000, 1), randomBytes(30000, 2), true);
        row("binary after a word count", randomBytes(3000, 3), "40\n" + randomBytes(3000, 4), false);
        row("empty", QByteArray(), QByteArray(), true);
        // nuspell crashed inside ICU on the lines after it (found by fuzzing).
        row("unknown encoding", "SET UTF-8OUNDWORDMAX 2\nKEY qwerty|asdf\nNEEDAFFIX N\n", "2\nméchant/N\nle\n",
            true);
        // nuspell allocated 2.4 GB for this flag alias (found by fuzzing).
        row("UTF-8 flags in Latin-1", "FLAG UTF-8\nAF 5\nAF 1,3\xea\n", "1\nmaiP", true);
        row("invalid UTF-8 flag", "SET UTF-8\nFLAG UTF-8\nAF 5\nAF 1,3\xea\n", "1\nmaiP", true);
        row("invalid UTF-8 word", goodAff, QByteArray(hostileDic).replace("méchant", "m\xe9" "chant"), true);
        row("bad flags", goodAff + "FLAG num\n", "2\nméchant/99999\nle/abc\n", false);
    }
    void hostileDictionaryGivesWay()
    {
        QFETCH(QByteArray, aff);
        QFETCH(QByteArray, dic);
        QFETCH(qint64, sparseAff);
        QFETCH(qint64, sparseDic);
        QFETCH(bool, refusedUnread);
        DictionaryFolder beside;
        DictionaryFolder system;
        QVERIFY(beside.fill(aff, dic, sparseAff, sparseDic));
        QVERIFY(system.fill(goodAff, goodDic));

        QString why;
        const std::optional<DictionaryFiles> files = readDictionaryFiles(beside.aff(), &why);
        QCOMPARE(!files, refusedUnread);
        if (files) {
            const std::unique_ptr<DictionarySpeller> speller = DictionarySpeller::load(*files);
            QVERIFY(!speller || !isUsableFrench(*speller));
        }

        const auto withGood = loaded({beside.dir.path(), system.dir.path()});
        QCOMPARE(withGood->state(), SpellChecker::State::Ready);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(withGood->isCorrect(u"gentil"));
        QVERIFY(!withGood->isCorrect(u"méchant"));
        QVERIFY(!withGood->isCorrect(compoundWord));
        (void)withGood->suggestions(compoundWord);
        QVERIFY2(timer.elapsed() < 2 * SpellChecker::menuWait.count() + 1000, qPrintable(QString::number(timer.elapsed())));

        const auto alone = loaded({beside.dir.path()});
        QCOMPARE(alone->state(), SpellChecker::State::Missing);
        QVERIFY(alone->isCorrect(u"méchant"));
        QVERIFY(alone->suggestions(u"méchant").isEmpty());
    }

    // The real French dictionary passes every check (skipped without it).
    void frenchDictionaryIsUsable()
    {
        const QString aff = findFrenchDictionary(SpellChecker::defaultFolders());
        if (aff.isEmpty())
            QSKIP("no French dictionary (Debian: hunspell-fr)");
        QString why;
        const std::optional<DictionaryFiles> files = readDictionaryFiles(aff, &why);
        QVERIFY2(files, qPrintable(why));
        const std::unique_ptr<DictionarySpeller> speller = DictionarySpeller::load(*files);
        QVERIFY(speller);
        QVERIFY(isUsableFrench(*speller));
        const FrenchDictionary both = loadFrenchDictionary(SpellChecker::defaultFolders());
        // The second copy, for suggestions ahead, is made when first needed.
        QVERIFY(both.checking && both.loadSuggesting);
        const std::shared_ptr<const Speller> second = both.loadSuggesting();
        QVERIFY(second && second != both.checking && second->isCorrect(QStringLiteral("école")));
    }

    // The second copy costs its memory only once a suggestion is wanted, and
    // is made once.
    void secondCopyMadeWhenFirstNeeded()
    {
        auto made = std::make_shared<std::atomic<int>>(0);
        SuggestionsAhead ahead([made] {
            ++*made;
            return std::make_shared<RecordingSpeller>();
        });
        QTest::qWait(50);
        QCOMPARE(made->load(), 0);
        ahead.want(QStringLiteral("mott"));
        QVERIFY(ahead.take(QStringLiteral("mott"), std::chrono::seconds(5)));
        ahead.want(QStringLiteral("autre"));
        QVERIFY(ahead.take(QStringLiteral("autre"), std::chrono::seconds(5)));
        QCOMPARE(made->load(), 1);
    }

    // A "word" too long for any language is wrong, and never sent to the
    // dictionary, whose cost grows with the length.
    void longWordIsNeverLookedUp()
    {
        auto checking = std::make_shared<RecordingSpeller>();
        auto suggesting = std::make_shared<RecordingSpeller>();
        SpellChecker checker;
        checker.setSpeller(checking, suggesting);
        const QString longest(maxWordLength, u'a');
        const QString tooLong(maxWordLength + 1, u'a');
        QVERIFY(checker.isCorrect(longest));
        QVERIFY(!checker.isCorrect(tooLong));
        checker.suggestAhead(tooLong);
        QVERIFY(checker.suggestions(tooLong).isEmpty());
        QCOMPARE(checking->asked(), QStringList{longest});
        QCOMPARE(suggesting->asked(), QStringList());
    }

    // A menu on a word whose suggestions are stuck in the dictionary opens
    // after a moment, without them; they come once the dictionary answers.
    void menuDoesNotWaitForAStuckDictionary()
    {
        auto stuck = std::make_shared<StuckSpeller>();
        const Rescue rescue(stuck);
        SpellChecker checker;
        checker.setSpeller(std::make_shared<RecordingSpeller>(), stuck);
        QElapsedTimer timer;
        timer.start();
        QCOMPARE(checker.suggestions(u"mott"), QStringList());
        QVERIFY2(timer.elapsed() < SpellChecker::menuWait.count() + 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(stuck->asked(), QStringList{QStringLiteral("mott")});
        stuck->release();
        QTRY_COMPARE(checker.suggestions(u"mott"), QStringList{QStringLiteral("trouvé")});
    }

    // Destroying the checker, or giving it another dictionary, only tells a
    // stuck worker to stop: nothing waits for it.
    void checkerEndsWithoutWaiting()
    {
        auto stuck = std::make_shared<StuckSpeller>();
        const Rescue rescue(stuck);
        auto checker = std::make_unique<SpellChecker>();
        checker->setSpeller(std::make_shared<RecordingSpeller>(), stuck);
        checker->suggestAhead(u"mott");
        QTRY_COMPARE(stuck->asked(), QStringList{QStringLiteral("mott")});
        QElapsedTimer timer;
        timer.start();
        checker->setSpeller(std::make_shared<RecordingSpeller>(), std::make_shared<RecordingSpeller>());
        checker.reset();
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        stuck->release();
    }

    // Work that does not end in time is abandoned: the caller goes on, and
    // the work finishes on its own later.
    void slowWorkIsAbandoned()
    {
        auto stuck = std::make_shared<StuckSpeller>();
        const Rescue rescue(stuck);
        QElapsedTimer timer;
        timer.start();
        const std::optional<bool> answer = runWithin<bool>(std::chrono::milliseconds(100), [stuck] {
            return stuck->isCorrect(QStringLiteral("mot"));
        });
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(answer, std::nullopt);
        QCOMPARE(runWithin<int>(std::chrono::milliseconds(5000), [] { return 42; }), std::optional(42));
        stuck->release();
    }

    // A load in progress is forgotten, not waited for, when the folders
    // change; the new folders' dictionary comes.
    void newFoldersForgetALoadInProgress()
    {
        DictionaryFolder first;
        DictionaryFolder second;
        QVERIFY(first.fill(goodAff, QByteArray(hostileDic).replace("méchant", "premier")));
        QVERIFY(second.fill(goodAff, goodDic));
        SpellChecker checker;
        checker.setSearchFolders({first.dir.path()});
        checker.load();
        checker.setSearchFolders({second.dir.path()});
        checker.load();
        QTRY_COMPARE_WITH_TIMEOUT(checker.state(), SpellChecker::State::Ready, 30000);
        QTest::qWait(200);
        QVERIFY(checker.isCorrect(u"gentil"));
        QVERIFY(!checker.isCorrect(u"premier"));
    }

    // The real program's end: an application whose suggestion worker is
    // stuck for minutes in nuspell on a compound word returns from main at
    // once (the child reports its menu's wait, then ends).
    void programEndsWithAStuckDictionary()
    {
        DictionaryFolder compound;
        QVERIFY(compound.fill(compoundAff, compoundDic));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        QElapsedTimer timer;
        timer.start();
        child.start(QStringLiteral(FABLOTIN_SPELLEND_CHILD), {compound.dir.path(), compoundWord});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(20000);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        }
        QVERIFY2(ended, "the program's end waited on the dictionary");
        const QByteArray report = child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, report.constData());
        QVERIFY2(report.startsWith("stuck"), report.constData());
        QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
    }
};

QTEST_MAIN(TstDictionaries)
#include "tst_dictionaries.moc"
