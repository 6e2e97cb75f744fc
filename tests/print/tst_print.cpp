/*
 * Tests printing a story: it builds a formatted story document, turns it into PDF through storyPdf
 * or paintStory, and reads the PDF back with the poppler tools behind PdfTools for its text, word
 * boxes, page count, fonts and a rendered image. The tests check the story's order, A4 geometry,
 * colours and bullets, page numbering, page ranges, and the French preview dialog. They also check
 * that StoryPagePainter splits a long paragraph over pages without moving any of its lines. init
 * gives each test row a fresh temporary directory for the files it writes. The tests that read a
 * PDF back skip themselves when the poppler tools are absent.
 */
#include "frenchtranslation.h"
#include "pdftools.h"
#include "printpreview.h"
#include "storyprint.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageRanges>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QToolButton>

#include <memory>

namespace {

// A4 in points, and its 2 cm margins.
constexpr double pageWidth = 595.276;
constexpr double pageHeight = 841.89;
// 2 cm is 20 / 25.4 × 72 ≈ 56.693 pt, the same 20 mm margins the preview test reads back in
// millimetres.
constexpr double margin = 56.693;

// A story as the editor formats it: a centred title in bold red, a paragraph
// mixing attributes and the characters French needs, an indented paragraph, a
// bulleted list, a paragraph on the right, then as many lines as asked.
std::unique_ptr<QTextDocument> story(int lines)
{
    auto document = std::make_unique<QTextDocument>();
    document->setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    // One list indent level is 20 screen pixels, which the layout rows expect as 15 pt on paper
    // (20 × 72 / 96).
    document->setIndentWidth(20);
    QTextCursor cursor(document.get());
    QTextCharFormat plain;
    plain.setFontPointSize(12);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCharFormat title;
    title.setFontPointSize(20);
    title.setFontWeight(QFont::Bold);
    title.setForeground(Qt::red);
    // The empty document already holds one block, so the title takes that block's format instead
    // of inserting a new one.
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("L’ogre"), title);

    // Passing plain as the block's character format keeps the text after the title from staying
    // bold, red and 20 pt.
    cursor.insertBlock(left, plain);
    cursor.insertText(QStringLiteral("« Il était une fois » un ogre qui coûtait 5 € : "));
    QTextCharFormat italic = plain;
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("penché "), italic);
    QTextCharFormat underlined = plain;
    underlined.setFontUnderline(true);
    cursor.insertText(QStringLiteral("souligné "), underlined);
    QTextCharFormat struck = plain;
    struck.setFontStrikeOut(true);
    // The struck run is also green, so the colour check has a second colour to find besides the
    // title's red.
    struck.setForeground(QColor(0, 128, 0));
    cursor.insertText(QStringLiteral("barré"), struck);

    QTextBlockFormat indented = left;
    indented.setLeftMargin(60);
    cursor.insertBlock(indented, plain);
    cursor.insertText(QStringLiteral("Retrait de soixante pixels."));

    cursor.insertBlock(left, plain);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    // createList turns the block just inserted into the first item. The bare insertBlock below
    // keeps the current block format, so "deuxième" joins the same list.
    cursor.createList(bullets);
    cursor.insertText(QStringLiteral("premier"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("deuxième"));

    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    // The right-aligned format has no list in it, so this block leaves the list.
    cursor.insertBlock(right, plain);
    cursor.insertText(QStringLiteral("À droite."));
    // Each "Ligne n" is a block of its own; pagesFollowTheText counts them one by one in the PDF
    // text.
    for (int line = 0; line < lines; ++line) {
        cursor.insertBlock(left, plain);
        cursor.insertText(QStringLiteral("Ligne %1").arg(line));
    }
    return document;
}

// A line as it lies on the pages: its text, its place, its width.
struct PlacedLine {
    QString text;
    QPointF at;
    qreal width = 0;
    qreal height = 0;
    bool operator==(const PlacedLine &) const = default;
};

