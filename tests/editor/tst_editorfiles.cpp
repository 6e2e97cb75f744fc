/*
 * Tests, row by row, the file-name and size helpers from editorfiles.h: names made up from a
 * moment and random draws, the ".rtf" ending added to a typed name, the PDF name derived from an
 * RTF name, the name shown in the name box, and pixel sizes read from script text. Each _data slot
 * fills a table, and its partner slot QFETCHes each row and compares it with the helper's result.
 * Only madeUpName gives its helper extra input: a std::function that hands out the row's draws in
 * order.
 */
#include "editorfiles.h"

#include <QTest>

#include <functional>

class TstEditorFiles : public QObject
{
    Q_OBJECT
private slots:
    void madeUpName_data();
    void madeUpName();
    void rtfExtension_data();
    void rtfExtension();
    void pdfName_data();
    void pdfName();
    void shownNameSavesAsItself_data();
    void shownNameSavesAsItself();
    void sizeFromScript_data();
    void sizeFromScript();
};

void TstEditorFiles::madeUpName_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QString>("name");

    // Each piece is r x 16 rounded half to even: 0.5 gives 0, 1.5 gives 2,
    // and a draw near 1 gives 16, written "10".
    const QList<double> draws = {0.0, 0.03125, 0.09375, 0.99};
    // The rows fix the day from the moment: 9:00 on 22 March stays on day 98FB, and 15:00 rounds
    // up to 98FC. Noon on 23 March lies exactly halfway past 98FC, and half-to-even keeps 98FC
    // because that day number is even.
    QTest::newRow("22 March 2007 at 15:00 is day 98FC")
            << QDateTime(QDate(2007, 3, 22), QTime(15, 0)) << draws
            << QStringLiteral("Recit_98FC_00210.rtf");
    QTest::newRow("noon exactly rounds to the even day")
            << QDateTime(QDate(2007, 3, 23), QTime(12, 0)) << draws
            << QStringLiteral("Recit_98FC_00210.rtf");
    QTest::newRow("morning keeps its day")
            << QDateTime(QDate(2007, 3, 22), QTime(9, 0)) << QList<double>{0.5, 0.5, 0.5, 0.5}
            << QStringLiteral("Recit_98FB_8888.rtf");
}

void TstEditorFiles::madeUpName()
{
    QFETCH(QDateTime, moment);
    QFETCH(QList<double>, draws);
    QFETCH(QString, name);

    qsizetype next = 0;
    // Each call returns the next draw. The captured counter shows how many draws the helper took,
    // and at() would assert past the fourth.
    const std::function<double()> random = [&] { return draws.at(next++); };
    QCOMPARE(madeUpFileName(QStringLiteral("Recit_"), moment, random), name);
    // The name is built from exactly four draws, one for each piece: fewer leaves a draw unused,
    // and more would run off the list.
    QCOMPARE(next, 4);
}

void TstEditorFiles::rtfExtension_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    // ".rtf" is recognised in any case and left as typed. Any other name, even one with another
    // extension or an empty one, gets a lower-case ".rtf" added after it.
    QTest::newRow("upper-case extension kept") << QStringLiteral("conte.RTF") << QStringLiteral("conte.RTF");
    QTest::newRow("mixed-case extension kept") << QStringLiteral("conte.Rtf") << QStringLiteral("conte.Rtf");
    QTest::newRow("bare name") << QStringLiteral("conte") << QStringLiteral("conte.rtf");
    QTest::newRow("other extension") << QStringLiteral("conte.txt") << QStringLiteral("conte.txt.rtf");
    QTest::newRow("empty name") << QStringLiteral("") << QStringLiteral(".rtf");
}

void TstEditorFiles::rtfExtension()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    QCOMPARE(withRtfExtension(typed), saved);
}

void TstEditorFiles::pdfName_data()
{
    QTest::addColumn<QString>("rtf");
    QTest::addColumn<QString>("pdf");
    // Only a final ".rtf", in any case, becomes ".pdf". Anything else keeps its whole name and
    // gains ".pdf", as "rtf_conte" shows, since it has no ending.
    QTest::newRow("rtf ending") << QStringLiteral("conte.rtf") << QStringLiteral("conte.pdf");
    QTest::newRow("upper-case ending") << QStringLiteral("conte.RTF") << QStringLiteral("conte.pdf");
    QTest::newRow("mixed-case ending") << QStringLiteral("conte.Rtf") << QStringLiteral("conte.pdf");
    QTest::newRow("only the last ending") << QStringLiteral("conte.rtf.rtf") << QStringLiteral("conte.rtf.pdf");
    QTest::newRow("no rtf ending") << QStringLiteral("conte.txt") << QStringLiteral("conte.txt.pdf");
    QTest::newRow("rtf inside the name") << QStringLiteral("rtf_conte") << QStringLiteral("rtf_conte.pdf");
    QTest::newRow("empty name") << QStringLiteral(".rtf") << QStringLiteral(".pdf");
}

