// AbiWord as a second word processor a story may be opened in: it ignores
// WordPad's old-style bullets, so the lists the editor saves must reach it
// through the Word list table.

#include "rtfdocumentdescription.h"
#include "rtfwriter.h"

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace RtfTest;

namespace {

// The paragraphs of an AbiWord document (.abw), each with its list: the
// list's style, start and level, and a letter for the list itself, in the
// order the lists first appear.
QStringList describeAbw(const QByteArray &abw)
{
    QStringList lines;
    QHash<QString, QChar> lists;
    QXmlStreamReader x(abw);
    QString line;
    bool inParagraph = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"p") {
            const QXmlStreamAttributes a = x.attributes();
            QHash<QString, QString> props;
            for (const QString &prop : a.value(QLatin1String("props")).toString().split(u';')) {
                props.insert(prop.section(u':', 0, 0).trimmed(), prop.section(u':', 1).trimmed());
            }
            line.clear();
            const QString id = a.value(QLatin1String("listid")).toString();
            if (!id.isEmpty() && id != u"0") {
                if (!lists.contains(id))
                    lists.insert(id, QChar(char16_t(u'A' + lists.size())));
                line = QStringLiteral("[%1 %2 start=%3 level=%4] ")
                           .arg(lists.value(id))
                           .arg(props.value(QStringLiteral("list-style")), props.value(QStringLiteral("start-value")),
                                a.value(QLatin1String("level")).toString());
            }
            inParagraph = true;
        } else if (x.isEndElement() && x.name() == u"p") {
            lines << line.remove(u'\t'); // AbiWord follows a list label with a tab
            inParagraph = false;
        } else if (x.isCharacters() && inParagraph) {
            line += x.text();
        }
    }
    return lines;
}

} // namespace

class TestRtfAbiWord : public QObject
{
    Q_OBJECT

private slots:
    void savedListsOpenAsListsInAbiWord();
};

void TestRtfAbiWord::savedListsOpenAsListsInAbiWord()
{
    const QString abiword = QStandardPaths::findExecutable(QStringLiteral("abiword"));
    if (abiword.isEmpty())
        QSKIP("AbiWord is not installed");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTextDocument doc;
    listsDocument(doc);
    const QString path = dir.filePath(QStringLiteral("listes.rtf"));
    QVERIFY(writeFile(path, writeRtf(doc)));

    // AbiWord converts without a display.
    const QString converted = dir.filePath(QStringLiteral("listes.abw"));
    QProcess process;
    process.start(abiword, {QStringLiteral("--to=abw"), QStringLiteral("-o"), converted, path});
    QVERIFY2(process.waitForFinished(120000), "AbiWord did not finish");
    QFile abw(converted);
    QVERIFY2(abw.open(QIODevice::ReadOnly), "AbiWord did not convert the file");
    QCOMPARE(describeAbw(abw.readAll()), QStringList({
        QStringLiteral("avant"),
        QStringLiteral("[A Numbered List start=1 level=0] un"),
        QStringLiteral("[B Lower Case List start=1 level=1] sous un"),
        QStringLiteral("[B Lower Case List start=1 level=1] sous deux"),
        QStringLiteral("[A Numbered List start=1 level=0] deux"),
        QStringLiteral("[C Bullet List start=1 level=1] puce dedans"),
        QStringLiteral("milieu"),
        QStringLiteral("[D Upper Roman List start=4 level=0] quatre"),
        QStringLiteral("[D Upper Roman List start=4 level=0] cinq"),
        QStringLiteral("[E Upper Case List start=1 level=0] lettre"),
        QStringLiteral("[F Lower Roman List start=2 level=0] deux"),
        QStringLiteral("[G Bullet List start=1 level=0] puce"),
    }));
}

QTEST_MAIN(TestRtfAbiWord)
#include "tst_rtfabiword.moc"
