// The whole road of one story, as a pupil walks it through the real windows:
// a template, answers, the author, the export, the editor opened on the story,
// formatting, a name, Valider, and the saved file read back.

#include "fablotin.h"
#include "fakeservices.h"
#include "fontchooser.h"
#include "globals.h"
#include "modalwait.h"
#include "rtfreader.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

const QByteArray conte = "Qui est le h\xE9ros ?\r\n"
                         "Une petite f\xE9" "e.\r\n"
                         "Un dragon timide.\r\n"
                         "----\r\n"
                         "O\xF9 vit-il ?\r\n"
                         "Dans une for\xEAt.\r\n"
                         "Au bord de la mer.\r\n";

// The pupil picks bold red in the font dialog.
class RedBold final : public FontChooser
{
public:
    void choose(FontChoice &values) override
    {
        values.bold = true;
        values.color = QColor(255, 0, 0);
    }
};

// Runs what the pupil does in the editor once the main window shows it modally.
void atTheEditor(const std::function<void(TexteRTF_Edit &)> &pupil)
{
    onceModalShows([pupil](QWidget &modal) {
        auto *editor = qobject_cast<TexteRTF_Edit *>(&modal);
        QVERIFY(editor);
        pupil(*editor);
        // A check that failed midway must not leave the test waiting on the editor.
        if (editor->isVisible())
            editor->done(QDialog::Rejected);
    });
}

void click(QWidget &window, const char *name)
{
    auto *button = window.findChild<QAbstractButton *>(QString::fromUtf8(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Types as a pupil does, accented letters included.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestRoad : public QObject
{
    Q_OBJECT

private slots:
    void init() { brouillonsDeTest(); }

    void aStoryFromTemplateToSavedFile()
    {
        FakeServices services;
        QTemporaryDir folder;
        const QString dossier = folder.path() + u'/';
        {
            QFile f(dossier + QStringLiteral("conte.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conte);
        }

        Fablotin main(dossier);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // The only template opens on question 1: the pupil takes a proposal.
        auto *proposals = main.findChild<QListWidget *>(QStringLiteral("Liste_Réponses"));
        QTest::mouseClick(proposals->viewport(), Qt::LeftButton, {},
                          proposals->visualItemRect(proposals->item(0)).center());
        click(main, "Btn_Suivant");
        // Question 2: the pupil types a text of their own.
        auto *text = main.findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit"));
        type(text, QStringLiteral("Elle vit {tout} là-haut."));
        type(main.findChild<QLineEdit *>(QStringLiteral("Saisie_nomfic")), QStringLiteral("Léa"));

        QString exported;
        atTheEditor([&](TexteRTF_Edit &editor) {
            exported = QDir(dossier).entryList({QStringLiteral("*.rtf")}).value(0);
            auto *area = editor.findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
            QCOMPARE(area->document()->firstBlock().text(),
                     QStringLiteral("Une petite fée. Elle vit {tout} là-haut. "));
            QCOMPARE(area->document()->lastBlock().text(), QStringLiteral("Texte réalisé par Léa"));
            auto *name = editor.findChild<QLineEdit *>(QStringLiteral("Saisie_nomfic"));
            QCOMPARE(name->text() + QStringLiteral(".rtf"), exported);

            RedBold chooser;
            editor.setFontChooser(&chooser);
            area->setFocus();
            area->selectAll();
            click(editor, "Btn_Police");
            click(editor, "Btn_Centre");
            editor.setFontChooser(nullptr);

            name->setFocus();
            name->selectAll();
            type(name, QStringLiteral("Mon conte"));
            click(editor, "Btn_Valider");
        });
        click(main, "Btn_VersTTexte");

        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.value(0).text));
        QVERIFY(exported.startsWith(QStringLiteral("L\u00e9a")));
        QVERIFY(ScriptEchange.contains(QStringLiteral("[FICHIER_RTF]Mon conte.rtf\r\n")));

        // The saved story keeps its text and what the pupil set.
        QFile saved(dossier + QStringLiteral("Mon conte.rtf"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QTextDocument document;
        QVERIFY(readRtf(saved.readAll(), document).ok);
        QCOMPARE(document.blockCount(), 2);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            QCOMPARE(block.blockFormat().alignment(), Qt::AlignHCenter);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                QVERIFY(format.fontWeight() >= QFont::Bold);
                QCOMPARE(format.foreground().color(), QColor(255, 0, 0));
            }
        }
        QCOMPARE(document.lastBlock().text(), QStringLiteral("Texte réalisé par Léa"));

        // The exported file is still there, untouched by the save under a new name.
        QVERIFY(QFile::exists(dossier + exported));
    }
};

QTEST_MAIN(TestRoad)
#include "tst_road.moc"
