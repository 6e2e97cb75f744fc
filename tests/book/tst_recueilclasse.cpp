/*
 * Drives the RecueilClasse dialog as a teacher would, finding its widgets by object name and
 * clicking or typing into them. init gives every test fresh objects: brouillonsDeTest is called, a
 * temporary folder gets a recits/ subfolder set as the stories folder in new ClassSettings, and
 * new FakeServices and FakeSaveFile are installed. Messages the program shows are then read from
 * m_services->messages, and the paths it proposed for saving from m_save->proposals. The dialog is
 * built from m_settings only in open, so a test changes the settings before opening it. The tests
 * cover where stories are listed from, ticking and ordering, the message for each failure, and the
 * box summing up unreadable stories.
 */
#include "fakeservices.h"
#include "globals.h"
#include "pdftools.h"
#include "recueilclasse.h"
#include "savefilequestion.h"
#include "storyfiles.h"
#include "testdrafts.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

// Answers the save dialog at once, and remembers what it proposed.
class FakeSaveFile final : public SaveFileQuestion
{
public:
    // While it lives the program's save question comes here; its destructor sets the question back
    // to null even when another has been installed since.
    FakeSaveFile() { setSaveFileQuestion(this); }
    ~FakeSaveFile() override { setSaveFileQuestion(nullptr); }
    // A copy would unregister the question when destroyed.
    FakeSaveFile(const FakeSaveFile &) = delete;
    FakeSaveFile &operator=(const FakeSaveFile &) = delete;

    // The parent, caption and filter are ignored; the proposed path is recorded and answer
    // returned as it is, empty when a test cancels.
    QString ask(QWidget *, const QString &, const QString &proposed, const QString &) override
    {
        proposals.append(proposed);
        return answer;
    }

    // What the next question returns; set by each test before it clicks creerPdf.
    QString answer;
    QStringList proposals;
};

// Reads column 0, the titles, of each top-level row of listeRecits in the order shown.
QStringList listed(const RecueilClasse &dialog)
{
    const auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("listeRecits"));
    QStringList titles;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
        titles.append(list->topLevelItem(row)->text(0));
    return titles;
}


} // namespace

class TstRecueilClasse : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void storiesComeFromTheLibraryOrTheStoriesFolder_data();
    void storiesComeFromTheLibraryOrTheStoriesFolder();
    void tickedStoriesGoInTheListsOrder();
    void everyFailureIsToldInFrench_data();
    void everyFailureIsToldInFrench();
    void notesAreSummedUpInABoxThatFitsTheScreen_data();
    void notesAreSummedUpInABoxThatFitsTheScreen();

private:
    std::unique_ptr<RecueilClasse> open();
    void click(RecueilClasse &dialog, const QString &button);
    void selectRow(RecueilClasse &dialog, int row);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeServices> m_services;
    std::unique_ptr<FakeSaveFile> m_save;
    // Read by open, so changes made before open reach the dialog.
    ClassSettings m_settings;
    // Ends with a slash, so a file name can be appended to it directly, as the proposal checked
    // later is.
    QString m_stories; // the stories folder
};

void TstRecueilClasse::init()
{
    brouillonsDeTest();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The stand-ins of the last test go before the new ones install themselves.
    m_services.reset();
    m_save.reset();
    m_services = std::make_unique<FakeServices>();
    m_save = std::make_unique<FakeSaveFile>();
    m_stories = m_dir->path() + QStringLiteral("/recits/");
    QVERIFY(QDir().mkpath(m_stories));
    // Reset so a library folder set by the previous test does not leak into this one.
    m_settings = {};
    m_settings.dossierRecits = m_stories;
}

std::unique_ptr<RecueilClasse> TstRecueilClasse::open()
{
    auto dialog = std::make_unique<RecueilClasse>(m_settings, m_dir->path() + u'/');
    // Shown and exposed, so the isVisible checks on buttons and the keyboard clicks behave as on
    // screen.
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        qWarning("the dialog did not show");
    return dialog;
}

