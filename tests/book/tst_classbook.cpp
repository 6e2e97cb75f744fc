/*
 * Checks writeClassBook, which turns a list of saved RTF stories into one PDF book, by writing
 * story files into a temporary folder, building the book and reading the PDF back through
 * PdfTools. Every book goes through writeBook, which writes recueil.pdf in the folder of the
 * current test and hands back the ClassBookPdf summary (stories, pages, notes), so the summary can
 * be compared with what pdftotext and pdfinfo find. init runs before each test, skipping it when
 * the poppler tools are missing and giving it a fresh QTemporaryDir. The tests check the book's
 * layout, a story placed as storyPdf places it, unreadable stories left out with a note, no file
 * when nothing can be read, and frenchDate.
 */
#include "classbook.h"
#include "pdftools.h"
#include "rtfreader.h"
#include "storyfiles.h"
#include "storyprint.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <memory>

using PdfTools::Word;

namespace {

// The width of an A4 page in PDF points, used to check that the title is centred.
constexpr double pageWidth = 595.276;

// Only the path and the author are filled in; the two last members of SavedStory stay
// default-constructed.
SavedStory saved(const QString &path, const QString &author)
{
    return {path, author, {}, {}};
}

} // namespace

class TstClassBook : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void coverContentsThenEachStoryFromANewPage();
    void storyKeepsItsPupilsFormatAndTheEditorsPage();
    void unreadableStoriesAreLeftOutAndNoted_data();
    void unreadableStoriesAreLeftOutAndNoted();
    void noReadableStoryWritesNothing();
    void datesInFrench_data();
    void datesInFrench();

private:
    QString writeBook(const ClassBook &book, ClassBookPdf *made = nullptr);

    // Replaced in each init, so the previous test's folder goes when its QTemporaryDir is
    // destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstClassBook::init()
{
    // The skip sits in init, so it applies to every test here, datesInFrench included, even though
    // that one reads no PDF.
    if (!PdfTools::present())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) is not installed");
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The path comes back even when the write failed, with only a warning, so the caller's checks on
// the PDF are what fail; the summary is copied only when a pointer is given.
QString TstClassBook::writeBook(const ClassBook &book, ClassBookPdf *made)
{
    const QString path = m_dir->filePath(QStringLiteral("recueil.pdf"));
    const ClassBookWrite written = writeClassBook(path, book);
    if (!written.write.ok)
        qWarning("the book was not written: %s", qPrintable(written.write.reason));
    if (made)
        *made = written.book;
    return path;
}

