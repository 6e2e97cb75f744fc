/*
 * Checks the template reading and writing functions from storytemplate.h through Qt Test
 * data-driven slots. Each _data slot builds rows of raw bytes or of questions, and its twin slot
 * fetches one row, runs readTemplate, readTemplateFile, writeTemplate or listTemplates, and
 * compares the result. readTemplate turns bytes into lines that each begin with a three-digit
 * question number, followed by Q for a question's first line and R for each later one, and also
 * returns a question count and an error. The Unix-only slots build real files, links, a named pipe
 * and a folder in a fresh temporary directory for every row, so rows share no state.
 */
#include "cp1252.h"
#include "storytemplate.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include "tube.h"
#endif

namespace {

#ifdef Q_OS_UNIX
// Creates an empty file, or truncates an existing one; the QFile closes it when the helper
// returns.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
#endif

// Builds count lines ended by CR LF from pattern, with %1 replaced by 1 up to count, and puts
// between before every line but the first. For example, numbered("q %1", 2, "----\r\n") gives "q
// 1\r\n----\r\nq 2\r\n".
QByteArray numbered(const QString &pattern, int count, const char *between = nullptr)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        if (between && i > 1)
            bytes += between;
        bytes += pattern.arg(i).toLatin1() + "\r\n";
    }
    return bytes;
}

} // namespace