void TstRecueilClasse::click(RecueilClasse &dialog, const QString &button)
{
    // A hidden button fails the check rather than being clicked, so a switch that should not show
    // cannot be used.
    auto *widget = dialog.findChild<QAbstractButton *>(button);
    QVERIFY(widget && widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton);
}

void TstRecueilClasse::selectRow(RecueilClasse &dialog, int row)
{
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("listeRecits"));
    // The focus lets later key clicks reach the list; the current item is the row the move buttons
    // and Space act on.
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(row));
}

void TstRecueilClasse::storiesComeFromTheLibraryOrTheStoriesFolder_data()
{
    QTest::addColumn<QString>("library"); // "none", "exists", "missing"
    QTest::addColumn<QStringList>("first");
    QTest::addColumn<bool>("switchShown");
    QTest::newRow("no library: the stories folder") << QStringLiteral("none") << QStringList{QStringLiteral("Anna")}
                                                     << false;
    QTest::newRow("a library: it comes first, the stories a click away")
        << QStringLiteral("exists") << QStringList{QStringLiteral("Bob"), QStringLiteral("Chloé")} << true;
    QTest::newRow("a library that is gone: the stories folder")
        << QStringLiteral("missing") << QStringList{QStringLiteral("Anna")} << false;
}

void TstRecueilClasse::storiesComeFromTheLibraryOrTheStoriesFolder()
{
    QFETCH(QString, library);
    QFETCH(QStringList, first);
    QFETCH(bool, switchShown);
    StoryFiles::write(m_stories, QStringLiteral("anna.rtf"), StoryFiles::story(QStringLiteral("Un chat."), QStringLiteral("Anna")));
    // Created only for "exists"; for "missing" the settings point to a folder that never exists.
    const QString folder = m_dir->path() + QStringLiteral("/bibliotheque/");
    if (library == u"exists") {
        QVERIFY(QDir().mkpath(folder));
        StoryFiles::write(folder, QStringLiteral("c.rtf"), StoryFiles::story(QStringLiteral("Un loup."), QStringLiteral("Chloé")));
        // Written after c.rtf, b.rtf is still listed first, so the order shown does not follow the
        // order of writing.
        StoryFiles::write(folder, QStringLiteral("b.rtf"), StoryFiles::story(QStringLiteral("Un ours."), QStringLiteral("Bob")));
    }
    if (library != u"none")
        m_settings.dossierBibliotheque = folder;

    const auto dialog = open();
    QCOMPARE(listed(*dialog), first);
    const QString source = dialog->findChild<QLabel *>(QStringLiteral("source"))->text();
    // The source line opens with the not-found sentence only when the library is gone.
    QCOMPARE(source.startsWith(QStringLiteral("La bibliothèque %1 est introuvable.").arg(QDir::toNativeSeparators(folder))),
             library == u"missing");
    // Singular for one story, plural for two.
    QVERIFY2(source.contains(QStringLiteral("%1 dans le dossier").arg(first.size() > 1 ? QStringLiteral("2 récits") : QStringLiteral("1 récit"))),
             qPrintable(source));
    auto *stories = dialog->findChild<QRadioButton *>(QStringLiteral("choixRecits"));
    QCOMPARE(stories->isVisible(), switchShown);
    const auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("listeRecits"));
    // The first row is ticked from the start, column 1 shows the story's opening words and column
    // 2 is filled.
    QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Checked);
    QVERIFY(list->topLevelItem(0)->text(1).startsWith(QLatin1String("Un ")));
    QVERIFY(!list->topLevelItem(0)->text(2).isEmpty());
    // The stories folder lists only its own story; clicking back to the library brings its list
    // back.
    if (switchShown) {
        QTest::mouseClick(stories, Qt::LeftButton);
        QCOMPARE(listed(*dialog), QStringList{QStringLiteral("Anna")});
        click(*dialog, QStringLiteral("choixBibliotheque"));
        QCOMPARE(listed(*dialog), first);
    }
    // Each button, line edit and the list must have an accessible name; the object name is printed
    // when one has none.
    QList<const QWidget *> controls;
    for (const QWidget *widget : dialog->findChildren<QAbstractButton *>())
        controls.append(widget);
    for (const QWidget *widget : dialog->findChildren<QLineEdit *>())
        controls.append(widget);
    controls.append(list);
    for (const QWidget *widget : controls)
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
}