// Three stories, the middle one three pages long, the last one without an
// author: the cover, the contents with the page each starts on, then each
// story from a page of its own under its title, numbered across the book.
void TstClassBook::coverContentsThenEachStoryFromANewPage()
{
    const QString folder = m_dir->path();
    using namespace StoryFiles;
    const QList<SavedStory> stories{
            saved(write(folder, QStringLiteral("Lea3F.rtf"), story(QStringLiteral("Une fée très polie."),
                                                                    QStringLiteral("Léa"))),
                  QStringLiteral("Léa")),
            saved(write(folder, QStringLiteral("Tom01.rtf"),
                        story(lines(QStringLiteral("Dragon"), 150), QStringLiteral("Tom"))),
                  QStringLiteral("Tom")),
            saved(write(folder, QStringLiteral("sans auteur.rtf"), rtf(QStringLiteral("Un loup sans nom."))), {})};
    // Filled by writeBook so the book's own counts can be compared with what is read from the PDF.
    ClassBookPdf made;
    const QString pdf = writeBook({QStringLiteral("Nos contes"), QStringLiteral("CM1 de Mme Martin"),
                                   QDate(2026, 12, 13), stories},
                                  &made);
    const QStringList pages = PdfTools::pageTexts(pdf);
    QCOMPARE(made.stories, 3);
    QVERIFY(made.notes.isEmpty());
    // The page count must agree three ways: the summary, pdfinfo and the pages pdftotext splits.
    QCOMPARE(PdfTools::pages(pdf), made.pages);
    QCOMPARE(pages.size(), made.pages);
    const int total = made.pages;
    // A cover, a contents page and three stories, one of them long, come to at least six pages.
    QVERIFY2(total >= 6, qPrintable(QString::number(total)));

    // The cover: title, class and date, no number.
    QCOMPARE(PdfTools::firstLine(pages[0]), QStringLiteral("Nos contes"));
    QVERIFY(pages[0].contains(QLatin1String("CM1 de Mme Martin")));
    QVERIFY(pages[0].contains(QStringLiteral("13 décembre 2026")));
    // No slash on the cover means it carries no "n/N" number.
    QVERIFY(!pages[0].contains(u'/'));

    // Each story starts on a page whose first line is its title, on the page
    // the contents give, and only there.
    QCOMPARE(PdfTools::firstLine(pages[1]), QStringLiteral("Sommaire"));
    // Each title is the story's author, or the file name without ".rtf" when the author is empty.
    const QStringList titles{QStringLiteral("Léa"), QStringLiteral("Tom"), QStringLiteral("sans auteur")};
    const QStringList firstWords{QStringLiteral("Une fée très polie."), QStringLiteral("Dragon ligne 0"),
                                 QStringLiteral("Un loup sans nom.")};
    // Starting at 2 makes the first story begin after the cover and contents, and each later one
    // after the one before, so the contents list strictly increasing pages in list order.
    int previous = 2;
    for (int i = 0; i < titles.size(); ++i) {
        // Matches one whole line of the contents: the escaped title, spaces, then the page number
        // captured, as "sans auteur   6" gives 6.
        const QRegularExpression entry(QStringLiteral("^%1\\s+(\\d+)$").arg(QRegularExpression::escape(titles[i])),
                                       QRegularExpression::MultilineOption);
        const QRegularExpressionMatch listed = entry.match(pages[1]);
        QVERIFY2(listed.hasMatch(), qPrintable(titles[i] + QStringLiteral(" not in the contents:\n") + pages[1]));
        const int start = listed.captured(1).toInt();
        QVERIFY2(start > previous, qPrintable(pages[1]));
        previous = start;
        // Page numbers start at 1 and the list at 0, so page n is pages[n - 1].
        const QString page = pages[start - 1];
        QCOMPARE(PdfTools::firstLine(page), titles[i]);
        QVERIFY2(page.contains(firstWords[i]), qPrintable(page));
        // From 1, skipping the cover whose first line is the book's title; no other page may start
        // with this story's title.
        for (int other = 1; other < total; ++other) {
            if (other != start - 1)
                QVERIFY2(PdfTools::firstLine(pages[other]) != titles[i], qPrintable(pages[other]));
        }
    }
    // The long story on its three pages, each line once, in order.
    const QString all = pages.join(u'\f');
    qsizetype from = 0;
    for (int line = 0; line < 150; ++line) {
        // The newline keeps "Dragon ligne 1" from matching inside "Dragon ligne 10".
        const QString text = QStringLiteral("Dragon ligne %1\n").arg(line);
        const qsizetype at = all.indexOf(text, from);
        // Each line must be found strictly after the one before, so the 150 lines come in order;
        // from starts at 0, which the cover's text already passes.
        QVERIFY2(at > from, qPrintable(text));
        // Exactly once, so no line is repeated across a page break.
        QCOMPARE(all.count(text), 1);
        from = at;
    }
    // Numbers "n/N" on every page after the cover.
    for (int page = 2; page <= total; ++page)
        QVERIFY2(pages[page - 1].contains(QStringLiteral("%1/%2").arg(page).arg(total)), qPrintable(pages[page - 1]));
}