class TestStoryTemplate : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the raw file, the expected numbered lines and the expected question count.
    // Together the rows pin down three rules: a line beginning with four dashes starts a new
    // question and is itself dropped, one line-end convention is chosen for the whole file, and
    // one encoding is chosen for the whole file.
    void readsEncodedLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("questions");

        // The separator line produces no output line, so D, after one separator, is the prompt of
        // question 2.
        QTest::newRow("A B C, separator, D")
            << QByteArray("A\r\nB\r\nC\r\n----\r\nD\r\n")
            << QStringList{u"001Q A"_qs, u"001R B"_qs, u"001R C"_qs, u"002Q D"_qs} << 2;
        // A leading separator still counts question 1, so the count is 2 although every line
        // belongs to question 2.
        QTest::newRow("separator first: question 1 is empty")
            << QByteArray("----\r\nA\r\nB\r\n") << QStringList{u"002Q A"_qs, u"002R B"_qs} << 2;
        // Any line beginning with four dashes is a separator, even with more dashes and text after
        // them. A leading space keeps " ----" as text, here the prompt of question 2.
        QTest::newRow("five dashes and text part, a space before four dashes does not")
            << QByteArray("A\r\n-----x\r\n ----\r\n") << QStringList{u"001Q A"_qs, u"002Q  ----"_qs} << 2;
        // Empty lines are kept as empty proposals, including the one between two final line ends;
        // the very last line end adds nothing.
        QTest::newRow("empty line after a prompt is an empty proposal")
            << QByteArray("A\r\n\r\nB\r\n") << QStringList{u"001Q A"_qs, u"001R "_qs, u"001R B"_qs} << 1;
        QTest::newRow("two line ends at the end: empty last proposal")
            << QByteArray("A\r\nB\r\n\r\n") << QStringList{u"001Q A"_qs, u"001R B"_qs, u"001R "_qs} << 1;
        QTest::newRow("last line without line end")
            << QByteArray("A\r\nB") << QStringList{u"001Q A"_qs, u"001R B"_qs} << 1;
        // The line end is decided for the whole file. Once CR LF or a lone CR appears, a lone LF
        // stays inside the line's text, as in the B\nC proposal and the trailing D\n. Only a file
        // with no CR at all splits on LF.
        QTest::newRow("LF alone beside CR LF ends no line")
            << QByteArray("A\r\nB\nC\r\nD\n") << QStringList{u"001Q A"_qs, u"001R B\nC"_qs, u"001R D\n"_qs}
            << 1;
        QTest::newRow("LF alone beside CR ends no line")
            << QByteArray("A\rB\nC\r") << QStringList{u"001Q A"_qs, u"001R B\nC"_qs} << 1;
        QTest::newRow("CR alone ends a line")
            << QByteArray("A\rB\rC") << QStringList{u"001Q A"_qs, u"001R B"_qs, u"001R C"_qs} << 1;
        QTest::newRow("no CR at all: LF ends a line")
            << QByteArray("A\nB\n\nC") << QStringList{u"001Q A"_qs, u"001R B"_qs, u"001R "_qs, u"001R C"_qs}
            << 1;
        // Bytes that do not form valid UTF-8 are decoded as Windows-1252, as the expected accents,
        // euro sign and ellipsis show.
        QTest::newRow("Windows-1252 accents")
            << QByteArray("\xC9tait-ce un r\xEAve ?\r\n\x80 \x9C\x85\r\n")
            << QStringList{u"001Q Était-ce un rêve ?"_qs, u"001R € œ…"_qs} << 1;
        QTest::newRow("UTF-8 beyond Windows-1252")
            << QByteArray("\xC5\x8Cmi et \xE2\x80\x9Cguillemets\xE2\x80\x9D\n")
            << QStringList{u"001Q Ōmi et “guillemets”"_qs} << 1;
        QTest::newRow("bytes that are valid UTF-8 are read as UTF-8")
            << QByteArray("\xC3\xA9t\xC3\xA9\r\n") << QStringList{u"001Q été"_qs} << 1;
        // Valid UTF-8 throughout is read as UTF-8, but a single invalid byte makes the whole file
        // Windows-1252, so the earlier two-byte sequence turns into two characters.
        QTest::newRow("one byte that is not UTF-8: Windows-1252 throughout")
            << QByteArray("\xC3\xA9t\xE9\r\n") << QStringList{u"001Q Ã©té"_qs} << 1;
        // A UTF-8 sequence cut off at the end of the file counts as invalid, so the whole file
        // falls back to Windows-1252.
        QTest::newRow("UTF-8 cut in the middle of a character: Windows-1252")
            << QByteArray("f\xC3\xA9" "e\r\n\xC3") << QStringList{u"001Q fÃ©e"_qs, u"001R Ã"_qs} << 1;
        QTest::newRow("byte-order mark on ASCII text")
            << QByteArray("\xEF\xBB\xBF" "A\nB") << QStringList{u"001Q A"_qs, u"001R B"_qs} << 1;
        // A UTF-8 byte-order mark forces UTF-8 even when a byte is invalid. That byte becomes
        // U+FFFD instead of triggering the Windows-1252 fallback.
        QTest::newRow("byte-order mark, then a byte that is not UTF-8: still UTF-8")
            << QByteArray("\xEF\xBB\xBF" "f\xE9" "e\r\n") << QStringList{u"001Q f\uFFFDe"_qs} << 1;
        // The explicit length is needed because the literal holds NUL bytes that would otherwise
        // end it; the same holds for the other UTF-16 rows. Separators and CR LF are recognised
        // after decoding.
        QTest::newRow("UTF-16 little-endian, as Notepad's \"Unicode\"")
            << QByteArray("\xFF\xFE" "A\0\r\0\n\0-\0-\0-\0-\0\r\0\n\0\xE9\0t\0\xE9\0\r\0\n\0", 28)
            << QStringList{u"001Q A"_qs, u"002Q été"_qs} << 2;
        // The lone LF stays inside the proposal because the file also has CR LF, the same rule as
        // for 8-bit files.
        QTest::newRow("UTF-16 big-endian")
            << QByteArray("\xFE\xFF\0A\0\r\0\n\x01\x4C\0\n\0B", 14)
            << QStringList{u"001Q A"_qs, u"001R Ō\nB"_qs} << 1;
        // An odd trailing byte in UTF-16 becomes U+FFFD, appended to the last line.
        QTest::newRow("UTF-16 cut in the middle of a character")
            << QByteArray("\xFF\xFE" "A\0B", 5) << QStringList{u"001Q A\uFFFD"_qs} << 1;
        // Without the mark the bytes are read as single-byte text, so the NULs stay in the strings
        // while the CR LF split still happens.
        QTest::newRow("without its byte-order mark UTF-16 is not taken for UTF-16")
            << QByteArray("A\0\r\0\n\0", 6) << QStringList{u"001Q A\0"_qs, u"001R \0\n\0"_qs}
            << 1;
        // The byte-order mark is dropped before separator detection; otherwise this first line
        // would be text.
        QTest::newRow("separator after a byte-order mark")
            << QByteArray("\xEF\xBB\xBF----\r\nA\r\n") << QStringList{u"002Q A"_qs} << 2;
        // A trailing separator counts a new, empty question even though no line follows it.
        QTest::newRow("separator at the end adds an empty question")
            << QByteArray("A\r\n----\r\n") << QStringList{u"001Q A"_qs} << 2;
        // Two separators give three questions and no lines. An empty file still counts one
        // question.
        QTest::newRow("separators only") << QByteArray("----\r\n----\r\n") << QStringList{} << 3;
        QTest::newRow("empty file") << QByteArray() << QStringList{} << 1;
    }

    // Every row here must read without error; the limits are covered by refusesWhatHasNoRoom.
    void readsEncodedLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QFETCH(int, questions);
        const TemplateContent content = readTemplate(file);
        QCOMPARE(content.lines, lines);
        QCOMPARE(content.questions, questions);
        QCOMPARE(content.error, TemplateContent::Error::None);
    }

    // The same template as a teacher may write it on Windows or on Linux.
    void readsWindowsAndLinuxTemplatesAlike_data()
    {
        // Builds 15 rows, three line ends times five encodings, of the same six-line template
        // ending with a line end; all of them must read to the same result.
        QTest::addColumn<QByteArray>("file");
        const QStringList lines{u"Où est la fée ?"_qs, u"Dans la forêt."_qs, u"Au château."_qs,
                                u"----"_qs,          u"Que fait-elle ?"_qs, u"Elle chante « la la »."_qs};
        const QByteArray bom("\xEF\xBB\xBF");
        const struct {
            const char *name;
            const char *end;
        } ends[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}};
        for (const auto &end : ends) {
            const QString text = lines.join(QLatin1String(end.end)) + QLatin1String(end.end);
            QTest::addRow("Windows-1252, %s", end.name) << Cp1252::encode(text);
            QTest::addRow("UTF-8, %s", end.name) << text.toUtf8();
            QTest::addRow("UTF-8 with byte-order mark, %s", end.name) << bom + text.toUtf8();
            // The UTF-16 rows prepend the byte-order mark by hand, because readsEncodedLines shows
            // UTF-16 is only recognised with it.
            QTest::addRow("UTF-16 little-endian, %s", end.name)
                << QByteArray("\xFF\xFE") + QStringEncoder(QStringConverter::Utf16LE).encode(text);
            QTest::addRow("UTF-16 big-endian, %s", end.name)
                << QByteArray("\xFE\xFF") + QStringEncoder(QStringConverter::Utf16BE).encode(text);
        }
    }

    void readsWindowsAndLinuxTemplatesAlike()
    {
        QFETCH(QByteArray, file);
        const TemplateContent content = readTemplate(file);
        // The separator line disappears and the second question's lines are numbered 002, whatever
        // the encoding and line end.
        QCOMPARE(content.lines, (QStringList{u"001Q Où est la fée ?"_qs, u"001R Dans la forêt."_qs,
                                             u"001R Au château."_qs, u"002Q Que fait-elle ?"_qs,
                                             u"002R Elle chante « la la »."_qs}));
        QCOMPARE(content.questions, 2);
        QCOMPARE(content.error, TemplateContent::Error::None);
    }

    // 999 lines and 300 questions are accepted, and one more of either is refused. lastLine is
    // checked only for rows that expect no error.
    void refusesWhatHasNoRoom_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<TemplateContent::Error>("error");
        QTest::addColumn<QString>("lastLine");

        QTest::newRow("999 lines fit") << numbered(u"ligne %1"_qs, 999) << TemplateContent::Error::None
                                       << u"001R ligne 999"_qs;
        QTest::newRow("1000 lines do not")
            << numbered(u"ligne %1"_qs, 1000) << TemplateContent::Error::TooManyLines << QString();
        // numbered puts a separator only between questions, so 300 prompts make 299 separators and
        // 300 questions, the last numbered 300Q.
        QTest::newRow("300 questions fit") << numbered(u"question %1"_qs, 300, "----\r\n")
                                           << TemplateContent::Error::None << u"300Q question 300"_qs;
        QTest::newRow("301 questions do not")
            << numbered(u"question %1"_qs, 301, "----\r\n") << TemplateContent::Error::TooManyQuestions
            << QString();
        // 300 separators with no text already make 301 questions, since each separator adds one to
        // the initial question. The limit applies to the question count, not to the number of
        // lines.
        QTest::newRow("301 questions of separators only")
            << QByteArray("----\r\n").repeated(300) << TemplateContent::Error::TooManyQuestions << QString();
    }

    void refusesWhatHasNoRoom()
    {
        QFETCH(QByteArray, file);
        QFETCH(TemplateContent::Error, error);
        QFETCH(QString, lastLine);
        const TemplateContent content = readTemplate(file);
        QCOMPARE(content.error, error);
        // constLast needs a non-empty list, so lastLine is compared only for rows expecting no
        // error, whose lines are known to be non-empty.
        if (error == TemplateContent::Error::None)
            QCOMPARE(content.lines.constLast(), lastLine);
    }

