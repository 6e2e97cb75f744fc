// Hostile author names, exported by the real main window and opened in the
// real editor: the name names the story's file and nothing else. It changes
// none of the editor's parameters, makes no hidden or disguised file, and the
// editor saves the story again under its own name.

#include "fablotin.h"
#include "fakeservices.h"
#include "globals.h"
#include "script.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// What the pupil sees in the editor that the export opened.
struct Seen {
    QString nameBox;
    QString text;
    QSize area;
    bool libraryShown = false;
    bool libraryTicked = false;
};

// Types as a keyboard does, any character included.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QStringList everything(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// A program folder with a one-question template, and the teacher's library
// when asked for.
class Classe
{
public:
    explicit Classe(bool withLibrary, bool ticked)
    {
        write(programme.path() + QStringLiteral("/court.txt"), "Une seule question\r\n");
        if (withLibrary) {
            write(programme.path() + QStringLiteral("/fablotin.ini"),
                  "[Classe]\r\nDossierBibliotheque=" + QFile::encodeName(library()) + "\r\nCopieBibliotheque="
                          + (ticked ? "true" : "false") + "\r\n");
        }
    }

    QString folder() const { return programme.path() + u'/'; }
    QString library() const { return bibliotheque.path() + u'/'; }

    // The story files of the program folder, hidden ones included.
    QStringList stories() const
    {
        return QDir(folder()).entryList({QStringLiteral("*.rtf")}, QDir::Files | QDir::Hidden | QDir::System);
    }

    // Exports the story for this author; in the editor, notes what shows,
    // types a few words and saves through Valider.
    Seen exportAs(const QString &author) const
    {
        Fablotin main(folder());
        main.show();
        if (!QTest::qWaitForWindowExposed(&main))
            qWarning("the main window was not exposed");
        type(main.findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit")), QStringLiteral("Il était une fois."));
        type(main.findChild<QLineEdit *>(QStringLiteral("Saisie_nomfic")), author);

        Seen seen;
        // Owned here, so that an editor that never opened leaves no call behind.
        // It watches for the editor: the export's file work lets events run
        // before the editor shows.
        QTimer atTheEditor;
        QObject::connect(&atTheEditor, &QTimer::timeout, [&seen, &atTheEditor] {
            auto *editor = qobject_cast<TexteRTF_Edit *>(QApplication::activeModalWidget());
            if (!editor || !editor->isVisible())
                return;
            atTheEditor.stop();
            auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
            const auto *library = editor->findChild<QCheckBox *>(QStringLiteral("Coche_CopieBibliothèque"));
            seen = {editor->findChild<QLineEdit *>(QStringLiteral("Saisie_nomfic"))->text(),
                    area->toPlainText(), area->size(), library->isVisible(), library->isChecked()};
            area->moveCursor(QTextCursor::End);
            type(area, QStringLiteral(" Fin."));
            QTest::mouseClick(editor->findChild<QToolButton *>(QStringLiteral("Btn_Valider")), Qt::LeftButton);
            if (editor->isVisible())
                editor->done(QDialog::Rejected);
        });
        atTheEditor.start(5);
        QTest::mouseClick(main.findChild<QPushButton *>(QStringLiteral("Btn_VersTTexte")), Qt::LeftButton);
        return seen;
    }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
    }

    QTemporaryDir programme;
    QTemporaryDir bibliotheque;
};

} // namespace

class TestAuthorNames : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        brouillonsDeTest();
        m_current = std::make_unique<QTemporaryDir>();
        QVERIFY(m_current->isValid());
        QVERIFY(QDir::setCurrent(m_current->path()));
    }

    void hostileAuthor_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<bool>("withLibrary");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("file"); // the story's name but its two digits and ".rtf"

        // Keys of the editor's parameters, without a library and with one.
        QTest::newRow("library key") << u"Tom[CHEMIN_BIBLIOTHEQUE]"_qs << false << false
                                     << u"Tom[CHEMIN_BIBLIOTHEQUE]"_qs;
        QTest::newRow("library key, with a library") << u"Tom[CHEMIN_BIBLIOTHEQUE]"_qs << true << true
                                                     << u"Tom[CHEMIN_BIBLIOTHEQUE]"_qs;
        QTest::newRow("library tick key") << u"Tom[COPIE_BIBLIOTHEQUE]"_qs << true << true
                                          << u"Tom[COPIE_BIBLIOTHEQUE]"_qs;
        QTest::newRow("height key") << u"Lea[HAUTEUR]"_qs << false << false << u"Lea[HAUTEUR]"_qs;
        QTest::newRow("width key") << u"Lea[LARGEUR]"_qs << false << false << u"Lea[LARGEUR]"_qs;
        // Names that no list shows, or that show as another name.
        QTest::newRow("leading dot") << u".5"_qs << false << false << u"_5"_qs;
        QTest::newRow("right-to-left override") << u"Léa\u202Efdp.exe"_qs << false << false << u"Léa_fdp.exe"_qs;
        QTest::newRow("direction marks") << u"\u2066Léa\u2069\u200F"_qs << false << false << u"_Léa__"_qs;
        // The whole name, dots and all.
        QTest::newRow("initials") << u"J.-P. Martin"_qs << false << false << u"J.-P._Martin"_qs;
    }

    void hostileAuthor()
    {
        QFETCH(QString, author);
        QFETCH(bool, withLibrary);
        QFETCH(bool, ticked);
        QFETCH(QString, file);
        FakeServices services;

        // What a plain name gets, in a class of its own.
        const Classe temoin(withLibrary, ticked);
        const Seen expected = temoin.exportAs(u"Tom"_qs);

        const Classe classe(withLibrary, ticked);
        const Seen seen = classe.exportAs(author);
        QVERIFY2(services.messages.isEmpty(), qPrintable(services.messages.value(0).text));

        // One story, named after the author, seen by every list.
        const QStringList stories = classe.stories();
        QCOMPARE(stories.size(), 1);
        const QString story = stories[0];
        QVERIFY2(QRegularExpression(u"^"_qs + QRegularExpression::escape(file) + u"[0-9A-F]{2}\\.rtf$"_qs)
                         .match(story)
                         .hasMatch(),
                 qPrintable(story));

        // The editor got every parameter as for a plain name.
        QCOMPARE(seen.nameBox, story.chopped(4));
        QCOMPARE(seen.text, QString(expected.text).replace(u"Tom"_qs, author));
        QCOMPARE(seen.area, expected.area);
        QCOMPARE(seen.libraryShown, withLibrary);
        QCOMPARE(seen.libraryTicked, ticked);

        // Saved over its own file, and into the library when ticked; nothing
        // anywhere else.
        QCOMPARE(classe.stories(), QStringList{story});
        QCOMPARE(Script::Fn_LitCle(u"[FICHIER_RTF]"_qs, ScriptEchange), story);
        QFile saved(classe.folder() + story);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(bytes.contains(" Fin."));
        QCOMPARE(everything(classe.library()), withLibrary && ticked ? QStringList{story} : QStringList());
        QCOMPARE(everything(m_current->path()), QStringList());
    }

private:
    // The working folder, where a library read wrongly as a relative name
    // would receive the copy.
    std::unique_ptr<QTemporaryDir> m_current;
};

QTEST_MAIN(TestAuthorNames)
#include "tst_authornames.moc"