// A story comes out as its pupil formatted it (a red title in 20 points, in
// the middle), at the very places the editor's own PDF puts its words.
void TstClassBook::storyKeepsItsPupilsFormatAndTheEditorsPage()
{
    // The same bytes feed both the book and the editor's PDF below.
    const QByteArray bytes = StoryFiles::formattedStory(
            QStringLiteral("Zorglub"), QStringLiteral("Il était une fois un robot qui aimait les fleurs."),
            QStringLiteral("Inès"));
    const QString path = StoryFiles::write(m_dir->path(), QStringLiteral("robot.rtf"), bytes);
    // A single story, so its first page is the book's third, after the cover and the contents.
    const QString book = writeBook({QStringLiteral("Recueil"), {}, QDate(2026, 12, 13), {saved(path, QStringLiteral("Inès"))}});

    QTextDocument document;
    // Arial 12, as the story files declare, so both PDFs start from the same default font.
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QVERIFY(readRtf(bytes, document).ok);
    const QString alone = m_dir->filePath(QStringLiteral("seul.pdf"));
    QFile file(alone);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The write is not checked; a failure shows below as empty word boxes.
    file.write(storyPdf(document, QStringLiteral("robot")));
    file.close();

    const QList<Word> inBook = PdfTools::wordsOf(book);
    const QList<Word> inEditor = PdfTools::wordsOf(alone);
    const Word title = PdfTools::find(inBook, QStringLiteral("Zorglub"));
    QCOMPARE(title.page, 3);
    // A word box is about 1.15 times the font size high: 20 points give 23, within 1.5.
    QVERIFY2(qAbs(title.box.height() - 20 * 1.15) < 1.5, qPrintable(QString::number(title.box.height())));
    // Centred: the box's middle lies within one point of half the page width.
    QVERIFY(qAbs(title.box.center().x() - pageWidth / 2) < 1);
    // The title, words from the text and the author's line are compared by left edge and height
    // within half a point; their heights on the page are not compared.
    for (const QString &word : {QStringLiteral("Zorglub"), QStringLiteral("était"), QStringLiteral("fleurs."),
                                QStringLiteral("réalisé")}) {
        const QRectF there = PdfTools::find(inBook, word).box;
        const QRectF here = PdfTools::find(inEditor, word).box;
        QVERIFY2(!there.isEmpty() && !here.isEmpty(), qPrintable(word));
        QVERIFY2(qAbs(there.left() - here.left()) < 0.5 && qAbs(there.height() - here.height()) < 0.5,
                 qPrintable(word));
    }

    // The title in red on paper.
    const QString prefix = m_dir->filePath(QStringLiteral("page"));
    // pdftoppm renders only page 3 at 72 dpi, so a pixel is a PDF point and the word box can be
    // used as pixel coordinates; -singlefile writes prefix.png with no page number.
    QVERIFY(PdfTools::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"),
                                                       QStringLiteral("3"), QStringLiteral("-singlefile"),
                                                       QStringLiteral("-png"), book, prefix}));
    const QImage page(prefix + QStringLiteral(".png"));
    int red = 0;
    // Rounded outward to whole pixels, so the box covers every pixel the word touches.
    const QRect area = title.box.toAlignedRect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // A strongly red pixel adds one, any other adds zero.
            red += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
        }
    }
    QVERIFY2(red >= 4, qPrintable(QString::number(red)));
}

void TstClassBook::unreadableStoriesAreLeftOutAndNoted_data()
{
    // The two markers are not written as they stand; the test function turns them into a missing
    // or an oversized file.
    QTest::addColumn<QByteArray>("bytes"); // "missing": no file at all; "huge": a story past the bound
    QTest::addColumn<bool>("inBook");
    QTest::addColumn<QString>("note");
    QTest::newRow("a file gone since the list was made")
        << QByteArray("missing") << false << QStringLiteral("« abime.rtf » n'est pas dans le recueil : le fichier n'existe plus.");
    // The length of 10 is given because the literal holds NUL bytes, which would otherwise end it
    // early.
    QTest::newRow("not RTF at all") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10) << false
                                    << QStringLiteral("« abime.rtf » n'est pas dans le recueil : ce n'est pas un texte");
    QTest::newRow("an empty file") << QByteArray() << false
                                   << QStringLiteral("« abime.rtf » n'est pas dans le recueil : ce n'est pas un texte");
    // The note gives a file one byte past the 32 Mo bound as 33 Mo, so the size in the note is
    // rounded up.
    QTest::newRow("bigger than any story, refused unread") << QByteArray("huge") << false
                                                           << QStringLiteral("« abime.rtf » n'est pas dans le recueil : le fichier est trop gros (33 Mo, pour 32 Mo au plus).");
    // A valid story cut after 200 bytes, with no closing brace: it still goes in, with a note that
    // text may be missing.
    QTest::newRow("cut short: the text found is kept")
        << StoryFiles::story(QStringLiteral("Le milieu coupé"), QStringLiteral("Zoé")).left(200) << true
        << QStringLiteral("« abime.rtf » est abîmé : une partie du texte peut manquer.");
}

