/*
 * Drives the real message boxes that showMessage puts up, and the end that endProgram makes. Each
 * box test queues a zero-delay timer before calling showMessage, so the timer's lambda runs inside
 * the box's modal loop, finds the box as the active modal widget, records its look and answers it
 * with a key or a click; showMessage then returns that answer. The end is tried in a forked child,
 * so its exit cannot end the test runner.
 */
#include "frenchtranslation.h"
#include "services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// The real message boxes: what the pupil sees and what each button answers.
class TestServices : public QObject
{
    Q_OBJECT

    // Shows the box, then presses the button with the given caption (or Enter
    // when empty) and returns the answer; `seen` receives the box's look.
    struct Seen {
        // Left as NoIcon when the lambda found no box, which then fails the icon check.
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList captions;
        QString defaultCaption;
        QString title;
        QString text;
    };

    // The lambda captures by reference; this holds because it runs, and ends, before showMessage
    // returns within this same call.
    int answer(int style, const QString &press, Seen &seen)
    {
        // Zero delay: the timer fires only once an event loop runs again, and that loop is the
        // box's own modal one, so by then the box is the active modal widget.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen.icon = box->icon();
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
            for (QAbstractButton *b : box->buttons())
                seen.captions << b->text().remove(u'&');
            // With no caption, Return triggers whatever default the box has; the rows named "Enter
            // is …" check which button that is.
            if (press.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Return);
                return;
            }
            for (QAbstractButton *b : box->buttons()) {
                if (b->text().remove(u'&') == press)
                    b->click();
            }
        });
        return showMessage(QStringLiteral("Voulez-vous sauver ?\r\nDeuxième ligne"), style,
                           QStringLiteral("Conteval "));
    }