#ifdef Q_OS_UNIX
    // Linux's kinds of files; tests/windows has Windows' (where a link is a
    // shortcut file and names differing in case are one file).
    void readsOnlyOrdinaryFiles_data()
    {
        // Each row names one entry of the directory built by readsOnlyOrdinaryFiles. Ordinary
        // files and links to them are read. A named pipe, a link to one, or a folder gives
        // CannotRead, and a missing name gives CannotOpen. The bytes stay empty on any error.
        QTest::addColumn<QString>("name");
        QTest::addColumn<TemplateFile::Error>("error");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("ordinary file") << u"conte.txt"_qs << TemplateFile::Error::None << QByteArray("A\r\nB\r\n");
        QTest::newRow("empty file") << u"vide.txt"_qs << TemplateFile::Error::None << QByteArray();
        QTest::newRow("link to an ordinary file")
            << u"raccourci.txt"_qs << TemplateFile::Error::None << QByteArray("A\r\nB\r\n");
        QTest::newRow("named pipe") << u"tube.txt"_qs << TemplateFile::Error::CannotRead << QByteArray();
        QTest::newRow("link to a named pipe")
            << u"vers-tube.txt"_qs << TemplateFile::Error::CannotRead << QByteArray();
        QTest::newRow("folder") << u"dossier.txt"_qs << TemplateFile::Error::CannotRead << QByteArray();
        QTest::newRow("missing") << u"absent.txt"_qs << TemplateFile::Error::CannotOpen << QByteArray();
    }

    void readsOnlyOrdinaryFiles()
    {
        QFETCH(QString, name);
        // A new temporary directory per row, removed when dir is destroyed, so the entries of one
        // row never clash with the next.
        QTemporaryDir dir;
        const QString f = dir.path() + u'/';
        {
            QFile conte(f + u"conte.txt"_qs);
            QVERIFY(conte.open(QIODevice::WriteOnly));
            conte.write("A\r\nB\r\n");
        }
        touch(f + u"vide.txt"_qs);
        QVERIFY(QFile::link(f + u"conte.txt"_qs, f + u"raccourci.txt"_qs));
        QVERIFY(creeTube(f + u"tube.txt"_qs));
        // The pipe link is made only after creeTube has created its target.
        QVERIFY(QFile::link(f + u"tube.txt"_qs, f + u"vers-tube.txt"_qs));
        QVERIFY(QDir(f).mkdir(u"dossier.txt"_qs));

        const GardeTube garde(f + u"tube.txt"_qs);
        const TemplateFile file = readTemplateFile(f + name);
        // QTEST compares with the current row's column of that name, so error and bytes need no
        // QFETCH.
        QTEST(file.error, "error");
        QTEST(file.bytes, "bytes");
    }