void TstClassBook::unreadableStoriesAreLeftOutAndNoted()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, inBook);
    QFETCH(QString, note);
    const QString folder = m_dir->path();
    // "missing" gives a path with no file behind it; any other bytes are written, "huge" included
    // before being replaced below.
    const QString damaged = bytes == "missing" ? QDir(folder).filePath(QStringLiteral("abime.rtf"))
                                               : StoryFiles::write(folder, QStringLiteral("abime.rtf"), bytes);
    if (bytes == "huge") {
        // A story whose text goes on past the bound (holes on disk, read
        // as spaces would be the same).
        QFile file(damaged);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(StoryFiles::story(QStringLiteral("Très long"), QStringLiteral("Zoé"))) > 0);
        // resize grows the file with zero bytes to one byte past maxStoryFileBytes, so the test
        // never holds such a story in memory.
        QVERIFY(file.resize(maxStoryFileBytes + 1));
    }
    // The damaged story sits between two good ones, so leaving it out must keep the others in
    // their order.
    const QList<SavedStory> stories{
            saved(StoryFiles::write(folder, QStringLiteral("a.rtf"), StoryFiles::story(QStringLiteral("Avant."),
                                                                                       QStringLiteral("Anna"))),
                  QStringLiteral("Anna")),
            saved(damaged, QStringLiteral("Zoé")),
            saved(StoryFiles::write(folder, QStringLiteral("b.rtf"), StoryFiles::story(QStringLiteral("Après."),
                                                                                       QStringLiteral("Bob"))),
                  QStringLiteral("Bob"))};
    ClassBookPdf made;
    const QStringList pages = PdfTools::pageTexts(writeBook({QStringLiteral("Recueil"), {}, QDate(2026, 12, 13), stories}, &made));
    // One note only, matched by its start since some notes go on with a cause.
    QCOMPARE(made.notes.size(), 1);
    QVERIFY2(made.notes.first().startsWith(note), qPrintable(made.notes.first()));
    QCOMPARE(made.stories, inBook ? 3 : 2);
    QStringList starts;
    // Past the cover and the contents; these stories are short, so each remaining page's first
    // line is the next story's title.
    for (const QString &page : pages.mid(2))
        starts.append(PdfTools::firstLine(page));
    QCOMPARE(starts, inBook ? QStringList({QStringLiteral("Anna"), QStringLiteral("Zoé"), QStringLiteral("Bob")})
                            : QStringList({QStringLiteral("Anna"), QStringLiteral("Bob")}));
    // The damaged story's title is in the contents only when the story is in the book.
    QCOMPARE(pages[1].contains(QStringLiteral("Zoé")), inBook);
}

void TstClassBook::noReadableStoryWritesNothing()
{
    const QString path = m_dir->filePath(QStringLiteral("recueil.pdf"));
    // Called directly rather than through writeBook, to see write.ok and write.reason.
    const ClassBookWrite written = writeClassBook(
            path, {QStringLiteral("Recueil"), {}, QDate(2026, 12, 13),
                   {saved(StoryFiles::write(m_dir->path(), QStringLiteral("vide.rtf"), {}), {}),
                    saved(m_dir->filePath(QStringLiteral("parti.rtf")), {})}});
    // An empty file and a missing one give no PDF bytes, one note each, a failed write with an
    // empty reason, since the notes carry the cause, and no file on disk.
    QVERIFY(written.book.pdf.isEmpty());
    QCOMPARE(written.book.notes.size(), 2);
    QVERIFY(!written.write.ok);
    QVERIFY(written.write.reason.isEmpty());
    QVERIFY(!QFile::exists(path));
}

void TstClassBook::datesInFrench_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("december") << QDate(2026, 12, 13) << QStringLiteral("13 décembre 2026");
    // The first of a month is written "1er", any other day as a plain number.
    QTest::newRow("the first of the month") << QDate(2027, 5, 1) << QStringLiteral("1er mai 2027");
    QTest::newRow("august") << QDate(2027, 8, 5) << QStringLiteral("5 août 2027");
}

void TstClassBook::datesInFrench()
{
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(frenchDate(date), text);
}

QTEST_MAIN(TstClassBook)
#include "tst_classbook.moc"
