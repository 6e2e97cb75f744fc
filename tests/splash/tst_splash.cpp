/*
 * Tests the start-up splash window: the texts and layout it shows for a program file, what it
 * shows when that file cannot be dated, that it closes itself by its timer or on a key that types
 * a character, and that a message box opened while it is active outlives its closing. Each test
 * builds an frmSplash from a program path. programme() makes that file in one temporary folder
 * kept for the object's life and sets its modification time, which the version label reads.
 * Splashes made with new are watched through QPointer, and the tests wait for it to turn null once
 * the splash is closed.
 */
#include "frmsplash.h"
#include "services.h"
#include "version.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The splash's label of that name.
QLabel *label(const frmSplash *splash, const char *name)
{
    // findChild matches the object name exactly, so a name the splash does not use gives nullptr
    // and the calling check crashes instead of failing.
    return splash->findChild<QLabel *>(QLatin1String(name));
}

} // namespace

class TestSplash : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // A program file last modified on 22 March 2007.
    QString programme() const
    {
        // The file is created empty on the first call and only redated on later ones, so every
        // test gets the same path and the same modification time.
        const QString path = dir.path() + u"/Fablotin"_qs;
        QFile f(path);
        if (!f.exists()) {
            if (!f.open(QIODevice::WriteOnly))
                qFatal("cannot write the program file");
            f.close();
        }
        // Qt changes a file's time only while the file is open, so it is reopened read-write
        // before setFileTime; any failure stops the whole run with qFatal.
        if (!f.open(QIODevice::ReadWrite)
            || !f.setFileTime(QDateTime(QDate(2007, 3, 22), QTime(14, 30)), QFileDevice::FileModificationTime))
            qFatal("cannot date the program file");
        return path;
    }