// Each line's place is its block layout's position plus the line's own position: document
// coordinates, where y keeps growing from one page to the next. The text of each line keeps its
// trailing space.
QList<PlacedLine> linesOf(const QTextDocument &document)
{
    QList<PlacedLine> lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.append({block.text().mid(line.textStart(), line.textLength()),
                          layout->position() + line.position(), line.naturalTextWidth(), line.height()});
        }
    }
    return lines;
}

// Counts blocks belonging to any list, not lists, so both documents must put the same number of
// paragraphs into lists.
int listItems(const QTextDocument &document)
{
    int items = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        items += block.textList() ? 1 : 0;
    return items;
}

} // namespace

using PdfTools::find;
using PdfTools::Word;
using PdfTools::wordsOf;

class TstPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void pdfHoldsTheStoryInOrder();
    void pageIsA4WithTheStoryLaidOutInItsMargins_data();
    void pageIsA4WithTheStoryLaidOutInItsMargins();
    void bulletsAndColoursReachThePaper_data();
    void bulletsAndColoursReachThePaper();
    void fontsKeepTheirStyle();
    void pagesFollowTheText_data();
    void pagesFollowTheText();
    void onlyTheChosenPagesPrint();
    void previewShowsTheStoryPagesInFrench();
    void longParagraphsKeepTheirLines_data();
    void longParagraphsKeepTheirLines();

private:
    QString writePdf(const QTextDocument &document);

    // Replaced by init for every test row, so writePdf's fixed file name never meets a file left
    // by another row.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TstPrint::initTestCase()
{
    // The preview test looks for French texts, such as the dialog title and "Imprimer", so the
    // translation must be installed before any widget exists.
    QVERIFY(installFrenchTranslation(*QCoreApplication::instance()));
}

void TstPrint::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString TstPrint::writePdf(const QTextDocument &document)
{
    const QString path = m_dir->filePath(QStringLiteral("recit.pdf"));
    QFile file(path);
    // A failure only logs a warning and the path is returned anyway, so the failure surfaces in
    // the first check that reads the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(storyPdf(document, QStringLiteral("recit"))) <= 0)
        qWarning("cannot write the PDF");
    return path;
}

void TstPrint::pdfHoldsTheStoryInOrder()
{
    if (!PdfTools::present())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) is not installed");
    const QString pdf = writePdf(*story(0));
    const QString text = PdfTools::text(pdf);
    const QStringList pieces{QStringLiteral("L’ogre"),
                             QStringLiteral("« Il était une fois » un ogre qui coûtait 5 € : penché souligné barré"),
                             QStringLiteral("Retrait de soixante pixels."), QStringLiteral("premier"),
                             QStringLiteral("deuxième"), QStringLiteral("À droite.")};
    // Each search starts just past the piece found before, so a piece found out of order counts as
    // absent. The second piece also requires the italic, underlined and struck runs to come out on
    // one line, separated by single spaces.
    qsizetype from = 0;
    for (const QString &piece : pieces) {
        const qsizetype at = text.indexOf(piece, from);
        QVERIFY2(at >= 0, qPrintable(piece + QStringLiteral(" missing or out of order in:\n") + text));
        from = at + piece.size();
    }
}

// Places in points on the page, read back from the PDF: pdftotext gives each
// word's box.
void TstPrint::pageIsA4WithTheStoryLaidOutInItsMargins_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("edge");
    QTest::addColumn<double>("expected");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("a paragraph starts at the left margin") << QStringLiteral("«") << QStringLiteral("left")
                                                           << margin << 1.0;
    QTest::newRow("the first line starts at the top margin")
        << QStringLiteral("L’ogre") << QStringLiteral("top") << margin << 2.0;
    QTest::newRow("a centred title is centred on the page") << QStringLiteral("L’ogre") << QStringLiteral("centre")
                                                            << pageWidth / 2 << 1.0;
    QTest::newRow("a right-aligned line ends at the right margin")
        << QStringLiteral("droite.") << QStringLiteral("right") << pageWidth - margin << 1.0;
    // 60 screen pixels at 96 dpi make 60 × 72 / 96 = 45 pt.
    QTest::newRow("an indent of 60 screen pixels is 45 pt") << QStringLiteral("Retrait") << QStringLiteral("left")
                                                            << margin + 45 << 1.0;
    QTest::newRow("a list item is indented by 20 screen pixels")
        << QStringLiteral("premier") << QStringLiteral("left") << margin + 15 << 1.0;
    // Liberation Sans boxes are 1.15 times the size in points.
    QTest::newRow("12 pt text is 12 pt high") << QStringLiteral("penché") << QStringLiteral("height") << 12 * 1.15
                                              << 1.0;
    QTest::newRow("a 20 pt title is 20 pt high") << QStringLiteral("L’ogre") << QStringLiteral("height")
                                                 << 20 * 1.15 << 1.5;
}