// The teacher unticks a story, moves another up with the button and again
// with the keyboard, names the class, and creates the PDF where proposed.
void TstRecueilClasse::tickedStoriesGoInTheListsOrder()
{
    if (!PdfTools::present())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) is not installed");
    // Files A42.rtf, B42.rtf and C42.rtf; the titles listed are their authors.
    for (const QString &author : {QStringLiteral("Anna"), QStringLiteral("Bob"), QStringLiteral("Chloé")})
        StoryFiles::write(m_stories, author.left(1) + QStringLiteral("42.rtf"),
                          StoryFiles::story(QStringLiteral("Le récit de ") + author + u'.', author));
    const auto dialog = open();
    QCOMPARE(listed(*dialog), QStringList({QStringLiteral("Anna"), QStringLiteral("Bob"), QStringLiteral("Chloé")}));
    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("listeRecits"));

    selectRow(*dialog, 1);
    // Space toggles the tick of the current row, here the second.
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    selectRow(*dialog, 2);
    // monter moves the current row up by one.
    click(*dialog, QStringLiteral("monter"));
    QCOMPARE(listed(*dialog), QStringList({QStringLiteral("Anna"), QStringLiteral("Chloé"), QStringLiteral("Bob")}));
    // Ctrl+Up moves it again, to the top, where monter can no longer be used.
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(listed(*dialog), QStringList({QStringLiteral("Chloé"), QStringLiteral("Anna"), QStringLiteral("Bob")}));
    QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("monter"))->isEnabled());
    // Down then up again, and the current item follows the moved row.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(list->currentItem()->text(0), QStringLiteral("Chloé"));

    auto *title = dialog->findChild<QLineEdit *>(QStringLiteral("titre"));
    QCOMPARE(title->text(), QStringLiteral("Recueil de la classe"));
    QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("classe")), QStringLiteral("CE2 des Tilleuls"));
    // Given without ".pdf"; the file created is this name plus ".pdf", so the extension is added.
    m_save->answer = m_dir->path() + QStringLiteral("/livre");
    click(*dialog, QStringLiteral("creerPdf"));

    // The proposal is the book's title plus ".pdf", in the stories folder.
    QCOMPARE(m_save->proposals, QStringList{m_stories + QStringLiteral("Recueil de la classe.pdf")});
    const QString pdf = m_save->answer + QStringLiteral(".pdf");
    QCOMPARE(m_services->messages.size(), 1);
    QCOMPARE(m_services->messages.first().style, MsgStyle::Information);
    // One information message: the saved path on its own line after FinDeLigne, and at the end the
    // count of stories and pages.
    QVERIFY2(m_services->messages.first().text.startsWith(QStringLiteral("Le recueil est enregistré dans le fichier :")
                                                          + FinDeLigne + QDir::toNativeSeparators(pdf)),
             qPrintable(m_services->messages.first().text));
    const QStringList pages = PdfTools::pageTexts(pdf);
    QVERIFY2(pages.size() >= 4, qPrintable(pages.join(u'|')));
    QVERIFY(pages[0].contains(QLatin1String("CE2 des Tilleuls")));
    // Cover, contents, then the ticked stories in the list's order; the unticked one is nowhere.
    QCOMPARE(PdfTools::firstLine(pages[2]), QStringLiteral("Chloé"));
    QCOMPARE(PdfTools::firstLine(pages[3]), QStringLiteral("Anna"));
    QVERIFY(!pages.join(u'\f').contains(QLatin1String("Bob")));
    QVERIFY2(m_services->messages.first().text.endsWith(QStringLiteral("2 récits, %1 pages.").arg(pages.size())),
             qPrintable(m_services->messages.first().text));
}