private slots:
    // The rows expect French captions (Oui, Non, Annuler), so the translation is installed once,
    // before any box; failing here stops every test.
    void initTestCase() { QVERIFY(installFrenchTranslation(*QCoreApplication::instance())); }

    void boxes_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("press");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("defaultCaption");

        const QStringList ok = {QStringLiteral("OK")};
        const QStringList ouiNon = {QStringLiteral("Oui"), QStringLiteral("Non")};
        const QStringList ouiNonAnnuler = {QStringLiteral("Oui"), QStringLiteral("Non"),
                                           QStringLiteral("Annuler")};
        const int critical = QMessageBox::Critical;
        const int warning = QMessageBox::Warning;
        const int question = QMessageBox::Question;
        // Each row gives a style, the caption to press (empty for Enter), the answer showMessage
        // must return, and the box's icon, captions and default. In these rows, adding 256 to a
        // style moves the expected default from Oui to Non, so Enter answers 7 instead of 6.
        QTest::newRow("16, Enter") << 16 << QString() << 1 << critical << ok << QStringLiteral("OK");
        QTest::newRow("48, Enter") << 48 << QString() << 1 << warning << ok << QStringLiteral("OK");
        QTest::newRow("35, Enter is Yes") << 35 << QString() << 6 << question << ouiNonAnnuler << QStringLiteral("Oui");
        QTest::newRow("35, No") << 35 << QStringLiteral("Non") << 7 << question << ouiNonAnnuler << QStringLiteral("Oui");
        QTest::newRow("35, Cancel") << 35 << QStringLiteral("Annuler") << 2 << question << ouiNonAnnuler << QStringLiteral("Oui");
        QTest::newRow("36, Enter is Yes") << 36 << QString() << 6 << question << ouiNon << QStringLiteral("Oui");
        QTest::newRow("36, No") << 36 << QStringLiteral("Non") << 7 << question << ouiNon << QStringLiteral("Oui");
        QTest::newRow("36 + 256, Enter is No") << 36 + 256 << QString() << 7 << question << ouiNon << QStringLiteral("Non");
        QTest::newRow("36 + 256, Yes") << 36 + 256 << QStringLiteral("Oui") << 6 << question << ouiNon << QStringLiteral("Non");
        QTest::newRow("35 + 256, Enter is No") << 35 + 256 << QString() << 7 << question << ouiNonAnnuler << QStringLiteral("Non");
    }

    void boxes()
    {
        QFETCH(int, style);
        QFETCH(QString, press);
        QFETCH(int, expected);
        QFETCH(int, icon);
        QFETCH(QStringList, captions);
        QFETCH(QString, defaultCaption);

        Seen seen;
        QCOMPARE(answer(style, press, seen), expected);
        QCOMPARE(int(seen.icon), icon);
        QStringList sortedSeen = seen.captions;
        QStringList sortedExpected = captions;
        // Sorted before comparing: a message box orders its buttons by the platform's layout, not
        // by the order they were added.
        sortedSeen.sort();
        sortedExpected.sort();
        QCOMPARE(sortedSeen, sortedExpected);
        // The default caption was recorded with its '&' marks, so they are removed before
        // comparing.
        QCOMPARE(seen.defaultCaption.remove(u'&'), defaultCaption);
        QCOMPARE(seen.title, QStringLiteral("Conteval "));
        QCOMPARE(seen.text, QStringLiteral("Voulez-vous sauver ?\r\nDeuxième ligne"));
    }

    void textIsShownAsTyped()
    {
        // An author or file name that looks like markup shows its brackets.
        const QString text = QStringLiteral("Aucun nom libre pour « <b>Léa</b> »");
        QString shown;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            // qt_msgbox_label is the object name of the label in which the box shows its text.
            const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            format = label->textFormat();
            shown = label->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(showMessage(text, 48, QStringLiteral("Fablotin")), 1);
        // Plain text: the <b> tags show as typed instead of turning the name bold.
        QCOMPARE(format, Qt::PlainText);
        QCOMPARE(shown, text);
    }

    // The end must not wait for anything another thread may hold: the
    // speech library reads its socket through a stdio stream, holding that
    // stream's lock for as long as speech-dispatcher keeps silent.
    void programEndWaitsForNoOtherThread()
    {
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            FILE *flux = std::tmpfile();
            // The written text leaves output pending in the stream, so an exit that flushes every
            // stream would need this stream's lock.
            std::fputs("en attente", flux);
            std::thread([flux] {
                flockfile(flux);
                std::this_thread::sleep_for(std::chrono::hours(1));
            }).detach();
            // Gives the thread time to take the lock before the end is tried.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            endProgram();
            _exit(0); // never reached: the end's own status is a failure
        }
        int status = 0;
        pid_t ended = 0;
        // A hang detector: the end is immediate.
        for (int i = 0; i < 100 && ended == 0; ++i) {
            // WNOHANG returns 0 while the child still runs: up to 100 checks 100 ms apart, about
            // ten seconds, before the end counts as hung.
            ended = waitpid(child, &status, WNOHANG);
            if (ended == 0)
                QTest::qSleep(100);
        }
        if (ended == 0) {
            // The hung child is killed and reaped so it does not outlive the test.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            QFAIL("the program's end waited for another thread's lock");
        }
        QVERIFY(WIFEXITED(status));
        // EXIT_FAILURE is the status the end itself gives, unlike the 0 of the _exit after it.
        QCOMPARE(WEXITSTATUS(status), EXIT_FAILURE);
    }

    void escapeIsARefusal_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("expected");
        // Escape on style 35, whose box has Annuler, answers 2 as pressing Annuler does; on 36,
        // with only Oui and Non, it answers 7 as Non does.
        QTest::newRow("35: Cancel") << 35 << 2;
        QTest::newRow("36: No") << 36 << 7;
    }

    void escapeIsARefusal()
    {
        QFETCH(int, style);
        QFETCH(int, expected);
        QTimer::singleShot(0, this, [] {
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape);
        });
        QCOMPARE(showMessage(QStringLiteral("?"), style, QStringLiteral("Conteval ")), expected);
    }
};

QTEST_MAIN(TestServices)
#include "tst_services.moc"