void TstPrint::pageIsA4WithTheStoryLaidOutInItsMargins()
{
    QFETCH(QString, word);
    QFETCH(QString, edge);
    QFETCH(double, expected);
    QFETCH(double, tolerance);
    if (!PdfTools::present())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) is not installed");
    const QString pdf = writePdf(*story(0));
    // Without pdfinfo output the empty string fails the "(A4)" check, and the message printed
    // shows the empty output.
    const QString info = PdfTools::run(QStringLiteral("pdfinfo"), {pdf}).value_or(QString());
    QVERIFY2(info.contains(QLatin1String("(A4)")), qPrintable(info));

    // The tests treat a Word whose page is 0 as not found, so this comparison also fails when the
    // word is absent.
    const Word found = find(wordsOf(pdf), word);
    QCOMPARE(found.page, 1);
    const QRectF box = found.box;
    // Any edge other than the four named measures the box's height, as the two "height" rows use.
    const double measured = edge == u"left"    ? box.left()
                            : edge == u"right" ? box.right()
                            : edge == u"top"   ? box.top()
                            : edge == u"centre" ? box.center().x()
                                                : box.height();
    QVERIFY2(qAbs(measured - expected) <= tolerance,
             qPrintable(QStringLiteral("%1 of %2: %3 pt, expected %4 pt").arg(edge, word).arg(measured).arg(expected)));
}

// The page drawn as a reader shows it (72 dpi: a pixel per point).
void TstPrint::bulletsAndColoursReachThePaper_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("leftOfIt"); // else over the word itself
    QTest::addColumn<QString>("ink");
    QTest::newRow("a bullet before the first item") << QStringLiteral("premier") << true << QStringLiteral("dark");
    QTest::newRow("a bullet before the second item") << QStringLiteral("deuxième") << true << QStringLiteral("dark");
    QTest::newRow("no bullet before a paragraph") << QStringLiteral("«") << true << QStringLiteral("none");
    QTest::newRow("the title in red") << QStringLiteral("L’ogre") << false << QStringLiteral("red");
    QTest::newRow("a struck word in green") << QStringLiteral("barré") << false << QStringLiteral("green");
}

void TstPrint::bulletsAndColoursReachThePaper()
{
    QFETCH(QString, word);
    QFETCH(bool, leftOfIt);
    QFETCH(QString, ink);
    if (!PdfTools::present())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) is not installed");
    const QString pdf = writePdf(*story(0));
    const QString prefix = m_dir->filePath(QStringLiteral("page"));
    // At 72 dpi one pixel is one point, so the word boxes from pdftotext serve directly as pixel
    // coordinates. -singlefile names the image prefix.png, with no page number.
    QVERIFY(PdfTools::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                                       QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                                                       prefix}));
    const QImage page(prefix + QStringLiteral(".png"));
    // A4 at one pixel per point rounds to 595 × 842.
    QCOMPARE(page.size(), QSize(qRound(pageWidth), qRound(pageHeight)));

    const QRectF box = find(wordsOf(pdf), word).box;
    QVERIFY(!box.isEmpty());
    // The strip left of the word is 10 pixels wide, starting 12 pixels before the box, over the
    // word's height. For "«" at the left margin it spans x 44 to 53, inside the blank margin, so
    // no ink may be found there.
    const QRect area = leftOfIt ? QRect(qFloor(box.left()) - 12, qFloor(box.top()), 10, qCeil(box.height()))
                                : box.toAlignedRect();
    int inked = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // Red needs red above 180 with green and blue below 90. Green (the struck run is
            // 0,128,0) needs green above 90 with the others below 70. "dark" and "none" both count
            // pixels with lightness below 128.
            if (ink == u"red")
                inked += pixel.red() > 180 && pixel.green() < 90 && pixel.blue() < 90;
            else if (ink == u"green")
                inked += pixel.green() > 90 && pixel.red() < 70 && pixel.blue() < 70;
            else
                inked += pixel.lightness() < 128;
        }
    }
    if (ink == u"none")
        QCOMPARE(inked, 0);
    else
        QVERIFY2(inked >= 4, qPrintable(QStringLiteral("%1 %2 pixels").arg(inked).arg(ink)));
}