private slots:
    void showsVersionDateModuleAndCopyright()
    {
        frmSplash splash(nullptr, programme());
        splash.show();
        QCOMPARE(splash.windowTitle(), u"Fablotin"_qs);
        QCOMPARE(label(&splash, "lblProductName")->text(), u"Fablotin"_qs);
        // The text after "Version" is built from the program file's modification time, as
        // day-month-year, with a leading space.
        QCOMPARE(label(&splash, "lblVersion")->text(), u" Version 1.0.0 du 22-03-2007"_qs);
        QCOMPARE(label(&splash, "Lbl_Module")->text(), u"Fablotin"_qs);
        QCOMPARE(label(&splash, "etiq_copyright")->text(), QStringLiteral(FABLOTIN_COPYRIGHT));
        QCOMPARE(label(&splash, "imgLogo")->pixmap().size(), QSize(250, 200));
        QCOMPARE(splash.size(), QSize(313, 335));
        // Not modal, so the splash blocks no other window while it is up.
        QVERIFY(!splash.isModal());

        // Labels sized to their text keep their right edge at 4425 twips.
        for (const char *name : {"lblVersion", "Lbl_Module"}) {
            const QLabel *l = label(&splash, name);
            // geometry().right() is the last pixel column inside the label, hence the +1 to get
            // its right edge.
            QCOMPARE(l->geometry().right() + 1, 295);
            QVERIFY(l->width() >= l->sizeHint().width());
        }
        // 59 is the designed width kept when no date can be read (see unreadableDateKeepsVersion),
        // so a dated version line must have grown past it.
        QVERIFY(label(&splash, "lblVersion")->width() > 59);
    }

    // Fablotin has no web site: no address that leads nowhere, in any text
    // shown or read aloud by a screen reader.
    void showsNoMadeUpAddress()
    {
        frmSplash splash(nullptr, programme());
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QStringList textes{splash.windowTitle()};
        // Only visible widgets count: for each, its accessible name, description and tooltip are
        // gathered, plus the text when it is a label.
        for (const QWidget *w : splash.findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            textes << w->accessibleName() << w->accessibleDescription() << w->toolTip();
            if (const auto *l = qobject_cast<const QLabel *>(w))
                textes << l->text();
        }
        for (const QString &texte : std::as_const(textes))
            QVERIFY2(!texte.contains(u"example.org"_qs) && !texte.contains(u"://"_qs), qPrintable(texte));
        // The "etiq" label is hidden, so the loop above skipped its text.
        QVERIFY(label(&splash, "etiq")->isHidden());
    }

    void unreadableDateKeepsVersion()
    {
        // The path lies in a folder that does not exist, so no date can be read: the label shows
        // only "Version" in its designed geometry, and the module label is the file name without
        // its extension.
        frmSplash splash(nullptr, dir.path() + u"/absent/Programme.bin"_qs);
        QCOMPARE(label(&splash, "lblVersion")->text(), u"Version"_qs);
        QCOMPARE(label(&splash, "lblVersion")->geometry(), QRect(236, 284, 59, 19));
        QCOMPARE(label(&splash, "Lbl_Module")->text(), u"Programme"_qs);
        QCOMPARE(label(&splash, "etiq_copyright")->text(), QStringLiteral(FABLOTIN_COPYRIGHT));
    }

    void closesAfterTwoSeconds()
    {
        // Made with new because the splash is gone after its timer fires, which the QPointer shows
        // by turning null.
        QPointer<frmSplash> splash = new frmSplash(nullptr, programme());
        splash->show();
        const QTimer *timer = splash->findChild<QTimer *>(u"timUnload"_qs);
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 2000);
        QVERIFY(timer->isActive());
        QVERIFY(splash->isVisible());
        // The 5000 ms limit leaves room over the 2000 ms interval on a slow machine.
        QTRY_VERIFY_WITH_TIMEOUT(!splash, 5000);
    }

    void characterKeyCloses_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("closes");
        // Keys whose event carries text close the splash, control characters included (Enter,
        // Escape, Backspace); arrows, F1 and Shift carry no text and leave it open.
        QTest::newRow("letter") << int(Qt::Key_A) << u"a"_qs << true;
        QTest::newRow("digit") << int(Qt::Key_5) << u"5"_qs << true;
        QTest::newRow("punctuation") << int(Qt::Key_Comma) << u","_qs << true;
        QTest::newRow("space") << int(Qt::Key_Space) << u" "_qs << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << u"\r"_qs << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << u"\x1b"_qs << true;
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << u"\b"_qs << true;
        QTest::newRow("arrow") << int(Qt::Key_Left) << QString() << false;
        QTest::newRow("function key") << int(Qt::Key_F1) << QString() << false;
        QTest::newRow("shift alone") << int(Qt::Key_Shift) << QString() << false;
    }

    void characterKeyCloses()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, closes);
        QPointer<frmSplash> splash = new frmSplash(nullptr, programme());
        splash->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash));
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(splash, &press);
        if (closes) {
            // The splash is hidden during sendEvent itself but deleted only later, so QTRY_VERIFY
            // waits for the pointer to clear.
            QVERIFY(splash->isHidden());
            QTRY_VERIFY(!splash);
        } else {
            QVERIFY(splash->isVisible());
            // A splash left open is deleted here so it does not linger into the next row.
            delete splash;
        }
    }

    // A message asked while the splash is the active window (the draft
    // question at start), and the splash's timer closing it meanwhile: the
    // splash goes, the box stays up until answered, and answers as pressed.
    void messageOutlivesTheSplash_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("expected");
        QTest::newRow("question, Oui") << int(MsgStyle::OuiNon) << int(MsgAnswer::Oui);
        QTest::newRow("notice, OK") << int(MsgStyle::Exclamation) << int(MsgAnswer::Ok);
    }

    void messageOutlivesTheSplash()
    {
        QFETCH(int, style);
        QFETCH(int, expected);
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        // Closed at every moment of the box's life: before it shows, as it
        // shows, while it waits.
        for (int delay = 0; delay < 60; delay += 3) {
            QPointer<frmSplash> splash = new frmSplash(&owner, programme());
            splash->show();
            // The splash is made the active window first, so the box is opened while it is active.
            QApplication::setActiveWindow(splash);
            QTRY_COMPARE(QApplication::activeWindow(), splash.data());
            QTimer::singleShot(delay, splash, &QWidget::close);
            // 30 ms after the close, the default button of whatever modal box is up is clicked,
            // answering as a user pressing Enter would.
            QTimer::singleShot(delay + 30, this, [] {
                if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                    box->defaultButton()->click();
            });
            // showMessage returns only when its box is answered, so the value must be the default
            // button's answer even though the splash closed meanwhile.
            QCOMPARE(showMessage(QStringLiteral("Tu avais commencé une histoire."), style,
                                 QStringLiteral("Fablotin")),
                     expected);
            // Each round waits for its splash to be deleted before the next delay starts.
            QTRY_VERIFY(!splash);
        }
    }
};

// QTEST_MAIN builds a full QApplication, which these windows need.
QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