#endif

    // What the template editor writes: Windows-1252 with CR LF when every
    // character has a byte there, else UTF-8 with its byte-order mark; the
    // main window reads back the questions as they were made.
    void writesTemplatesTheMainWindowReadsBack_data()
    {
        // Each row gives questions as a prompt plus proposals, the exact bytes writeTemplate must
        // produce, and the lines readTemplate must then give back.
        QTest::addColumn<QList<TemplateQuestion>>("questions");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");

        // The second question has no proposals and is written as its prompt alone. Questions are
        // joined by a ---- line, with none after the last.
        QTest::newRow("Windows-1252: accents, œ, €, guillemets")
            << QList<TemplateQuestion>{{u"Où est la fée ?"_qs, {u"Dans l'œuf."_qs, u"« 5 € »"_qs}},
                                       {u"Et après ?"_qs, {}}}
            << QByteArray("O\xF9 est la f\xE9" "e ?\r\nDans l'\x9C" "uf.\r\n\xAB 5 \x80 \xBB\r\n----\r\nEt apr\xE8s ?\r\n")
            << QStringList{u"001Q Où est la fée ?"_qs, u"001R Dans l'œuf."_qs, u"001R « 5 € »"_qs,
                           u"002Q Et après ?"_qs};
        // A single character outside Windows-1252 switches the whole file to UTF-8 with a
        // byte-order mark, still with CR LF line ends.
        QTest::newRow("one character beyond Windows-1252: UTF-8 with byte-order mark")
            << QList<TemplateQuestion>{{u"Qui ?"_qs, {u"Ōmi."_qs}}, {u"Où ?"_qs, {u"Ici."_qs}}}
            << QByteArray("\xEF\xBB\xBFQui ?\r\n\xC5\x8Cmi.\r\n----\r\nO\xC3\xB9 ?\r\nIci.\r\n")
            << QStringList{u"001Q Qui ?"_qs, u"001R Ōmi."_qs, u"002Q Où ?"_qs, u"002R Ici."_qs};
        // Pure ASCII gets no byte-order mark.
        QTest::newRow("ASCII only") << QList<TemplateQuestion>{{u"Qui ?"_qs, {u"Un chat."_qs}}}
                                    << QByteArray("Qui ?\r\nUn chat.\r\n")
                                    << QStringList{u"001Q Qui ?"_qs, u"001R Un chat."_qs};
    }

    void writesTemplatesTheMainWindowReadsBack()
    {
        QFETCH(QList<TemplateQuestion>, questions);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        // The exact bytes are compared first, then the round trip. The question count read back
        // must equal the number written, including questions that have no proposals.
        QCOMPARE(writeTemplate(questions), file);
        const TemplateContent content = readTemplate(file);
        QCOMPARE(content.lines, lines);
        QCOMPARE(content.questions, questions.size());
    }