void TstPrint::fontsKeepTheirStyle()
{
    // Only pdffonts is needed here, so this test checks for that tool alone rather than calling
    // PdfTools::present.
    if (QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty())
        QSKIP("poppler-utils (pdffonts) is not installed");
    const QString fonts = PdfTools::run(QStringLiteral("pdffonts"), {writePdf(*story(0))}).value_or(QString());
    // "Bold" comes from the title and "Italic" from "penché"; a PDF with a single regular font
    // would contain neither.
    QVERIFY2(fonts.contains(QLatin1String("Bold")), qPrintable(fonts));
    QVERIFY2(fonts.contains(QLatin1String("Italic")), qPrintable(fonts));
}

void TstPrint::pagesFollowTheText_data()
{
    QTest::addColumn<int>("lines"); // below 0: an empty story
    QTest::addColumn<int>("fewest");
    QTest::addColumn<int>("most");
    QTest::newRow("empty story") << -1 << 1 << 1;
    QTest::newRow("short story") << 0 << 1 << 1;
    QTest::newRow("a page and a bit") << 60 << 2 << 2;
    QTest::newRow("long story") << 400 << 7 << 10;
}

void TstPrint::pagesFollowTheText()
{
    QFETCH(int, lines);
    QFETCH(int, fewest);
    QFETCH(int, most);
    if (!PdfTools::present())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) is not installed");
    // A negative count means an empty QTextDocument, which must still give exactly one page.
    const auto document = lines < 0 ? std::make_unique<QTextDocument>() : story(lines);
    const QString pdf = writePdf(*document);
    const int pages = PdfTools::pages(pdf);
    QVERIFY2(pages >= fewest && pages <= most, qPrintable(QString::number(pages)));

    // Numbered "n/N" at the bottom of each page, centred, when there is more than one.
    const QList<Word> words = wordsOf(pdf);
    for (int page = 1; page <= pages; ++page) {
        const Word number = find(words, QStringLiteral("%1/%2").arg(page).arg(pages));
        // A single page carries no "n/N" number, so find must come back empty (page 0).
        if (pages == 1) {
            QCOMPARE(number.page, 0);
            continue;
        }
        QCOMPARE(number.page, page);
        // The number must lie in the upper half of the bottom margin: its top below 785.2 pt and
        // its bottom above 813.5 pt.
        QVERIFY(number.box.top() > pageHeight - margin);
        QVERIFY(number.box.bottom() < pageHeight - margin / 2);
        QVERIFY(qAbs(number.box.center().x() - pageWidth / 2) < 1);
    }
    // Every line on one page only: none cut across two.
    const QString text = PdfTools::text(pdf);
    // \b keeps "Ligne 1" from matching "Ligne 10". Exactly one match per line means no line was
    // printed twice or lost at a page break.
    for (int line = 0; line < lines; ++line)
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("\\bLigne %1\\b").arg(line))), 1);
}

