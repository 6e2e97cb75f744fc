// File work run while the windows stay alive: what a window gets back from
// it, what the pupil sees and what the pupil's clicks do meanwhile.

#include "filework.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <stdexcept>

namespace {

QLabel *signe(const QWidget &fenetre)
{
    return fenetre.findChild<QLabel *>(QStringLiteral("fileWorkProgress"));
}

} // namespace

class TestFileWork : public QObject
{
    Q_OBJECT

private slots:
    void valueComesBackFromAnotherThread()
    {
        const QThread *fil = nullptr;
        const int valeur = runFileWork(nullptr, QStringLiteral("Ouverture de Fablotin…"), [&fil] {
            fil = QThread::currentThread();
            return 42;
        });
        QCOMPARE(valeur, 42);
        QVERIFY(fil != nullptr);
        QVERIFY(fil != QCoreApplication::instance()->thread());
    }

    // A failure deep in the file work (a read past memory) reaches the
    // window as if the work had run there.
    void exceptionComesBack()
    {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 runFileWork(nullptr, QStringLiteral("Enregistrement du récit…"),
                                             [] { throw std::runtime_error("lecture impossible"); }));
    }

    // Long work: the sign shows over the window with its words, a click made
    // meanwhile is lost, and once the work is done the sign and the busy
    // cursor are gone and clicks act again. The work lasts until the test
    // has seen the sign and clicked: no clock is trusted.
    void longWorkShowsItsSignAndTakesNoClick()
    {
        QWidget fenetre;
        fenetre.resize(400, 300);
        auto *bouton = new QPushButton(QStringLiteral("Terminer"), &fenetre);
        int clics = 0;
        connect(bouton, &QPushButton::clicked, this, [&clics] { ++clics; });
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenetre));

        QSemaphore vu;
        QString texte;
        bool dansLaFenetre = false;
        QTimer guet;
        connect(&guet, &QTimer::timeout, this, [&] {
            const QLabel *etiquette = signe(fenetre);
            if (!texte.isEmpty() || !etiquette || !etiquette->isVisible())
                return;
            texte = etiquette->text();
            dansLaFenetre = fenetre.rect().contains(etiquette->window() == &fenetre
                                                            ? etiquette->mapTo(&fenetre, etiquette->rect().center())
                                                            : QPoint(-1, -1));
            QTest::mouseClick(bouton, Qt::LeftButton);
            QTest::keyClick(bouton, Qt::Key_Space);
            vu.release();
        });
        guet.start(10);

        runFileWork(&fenetre, QStringLiteral("Enregistrement du récit…"), [&vu] {
            // Far beyond any sign's delay; the test fails rather than hangs.
            vu.tryAcquire(1, 60000);
        });
        guet.stop();

        QCOMPARE(texte, QStringLiteral("Enregistrement du récit…"));
        QVERIFY(dansLaFenetre);
        QCOMPARE(clics, 0);
        QCOMPARE(signe(fenetre), nullptr);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QTest::mouseClick(bouton, Qt::LeftButton);
        QCOMPARE(clics, 1);
    }
};

QTEST_MAIN(TestFileWork)
#include "tst_filework.moc"