#ifdef Q_OS_UNIX
    void listsOrdinaryTxtFilesSorted()
    {
        // The expected list shows the rules: a .txt suffix in any case is accepted, while hidden
        // names, a file named just txt, a folder, a link to a folder and a broken link are
        // excluded. A link to an ordinary file is included.
        QTemporaryDir dir;
        const QString f = dir.path() + u'/';
        for (const char *name : {"b.txt", "A.TXT", "a.txt", "c.Txt", "notes.doc", "txt", ".cache.txt",
                                 "Été.txt"})
            touch(f + QString::fromUtf8(name));
        QVERIFY(QDir(f).mkdir(u"dossier.txt"_qs));
        QVERIFY(QFile::link(f + u"dossier.txt"_qs, f + u"lien.txt"_qs));
        QVERIFY(QFile::link(f + u"b.txt"_qs, f + u"raccourci.txt"_qs));
        QVERIFY(QFile::link(f + u"absent"_qs, f + u"casse.txt"_qs));

        // The expected order puts A.TXT before a.txt and Été.txt after every ASCII name, and the
        // list holds bare file names, not paths.
        QCOMPARE(listTemplates(f), (QStringList{u"A.TXT"_qs, u"a.txt"_qs, u"b.txt"_qs, u"c.Txt"_qs,
                                                u"raccourci.txt"_qs, u"Été.txt"_qs}));
        // A missing folder yields an empty list rather than an error.
        QCOMPARE(listTemplates(f + u"absent/"_qs), QStringList());
    }
#endif
};

// Uses a QCoreApplication, since no widget is involved.
QTEST_GUILESS_MAIN(TestStoryTemplate)
#include "tst_storytemplate.moc"