// The printer dialog's "Pages from 2 to 3" on a story of three pages or more.
void TstPrint::onlyTheChosenPagesPrint()
{
    if (!PdfTools::present())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) is not installed");
    const auto document = story(150);
    const QString pdf = m_dir->filePath(QStringLiteral("pages.pdf"));
    int pages = 0;
    {
        // The writer lives in its own block, so it is destroyed and the file finished before
        // pdfinfo and pdftotext read it.
        QPdfWriter writer(pdf);
        writer.setPageLayout(storyPageLayout());
        QPageRanges ranges;
        ranges.addRange(2, 3);
        writer.setPageRanges(ranges);
        // paintStory returns the story's total page count N, not the number printed. The two
        // printed pages are numbered 2/N and 3/N.
        pages = paintStory(*document, writer);
    }
    QVERIFY(pages >= 3);
    QCOMPARE(PdfTools::pages(pdf), 2);
    const QList<Word> words = wordsOf(pdf);
    QCOMPARE(find(words, QStringLiteral("2/%1").arg(pages)).page, 1);
    QCOMPARE(find(words, QStringLiteral("3/%1").arg(pages)).page, 2);
    // The title is on the story's first page, which the range leaves out.
    QCOMPARE(find(words, QStringLiteral("L’ogre")).page, 0);
}

// The real dialog, shown without waiting for it: the teacher sees the pages
// that the PDF holds, in French, and the print button a click away.
void TstPrint::previewShowsTheStoryPagesInFrench()
{
    const auto document = story(60);
    QWidget owner;
    const std::unique_ptr<QPrintPreviewDialog> dialog = storyPreviewDialog(*document, &owner);
    const QPageLayout layout = dialog->printer()->pageLayout();
    QCOMPARE(layout.pageSize().id(), QPageSize::A4);
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    // 20 mm matches the margin constant used to check the PDF.
    QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(20, 20, 20, 20));

    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    auto *pages = dialog->findChild<QPrintPreviewWidget *>();
    QVERIFY(pages);
    // QTRY waits for the preview to finish laying out; 60 extra lines make two pages, as in
    // pagesFollowTheText.
    QTRY_COMPARE(pages->pageCount(), 2);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Aperçu avant impression"));
    // The print button on the bar itself, not in its overflow menu.
    QStringList shown;
    // Only buttons that are visible and carry an action count as shown on the bar.
    for (const QToolButton *button : dialog->findChildren<QToolButton *>()) {
        if (button->isVisible() && button->defaultAction())
            shown.append(button->defaultAction()->text());
    }
    QVERIFY2(shown.contains(QStringLiteral("Imprimer")), qPrintable(shown.join(u'|')));
    dialog->close();
}


// A paragraph of several pages (as the main window writes a long story) is
// laid out on the same lines at the same places as Qt lays it out whole,
// whatever its format, a list item or a paragraph around it included, and
// no line comes out twice or goes missing on paper.
void TstPrint::longParagraphsKeepTheirLines_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("plain") << QStringLiteral("plain");
    QTest::newRow("first line indented, margins, space around") << QStringLiteral("indented");
    QTest::newRow("centred") << QStringLiteral("centred");
    QTest::newRow("justified") << QStringLiteral("justified");
    QTest::newRow("a list item between two others") << QStringLiteral("list");
    QTest::newRow("page breaks before and after") << QStringLiteral("breaks");
}