void TstEditorFiles::pdfName()
{
    QFETCH(QString, rtf);
    QFETCH(QString, pdf);
    QCOMPARE(pdfNameOf(rtf), pdf);
}

// The name box shows the name without ".rtf", and saving what it shows
// gives the very same name back.
void TstEditorFiles::shownNameSavesAsItself_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("shown");
    QTest::newRow("story") << QStringLiteral("Classe_A3F.rtf") << QStringLiteral("Classe_A3F");
    QTest::newRow("dots in the author") << QStringLiteral("J.-P._Martin11.rtf") << QStringLiteral("J.-P._Martin11");
    QTest::newRow("dot before the digits") << QStringLiteral("Classe_2.B3F.rtf") << QStringLiteral("Classe_2.B3F");
    // Saved as "conte.rtf", another file where case counts.
    QTest::newRow("upper-case ending shown whole") << QStringLiteral("conte.RTF") << QStringLiteral("conte.RTF");
    // Only a lower-case ".rtf" is taken off. Stripping one ending from "conte.rtf.rtf" would show
    // "conte.rtf", which withRtfExtension keeps as it is, so saving would no longer give the
    // file's own name.
    QTest::newRow("mixed-case ending shown whole") << QStringLiteral("conte.Rtf") << QStringLiteral("conte.Rtf");
    QTest::newRow("two rtf endings shown whole") << QStringLiteral("conte.rtf.rtf") << QStringLiteral("conte.rtf.rtf");
    QTest::newRow("made-up name") << QStringLiteral("Recit_98FC_00210.rtf") << QStringLiteral("Recit_98FC_00210");
    // Forward and back slashes both end the folder part, even when a folder name holds a dot, as
    // in "v.2".
    QTest::newRow("folder part left out") << QStringLiteral("/ecole/v.2/conte.rtf") << QStringLiteral("conte");
    QTest::newRow("Windows folder part left out") << QStringLiteral("C:\\version.2\\histoire.rtf")
                                                  << QStringLiteral("histoire");
}

void TstEditorFiles::shownNameSavesAsItself()
{
    QFETCH(QString, file);
    QFETCH(QString, shown);
    QCOMPARE(shownName(file), shown);
    // The name after the last slash of either kind. lastIndexOf gives -1 when there is none, so
    // max(-1, -1) + 1 = 0 keeps the whole string. For "C:\version.2\histoire.rtf" it keeps
    // "histoire.rtf".
    const QString bare = file.mid(std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\')) + 1);
    // The round trip: the shown name saved again must be that bare file name, not the full path.
    QCOMPARE(withRtfExtension(shownName(file)), bare);
}

void TstEditorFiles::sizeFromScript_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("pixels");
    QTest::newRow("whole") << QStringLiteral("642") << 642;
    QTest::newRow("written with a leading space") << QStringLiteral(" 648") << 648;
    // Halves round to even: 642.5 gives 642, 643.5 gives 644, and anything above a half rounds up.
    QTest::newRow("half goes down to even") << QStringLiteral("642.5") << 642;
    QTest::newRow("half goes up to even") << QStringLiteral("643.5") << 644;
    QTest::newRow("above half") << QStringLiteral("642.51") << 643;
    // Leading spaces and trailing letters are allowed around the number, and an exponent is read
    // as well.
    QTest::newRow("number then letters") << QStringLiteral("515px") << 515;
    QTest::newRow("exponent") << QStringLiteral("1.5E2") << 150;
    QTest::newRow("negative") << QStringLiteral("-20") << -20;
    // Text with no number, and empty text, give 0.
    QTest::newRow("no number") << QStringLiteral("large") << 0;
    QTest::newRow("empty") << QStringLiteral("") << 0;
    // Anything beyond the 16-bit signed range gives 0, but 32767.4 rounds down to 32767 and stays
    // inside it.
    QTest::newRow("beyond 16 bits") << QStringLiteral("40000") << 0;
    QTest::newRow("16-bit limit") << QStringLiteral("32767.4") << 32767;
}

void TstEditorFiles::sizeFromScript()
{
    QFETCH(QString, value);
    QFETCH(int, pixels);
    QCOMPARE(pixelsFromScript(value), pixels);
}

QTEST_APPLESS_MAIN(TstEditorFiles)
#include "tst_editorfiles.moc"