void TstRecueilClasse::everyFailureIsToldInFrench_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message"); // its start; empty: none
    QTest::addColumn<bool>("asked");      // where to save
    QTest::newRow("all unticked") << QStringLiteral("untick") << QStringLiteral("Cochez au moins un récit") << false;
    QTest::newRow("no story in the folder") << QStringLiteral("empty")
                                            << QStringLiteral("Il n'y a aucun récit dans ce dossier") << false;
    QTest::newRow("no title") << QStringLiteral("title") << QStringLiteral("Donnez un titre au recueil") << false;
    QTest::newRow("the save dialog cancelled") << QStringLiteral("cancel") << QString() << true;
    QTest::newRow("a folder that cannot be written")
        << QStringLiteral("folder") << QStringLiteral("Le recueil n'a pas pu être enregistré dans le fichier :") << true;
    QTest::newRow("no ticked story can be read")
        << QStringLiteral("unreadable")
        << QStringLiteral("Le recueil n'a pas été créé : aucun des récits cochés n'a pu être lu.") << true;
}

void TstRecueilClasse::everyFailureIsToldInFrench()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(bool, asked);
    // "empty" leaves the folder without any story.
    if (fault != u"empty")
        StoryFiles::write(m_stories, QStringLiteral("a.rtf"), StoryFiles::story(QStringLiteral("Un chat."), QStringLiteral("Anna")));
    const auto dialog = open();
    // An empty answer cancels; "folder" points under folders that do not exist.
    m_save->answer = fault == u"cancel"   ? QString()
                     : fault == u"folder" ? m_dir->path() + QStringLiteral("/pas/de/dossier/livre.pdf")
                                          : m_dir->path() + QStringLiteral("/livre.pdf");
    if (fault == u"untick") {
        click(*dialog, QStringLiteral("toutDecocher"));
    } else if (fault == u"title") {
        dialog->findChild<QLineEdit *>(QStringLiteral("titre"))->clear();
    } else if (fault == u"unreadable") {
        // Replaced once the dialog is open, so the story is listed but cannot be read when the
        // book is made.
        StoryFiles::write(m_stories, QStringLiteral("a.rtf"), QByteArray("ceci n'est pas un récit"));
    }
    click(*dialog, QStringLiteral("creerPdf"));

    // The save question comes only once the ticks, the list and the title pass, so those faults
    // ask nothing.
    QCOMPARE(!m_save->proposals.isEmpty(), asked);
    if (message.isEmpty()) {
        QVERIFY(m_services->messages.isEmpty());
    } else {
        QCOMPARE(m_services->messages.size(), 1);
        QVERIFY2(m_services->messages.first().text.startsWith(message), qPrintable(m_services->messages.first().text));
        // Each failure is shown in the exclamation style.
        QCOMPARE(m_services->messages.first().style, MsgStyle::Exclamation);
    }
    if (fault == u"folder")
        QVERIFY(m_services->messages.first().text.contains(QLatin1String("Cause : ")));
    if (fault == u"unreadable")
        QVERIFY(m_services->messages.first().text.contains(QStringLiteral("« a.rtf »")));
    // No book in livre.pdf whatever went wrong; for "folder" the answer points elsewhere, so this
    // holds there too.
    QVERIFY(!QFile::exists(m_dir->path() + QStringLiteral("/livre.pdf")));
    // The dialog stays, as the teacher left it.
    QVERIFY(dialog->isVisible());
}