void TstPrint::longParagraphsKeepTheirLines()
{
    QFETCH(QString, format);
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    document.setIndentWidth(20);
    QTextCursor cursor(&document);
    // Only the "list" row makes "Avant" a list item; list->add below then adds the long paragraph
    // and "Après", so the long paragraph sits between two items.
    QTextList *list = nullptr;
    if (format == u"list") {
        QTextListFormat bullets;
        bullets.setStyle(QTextListFormat::ListDisc);
        bullets.setIndent(1);
        list = cursor.createList(bullets);
    }
    cursor.insertText(QStringLiteral("Avant"));
    QTextBlockFormat paragraph;
    if (format == u"indented") {
        paragraph.setTextIndent(40);
        paragraph.setLeftMargin(30);
        paragraph.setRightMargin(25);
        paragraph.setTopMargin(12);
        paragraph.setBottomMargin(18);
    } else if (format == u"centred") {
        paragraph.setAlignment(Qt::AlignHCenter);
    } else if (format == u"justified") {
        paragraph.setAlignment(Qt::AlignJustify);
    } else if (format == u"breaks") {
        // The long paragraph then starts and ends on a page of its own.
        paragraph.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore | QTextFormat::PageBreak_AlwaysAfter);
    }
    QString text;
    // Each sentence is numbered, so every line's text differs from the others and a repeated or
    // dropped line shows in the comparison.
    for (int sentence = 0; text.size() < 60000; ++sentence)
        text += QStringLiteral("Phrase %1 : le petit dragon vert apprend à lire avec ses amis de la forêt. ").arg(sentence);
    for (const QString &paragraphText : {text, QStringLiteral("Après")}) {
        cursor.insertBlock(paragraph);
        if (list)
            list->add(cursor.block());
        cursor.insertText(paragraphText);
        // Only the long paragraph gets the row's format; "Après" gets a default block format.
        paragraph = QTextBlockFormat();
    }

    // What Qt makes of the paragraph whole, on the same pages.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageLayout(storyPageLayout());
    StoryPagePainter painter(writer);
    // layOut returns a new document laid out for the pages; the check at the end shows it holds
    // more blocks than the original, from the cut paragraph.
    const std::unique_ptr<QTextDocument> laidOut = painter.layOut(document);
    const std::unique_ptr<QTextDocument> whole(document.clone());
    QImage screen(1, 1, QImage::Format_RGB32);
    // 96 / 0.0254 ≈ 3780 dots per metre is 96 dpi: the whole copy is measured at the screen
    // resolution the pixel sizes above assume.
    screen.setDotsPerMeterX(qRound(96 / 0.0254));
    screen.setDotsPerMeterY(qRound(96 / 0.0254));
    whole->documentLayout()->setPaintDevice(&screen);
    QTextFrameFormat frame = whole->rootFrame()->frameFormat();
    // With no root frame margin and the laid-out page size, Qt paginates the whole copy on the
    // same page areas as the cut one.
    frame.setMargin(0);
    whole->rootFrame()->setFrameFormat(frame);
    whole->setPageSize(laidOut->pageSize());

    // At least seven pages make sure the paragraph crosses several page breaks.
    QVERIFY2(whole->pageCount() >= 7, qPrintable(QString::number(whole->pageCount())));
    QCOMPARE(laidOut->pageCount(), whole->pageCount());
    QCOMPARE(listItems(*laidOut), listItems(*whole));
    const QList<PlacedLine> expected = linesOf(*whole);
    const QList<PlacedLine> lines = linesOf(*laidOut);
    QCOMPARE(lines.size(), expected.size());
    const qreal pageHeight = laidOut->pageSize().height();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        PlacedLine line = lines[i];
        // The last line of a page counts its trailing space, as the last
        // line of a paragraph does: the only difference, unseen on the left.
        const auto page = [pageHeight](const PlacedLine &placed) {
            // A line's page is found from its vertical middle: with pages 700 high, a line at y
            // 1500 that is 14 high has its middle at 1507, so it lies on page 2 (counting from 0).
            return int((placed.at.y() + placed.height / 2) / pageHeight);
        };
        const bool endsAPage = i + 1 < lines.size() && page(lines[i + 1]) != page(line);
        // The tolerated difference applies only to a line that ends a page, ends with a space and
        // is under 6 wider than expected. Its text and place must still match exactly.
        if (endsAPage && line.text.endsWith(u' ') && line.width > expected[i].width
            && line.width - expected[i].width < 6)
            line.width = expected[i].width;
        if (!(line == expected[i]))
            QFAIL(qPrintable(QStringLiteral("line %1 \"%2\" at (%3, %4), width %5; expected \"%6\" at (%7, %8), width %9")
                                     .arg(i)
                                     .arg(line.text)
                                     .arg(line.at.x())
                                     .arg(line.at.y())
                                     .arg(line.width)
                                     .arg(expected[i].text)
                                     .arg(expected[i].at.x())
                                     .arg(expected[i].at.y())
                                     .arg(expected[i].width)));
    }
    // The paragraph was cut: otherwise the test would say nothing.
    QVERIFY(laidOut->blockCount() > whole->blockCount());
}
QTEST_MAIN(TstPrint)
#include "tst_print.moc"
