/*
 * Tests the shared text helpers and the Windows-1252 codec with data-driven Qt Test slots. Each
 * _data function lists inputs and expected results, and the matching slot compares the helper's
 * output with them. cp1252RoundTrip checks all 256 byte values in both directions.
 */
#include "commun.h"
#include "cp1252.h"

#include <QTest>

class TestCommun : public QObject
{
    Q_OBJECT

private slots:
    void remplace_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("cherche");
        QTest::addColumn<QString>("par");
        QTest::addColumn<QString>("attendu");

        const QString two = QStringLiteral("  ");
        const QString one = QStringLiteral(" ");
        QTest::newRow("double spaces between words")
                << QStringLiteral("Il  était  une  fois") << two << one << QStringLiteral("Il était une fois");
        QTest::newRow("no occurrence") << QStringLiteral("rien à faire") << two << one << QStringLiteral("rien à faire");
        QTest::newRow("spaces to underscores")
                << QStringLiteral("les trois amis") << one << QStringLiteral("_") << QStringLiteral("les_trois_amis");
        // Matches are found left to right without overlap: in "a   b" the first two spaces become
        // one and the third is left, giving "a  b".
        QTest::newRow("three spaces become two") << QStringLiteral("a   b") << two << one << QStringLiteral("a  b");
        // Four spaces hold two separate pairs, each becomes one space, so two spaces remain.
        QTest::newRow("four spaces become two") << QStringLiteral("a    b") << two << one << QStringLiteral("a  b");
        // The search resumes after the inserted text, so "aa" becomes "aaaa" instead of growing
        // forever.
        QTest::newRow("replacement not searched again")
                << QStringLiteral("aa") << QStringLiteral("a") << QStringLiteral("aa") << QStringLiteral("aaaa");
        // An empty replacement deletes each match.
        QTest::newRow("at both ends") << QStringLiteral("xyx") << QStringLiteral("x") << QString() << QStringLiteral("y");
        QTest::newRow("empty text") << QString() << two << one << QString();
    }

    void remplace()
    {
        QFETCH(QString, texte);
        QFETCH(QString, cherche);
        QFETCH(QString, par);
        QFETCH(QString, attendu);
        QCOMPARE(Commun::Fn_Remplace(texte, cherche, par), attendu);
    }

    void remplaceBeyondSixteenBitPositions()
    {
        // Positions past 32,767 are replaced like the others.
        const QString texte = QString(40000, u'a') + QStringLiteral("  b  ");
        const QString r = Commun::Fn_Remplace(texte, QStringLiteral("  "), QStringLiteral(" "));
        QCOMPARE(r, QString(40000, u'a') + QStringLiteral(" b "));
    }

    void trimSpaces_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("both ends") << QStringLiteral("  Classe A  ") << QStringLiteral("Classe A");
        QTest::newRow("only spaces") << QStringLiteral("   ") << QString();
        // Only the plain space is trimmed; tabs and no-break spaces count as text.
        QTest::newRow("tabs and no-break spaces stay")
                << QStringLiteral("\tLéa\u00a0") << QStringLiteral("\tLéa\u00a0");
    }

    void trimSpaces()
    {
        QFETCH(QString, texte);
        QFETCH(QString, attendu);
        QCOMPARE(Commun::trimSpaces(texte), attendu);
    }

    void cp1252RoundTrip()
    {
        QByteArray all;
        // Every byte value from 0 to 255 appears once.
        for (int b = 0; b < 256; ++b)
            all.append(static_cast<char>(b));
        const QString text = Cp1252::decode(all);
        // Decoding gives one character per byte, and encoding gives back the same bytes.
        QCOMPARE(text.size(), 256);
        QCOMPARE(Cp1252::encode(text), all);
        QCOMPARE(Cp1252::decode("\x80\xe9\x9c\x85"), QStringLiteral("€éœ…"));
        // A character outside the code page is written as '?'.
        QCOMPARE(Cp1252::encode(QStringLiteral("élève ✓")), QByteArray("\xe9l\xe8ve ?"));
        QVERIFY(Cp1252::canEncode(u'€'));
        QVERIFY(!Cp1252::canEncode(u'✓'));
    }
};

QTEST_GUILESS_MAIN(TestCommun)
#include "tst_commun.moc"