// Stories that cannot be read: the box gives the first notes and how many
// more, on lines of their own, and fits a 1366 x 768 screen however many
// there are; every story noted is marked in the list with its own note.
void TstRecueilClasse::notesAreSummedUpInABoxThatFitsTheScreen_data()
{
    QTest::addColumn<int>("unreadable");
    QTest::addColumn<QString>("more"); // the line after the notes shown; empty: none
    QTest::newRow("one") << 1 << QString();
    QTest::newRow("five") << 5 << QString();
    // At most five notes are shown: six leave one more, in the singular, forty leave 35, in the
    // plural.
    QTest::newRow("six") << 6 << QStringLiteral("… et 1 autre récit n'a pas pu être lu en entier.");
    QTest::newRow("forty") << 40 << QStringLiteral("… et 35 autres récits n'ont pas pu être lus en entier.");
}

void TstRecueilClasse::notesAreSummedUpInABoxThatFitsTheScreen()
{
    QFETCH(int, unreadable);
    QFETCH(QString, more);
    // As the teacher's window sets it.
    const QString lineBreak = FinDeLigne;
    // Restored by the guard even when a failed check leaves the test early.
    FinDeLigne = QStringLiteral("\r\n");
    const auto restore = qScopeGuard([lineBreak] { FinDeLigne = lineBreak; });

    StoryFiles::write(m_stories, QStringLiteral("a.rtf"), StoryFiles::story(QStringLiteral("Un chat."), QStringLiteral("Anna")));
    // Names far longer than a line of the box.
    const QString longName = QStringLiteral("un-recit-au-nom-tres-long-que-rien-ne-coupe-jamais-en-deux-").repeated(2);
    for (int story = 0; story < unreadable; ++story)
        StoryFiles::write(m_stories, longName + QStringLiteral("%1.rtf").arg(story, 2, 10, QLatin1Char('0')),
                          QByteArray("pas un récit"));
    const auto dialog = open();
    m_save->answer = m_dir->path() + QStringLiteral("/livre.pdf");
    click(*dialog, QStringLiteral("creerPdf"));

    QCOMPARE(m_services->messages.size(), 1);
    const QString text = m_services->messages.first().text;
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // The one readable story makes a cover, a contents page and one story page.
    QVERIFY2(lines.contains(QStringLiteral("1 récit, 3 pages.")), qPrintable(text));
    // Each note shown is a line of its own starting with the file name in guillemets.
    QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^« .* » n'est pas dans le recueil : "))).size(),
             std::min(unreadable, 5));
    if (!more.isEmpty())
        QVERIFY2(lines.contains(more), qPrintable(text));
    // The remainder is summed up on one line, never repeated.
    QCOMPARE(lines.filter(QStringLiteral("… et ")).size(), more.isEmpty() ? 0 : 1);

    // The box the program shows.
    QMessageBox box;
    // Plain text with a warning icon and one button, laid out by Qt; it must fit 1366 x 768 less
    // 80 for a title bar and a taskbar.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(QMessageBox::Warning);
    box.setStandardButtons(QMessageBox::Ok);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Room for a title bar and a taskbar.
    QVERIFY2(box.width() <= 1366 && box.height() <= 768 - 80,
             qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));

    // Each story noted is marked in the list with its note; the one in the
    // book is not.
    auto *list = dialog->findChild<QTreeWidget *>(QStringLiteral("listeRecits"));
    // Every story in the folder is listed, the readable one plus each unreadable one.
    QCOMPARE(list->topLevelItemCount(), unreadable + 1);
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list->topLevelItem(row);
        // Column 0's UserRole holds the story's path; its file name picks out the readable story.
        const QString file = QFileInfo(item->data(0, Qt::UserRole).toString()).fileName();
        const bool noted = file != u"a.rtf";
        // A noted row has an icon, and a tooltip on column 1 starting with its own note.
        QCOMPARE(!item->icon(0).isNull(), noted);
        QCOMPARE(item->toolTip(1).startsWith(QStringLiteral("« %1 » n'est pas dans le recueil : ").arg(file)), noted);
    }
}

QTEST_MAIN(TstRecueilClasse)
#include "tst_recueilclasse.moc"
