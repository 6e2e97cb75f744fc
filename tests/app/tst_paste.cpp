// Pasting what another program offers, on a real X server (run by
// paste_desktop.sh on a private Xvfb): a long text of several megabytes, sent
// in pieces as big selections are, whose owner may quit in the middle of the
// transfer. Every way a pupil pastes, into both text boxes, must give the
// whole text or nothing, and keep what the pupil had written.
#include "fablotin.h"
#include "fakeservices.h"
#include "globals.h"
#include "testdrafts.h"
#include "texterrtf_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

// Line ending given to FinDeLigne and used between the lines of ScriptEchange, so both follow the
// same CRLF convention.
const QString crlf = QStringLiteral("\r\n");

// Each way a pupil can paste. MiddleClick reads the X11 primary selection instead of the
// clipboard. Button is added as a data row only when paths() is called with withButton set, which
// the editor tests do and the story box tests do not.
enum class Path { CtrlV, ShiftInsert, Menu, MiddleClick, Button };

// A long text: about 3 MB in lines, with accents, and its last line known.
QString longText()
{
    // Built once per run in initTestCase: 40000 numbered lines with accents, then a last line
    // without a newline. That makes the end of a pasted copy easy to recognise and compare.
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("Ligne %1 : le loup et l'élève traversèrent la forêt en chantant.\n").arg(i);
    return text + QStringLiteral("Fin du texte collé.");
}

// The editor's story: a long one, as the export writes it.
QByteArray bigStory()
{
    // 2000 RTF paragraphs, each ending in \par and CRLF, so the editor opens with a long story.
    QByteArray body;
    for (int i = 0; i < 2000; ++i)
        body += "Il \\'e9tait une fois un petit chat, paragraphe " + QByteArray::number(i) + ". \\par \r\n";
    // A fixed RTF header, then the body, then a closing line ending in "Classe A}". The editor
    // tests rely on the text ending in "Classe A" to check that the story was loaded and that
    // typing lands at its end.
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
           "\\viewkind4\\uc1\\pard\\f0\\fs24 \r\n"
           + body + "Texte r\xe9" "alis\xe9 par Classe A}";
}

// True only when the file opens and every byte is written. A short write counts as a failure even
// if the open succeeded.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Data that the clipboard drops while a paste reads it, as Qt does with the
// data it handed out when their owner goes away: once armed, the first look
// at its formats or its data replaces it on the clipboard, which deletes it.
class DroppedWhileRead : public QMimeData
{
public:
    // The mode is kept so that drop() replaces the data in the same clipboard (Clipboard or
    // Selection) the data were put in.
    explicit DroppedWhileRead(QClipboard::Mode mode)
        : m_mode(mode)
    {
    }
    // Reached through a QPointer, so it does nothing if the data are already gone. Tests arm the
    // data from the beforeClick hook, so earlier reads of the clipboard do not drop them.
    friend void arm(const QPointer<DroppedWhileRead> &data)
    {
        if (DroppedWhileRead *armed = data.data(); armed != nullptr)
            armed->m_armed = true;
    }
    // The list is copied into a local before drop(), which deletes this object. The value returned
    // therefore reads nothing from the object after it is gone.
    QStringList formats() const override
    {
        const QStringList list = QMimeData::formats();
        drop();
        return list;
    }

protected:
    // Same order as formats(): the data are fetched first, and only then dropped.
    QVariant retrieveData(const QString &format, QMetaType type) const override
    {
        const QVariant data = QMimeData::retrieveData(format, type);
        drop();
        return data;
    }

private:
    // Deletes this: nothing of it is used afterwards.
    void drop() const
    {
        // Setting a fresh QMimeData on the same mode makes QClipboard delete the data it owned
        // before, which is this object. Until arm() is called this does nothing, so reads made
        // while setting up leave the data in place.
        if (m_armed)
            QGuiApplication::clipboard()->setMimeData(new QMimeData, m_mode);
    }

    // Which clipboard this object sits in: Clipboard or X11 Selection.
    QClipboard::Mode m_mode;
    // Off at construction and switched on only through arm().
    bool m_armed = false;
};

} // namespace

// Each test opens one of the two text boxes (the RTF editor's QTextEdit or Fablotin's
// QPlainTextEdit), starts a clipboard owner or puts self-dropping data on the clipboard, pastes by
// one path, then checks that the result is whole or nothing.
class TstPaste : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void ownerThatQuitsLeavesTheEditorWhole_data();
    void ownerThatQuitsLeavesTheEditorWhole();
    void theEditorTakesTheWholeText_data();
    void theEditorTakesTheWholeText();
    void theEditorKeepsTheFormattingOfHtml();
    void ownerThatQuitsLeavesTheStoryBoxWhole_data();
    void ownerThatQuitsLeavesTheStoryBoxWhole();
    void theStoryBoxTakesTheWholeText_data();
    void theStoryBoxTakesTheWholeText();
    void ownerThatQuitsWhenAskedItsFormatsPastesNothingInTheEditor_data();
    void ownerThatQuitsWhenAskedItsFormatsPastesNothingInTheEditor();
    void ownerThatQuitsWhenAskedItsFormatsPastesNothingInTheStoryBox_data();
    void ownerThatQuitsWhenAskedItsFormatsPastesNothingInTheStoryBox();
    void ownerGoneBeforeThePastePastesNothingInTheEditor_data();
    void ownerGoneBeforeThePastePastesNothingInTheEditor();
    void ownerGoneBeforeThePastePastesNothingInTheStoryBox_data();
    void ownerGoneBeforeThePastePastesNothingInTheStoryBox();
    void dataDroppedDuringThePasteLeaveTheEditorWhole_data();
    void dataDroppedDuringThePasteLeaveTheEditorWhole();
    void dataDroppedDuringThePasteLeaveTheStoryBoxWhole_data();
    void dataDroppedDuringThePasteLeaveTheStoryBoxWhole();

private:
    // Adds the "path" column and one row per way of pasting. The paste button exists only in the
    // editor window, hence the flag.
    static void paths(bool withButton);
    // Pieces of text the owner sends before it quits: in the middle of the
    // paste's transfer. Opening the right-click menu reads the whole text
    // once, to know whether to offer "Coller".
    QString quitAfter(Path path) const;
    // Starts the owner of the clipboard (or of the X11 selection for a middle
    // click) offering the long text; quitAfter: pieces sent before it quits.
    // quitAfter: pieces sent before it quits, "formats" to quit when asked
    // for its formats, -1 to send everything.
    void offer(Path path, const QString &quitAfter, const QString &htmlFile = {});
    // Writes histoire.rtf and sets ScriptEchange before constructing the editor. Failures only
    // produce warnings, because QVERIFY returns from the function and cannot be used in one that
    // returns a value.
    std::unique_ptr<TexteRTF_Edit> openEditor();
    // beforeClick: run once the paste is one click or key away.
    static void paste(QWidget *window, QAbstractScrollArea *box, Path path,
                      const std::function<void()> &beforeClick = {});
    // Puts on the clipboard a long text that is dropped while it is read.
    QPointer<DroppedWhileRead> offerDropped(Path path);
    // Written as a template because QTextEdit and QPlainTextEdit share no base that declares
    // toPlainText().
    template<typename Box>
    void checkWholeOrNothing(Box *box, const QString &before, bool mustBeWhole);

    // Same long text for every test. init() writes it to texte.txt each time for the owner process
    // to serve.
    QString m_text;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeServices> m_services;
    std::unique_ptr<QProcess> m_owner;
};

// Every test needs a real X server with selections, so on any other platform the whole run is
// skipped.
void TstPaste::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server (run by paste_desktop.sh)");
    // Globals read by the application code, set before any window is built.
    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = crlf;
    m_text = longText();
}

void TstPaste::init()
{
    brouillonsDeTest();
    // A fresh temporary folder per test, so files from one test never reach another.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("texte.txt")), m_text.toUtf8()));
    m_services = std::make_unique<FakeServices>();
}

// An owner still running, for example one told to send everything, is killed and waited for. The
// next test's owner then becomes the only one.
void TstPaste::cleanup()
{
    if (m_owner) {
        m_owner->kill();
        m_owner->waitForFinished();
        m_owner.reset();
    }
    m_services.reset();
    m_dir.reset();
}

void TstPaste::paths(bool withButton)
{
    QTest::addColumn<Path>("path");
    QTest::newRow("Ctrl+V") << Path::CtrlV;
    QTest::newRow("Maj+Inser") << Path::ShiftInsert;
    QTest::newRow("menu Coller") << Path::Menu;
    QTest::newRow("clic du milieu") << Path::MiddleClick;
    if (withButton)
        QTest::newRow("bouton Coller") << Path::Button;
}

// Counts 64 KiB pieces in the UTF-8 text, plus one. For example, 3,000,000 bytes gives (3000000 +
// 65535) / 65536 = 46, plus 1 = 47. The menu path gets 47 + 3 = 50 so the owner survives the
// menu's full read and then quits during the paste itself. Every other path gets 3.
QString TstPaste::quitAfter(Path path) const
{
    const auto bytes = m_text.toUtf8().size();
    const int wholeTransfer = int((bytes + 65535) / 65536) + 1;
    return QString::number(path == Path::Menu ? wholeTransfer + 3 : 3);
}

// The owner program (CLIPBOARD_OWNER) is given the selection to own, the text file, an optional
// HTML file, and when to quit. Nothing is pasted until it prints "ready".
void TstPaste::offer(Path path, const QString &quitAfter, const QString &htmlFile)
{
    m_owner = std::make_unique<QProcess>();
    // Its stderr goes to the test's own output, while stdout stays readable for the "ready" line.
    m_owner->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{path == Path::MiddleClick ? QStringLiteral("primary") : QStringLiteral("clipboard"),
                          m_dir->filePath(QStringLiteral("texte.txt"))};
    if (!htmlFile.isEmpty())
        arguments << htmlFile;
    arguments << QStringLiteral("--quit-after") << quitAfter;
    m_owner->start(QStringLiteral(CLIPBOARD_OWNER), arguments);
    QVERIFY2(m_owner->waitForStarted(), qPrintable(m_owner->errorString()));
    // Up to 10 seconds for the owner to claim the selection and answer.
    QVERIFY(m_owner->waitForReadyRead(10000));
    QCOMPARE(m_owner->readLine().trimmed(), QByteArray("ready"));
    // Qt hears of the new owner, and forgets the formats of the last one.
    QTest::qWait(100);
}

std::unique_ptr<TexteRTF_Edit> TstPaste::openEditor()
{
    const QString folder = m_dir->path() + u'/';
    if (!writeFile(folder + QStringLiteral("histoire.rtf"), bigStory()))
        qWarning("cannot write the story");
    ScriptEchange = QStringLiteral("[CHEMIN_DESTINATION]") + folder + crlf + QStringLiteral("[FICHIER_RTF]histoire.rtf")
                    + crlf + QStringLiteral("[NOM_DEFAUT]Recit_") + crlf;
    auto editor = std::make_unique<TexteRTF_Edit>();
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor.get()))
        qWarning("editor window not exposed");
    return editor;
}

// Pastes at the end of the box's text, the way `path` says.
void TstPaste::paste(QWidget *window, QAbstractScrollArea *box, Path path,
                     const std::function<void()> &beforeClick)
{
    // The paste has to reach the box, so the box takes focus first. The caret is then moved to the
    // end and its rectangle becomes the click point for the menu and middle-click paths.
    box->setFocus();
    QWidget *viewport = box->viewport();
    QRect end;
    // QTextEdit and QPlainTextEdit have no common cursor API, so each type is handled on its own.
    if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        rich->moveCursor(QTextCursor::End);
        rich->ensureCursorVisible();
        end = rich->cursorRect();
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        plain->moveCursor(QTextCursor::End);
        plain->ensureCursorVisible();
        end = plain->cursorRect();
    }
    const QPoint at = end.center();
    // The menu path defers beforeClick. Opening the menu reads the clipboard to decide whether to
    // enable "Coller", and armed data would be dropped by that read instead of by the paste.
    if (beforeClick && path != Path::Menu)
        beforeClick();
    switch (path) {
    case Path::CtrlV:
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Path::ShiftInsert:
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    // Sending the context menu event opens the menu and does not return while the menu is shown.
    // The 20 ms timer therefore runs inside the menu's own event loop, polling until the menu is
    // visible.
    case Path::Menu: {
        // Until the menu shows: reading what the clipboard offers may let the
        // timer run before.
        bool found = false;
        QTimer watch;
        connect(&watch, &QTimer::timeout, box, [&found, &watch, &beforeClick] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            watch.stop();
            if (beforeClick)
                beforeClick();
            for (QAction *action : menu->actions()) {
                // '&' marks a keyboard mnemonic in action texts and would break the caption
                // comparison.
                const QString caption = QString(action->text()).remove(u'&');
                // Matches the French caption or the untranslated English one.
                if (caption.startsWith(u"Coller") || caption.startsWith(u"Paste")) {
                    found = true;
                    // Greyed when the clipboard offered nothing to paste.
                    if (action->isEnabled()) {
                        // Clicking the action closes the menu, which lets sendEvent return.
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                        return;
                    }
                }
            }
            // Reached when no enabled paste action was clicked, for example when the clipboard
            // offered nothing. Closing the menu still lets the test go on and check found.
            menu->close();
        });
        watch.start(20);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        // Fails if the menu never listed a paste action, enabled or greyed.
        QVERIFY2(found, "no paste action in the menu");
        break;
    }
    case Path::MiddleClick:
        // On X11 a middle click pastes the primary selection, which is why offer() makes the owner
        // hold "primary" for this path.
        QTest::mouseClick(viewport, Qt::MiddleButton, {}, at);
        break;
    case Path::Button: {
        // The paste button is found by its object name in the editor window.
        auto *button = window->findChild<QToolButton *>(QStringLiteral("Btn_Coller"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    }
}

// The box holds what it held before, followed by the whole long text, or
// (when the owner quit) what it held before and nothing more.
template<typename Box>
void TstPaste::checkWholeOrNothing(Box *box, const QString &before, bool mustBeWhole)
{
    const QString after = box->toPlainText();
    // An unchanged box passes only when an empty paste is acceptable.
    if (after == before) {
        QVERIFY2(!mustBeWhole, "nothing was pasted");
        return;
    }
    // Otherwise the pupil's text must be intact as a prefix. The length must also grow by exactly
    // the whole text, so any partial paste fails here before the contents are compared.
    QVERIFY2(after.startsWith(before), "what the pupil wrote changed");
    QCOMPARE(after.size(), before.size() + m_text.size());
    QVERIFY2(after.mid(before.size()) == m_text, "the pasted text is not the text offered");
}

void TstPaste::ownerThatQuitsLeavesTheEditorWhole_data()
{
    paths(true);
}

void TstPaste::ownerThatQuitsLeavesTheEditorWhole()
{
    QFETCH(Path, path);
    const auto editor = openEditor();
    auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
    QVERIFY(area);
    area->setFocus();
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral(" Modifie"));
    const QString before = area->toPlainText();
    // Confirms that the story loaded and that the typing went to its very end.
    QVERIFY(before.endsWith(QStringLiteral("Classe A Modifie")));

    // The owner quits part way through the transfer. Either outcome is accepted, but the pupil's
    // text must survive and the editor must stay open.
    offer(path, quitAfter(path));
    paste(editor.get(), area, path);
    checkWholeOrNothing(area, before, false);
    QVERIFY(editor->isVisible());
}

void TstPaste::theEditorTakesTheWholeText_data()
{
    paths(true);
}

void TstPaste::theEditorTakesTheWholeText()
{
    QFETCH(Path, path);
    const auto editor = openEditor();
    auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
    QVERIFY(area);
    const QString before = area->toPlainText();

    // "-1" makes the owner send everything, so only a whole paste passes.
    offer(path, QStringLiteral("-1"));
    paste(editor.get(), area, path);
    checkWholeOrNothing(area, before, true);
}

void TstPaste::theEditorKeepsTheFormattingOfHtml()
{
    const QString html = m_dir->filePath(QStringLiteral("texte.html"));
    // The HTML is written as UTF-8 bytes, matching the "très" checked below.
    QVERIFY(writeFile(html, "<html><body><p>Un <b>loup</b> tr\xc3\xa8s <i>gentil</i></p></body></html>"));
    const auto editor = openEditor();
    auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
    QVERIFY(area);

    // The HTML file makes the owner offer rich text alongside the plain text. The editor is
    // expected to paste it with its bold and italics.
    offer(Path::CtrlV, QStringLiteral("-1"), html);
    paste(editor.get(), area, Path::CtrlV);
    QVERIFY(area->toPlainText().endsWith(QStringLiteral("Un loup très gentil")));
    QTextCursor loup = area->document()->find(QStringLiteral("loup"));
    QVERIFY(!loup.isNull());
    QCOMPARE(loup.charFormat().fontWeight(), int(QFont::Bold));
    QTextCursor gentil = area->document()->find(QStringLiteral("gentil"));
    QVERIFY(gentil.charFormat().fontItalic());
}

void TstPaste::ownerThatQuitsLeavesTheStoryBoxWhole_data()
{
    paths(false);
}

void TstPaste::ownerThatQuitsLeavesTheStoryBoxWhole()
{
    QFETCH(Path, path);
    const QString folder = m_dir->path() + u'/';
    // Fablotin is given the folder holding conte.txt. Each story box test writes that file first.
    QVERIFY(writeFile(folder + QStringLiteral("conte.txt"), "Qui est le h\xe9ros ?\r\nUn petit chat.\r\n"));
    Fablotin window(folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *story = window.findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit"));
    QVERIFY(story);
    story->setFocus();
    QTest::keyClicks(story, QStringLiteral("Il etait une fois"));
    const QString before = story->toPlainText();
    QCOMPARE(before, QStringLiteral("Il etait une fois"));

    offer(path, quitAfter(path));
    paste(&window, story, path);
    checkWholeOrNothing(story, before, false);
}

void TstPaste::theStoryBoxTakesTheWholeText_data()
{
    paths(false);
}

void TstPaste::theStoryBoxTakesTheWholeText()
{
    QFETCH(Path, path);
    const QString folder = m_dir->path() + u'/';
    QVERIFY(writeFile(folder + QStringLiteral("conte.txt"), "Qui est le h\xe9ros ?\r\nUn petit chat.\r\n"));
    Fablotin window(folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *story = window.findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit"));
    QVERIFY(story);
    story->setFocus();
    QTest::keyClicks(story, QStringLiteral("Il etait une fois "));
    const QString before = story->toPlainText();

    offer(path, QStringLiteral("-1"));
    paste(&window, story, path);
    checkWholeOrNothing(story, before, true);
}

void TstPaste::ownerThatQuitsWhenAskedItsFormatsPastesNothingInTheEditor_data()
{
    paths(true);
}

void TstPaste::ownerThatQuitsWhenAskedItsFormatsPastesNothingInTheEditor()
{
    QFETCH(Path, path);
    const auto editor = openEditor();
    auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
    QVERIFY(area);
    area->setFocus();
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral(" Modifie"));
    const QString before = area->toPlainText();

    // "formats": the owner quits as soon as it is asked what it offers. Nothing may be pasted, and
    // the window must stay open.
    offer(path, QStringLiteral("formats"));
    paste(editor.get(), area, path);
    QCOMPARE(area->toPlainText(), before);
    QVERIFY(editor->isVisible());
}

void TstPaste::ownerThatQuitsWhenAskedItsFormatsPastesNothingInTheStoryBox_data()
{
    paths(false);
}

void TstPaste::ownerThatQuitsWhenAskedItsFormatsPastesNothingInTheStoryBox()
{
    QFETCH(Path, path);
    const QString folder = m_dir->path() + u'/';
    QVERIFY(writeFile(folder + QStringLiteral("conte.txt"), "Qui est le h\xe9ros ?\r\nUn petit chat.\r\n"));
    Fablotin window(folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *story = window.findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit"));
    QVERIFY(story);
    story->setFocus();
    QTest::keyClicks(story, QStringLiteral("Il etait une fois"));

    offer(path, QStringLiteral("formats"));
    paste(&window, story, path);
    QCOMPARE(story->toPlainText(), QStringLiteral("Il etait une fois"));
}

void TstPaste::ownerGoneBeforeThePastePastesNothingInTheEditor_data()
{
    paths(true);
}

// The owner quits (no clipboard manager keeps its text) before the pupil pastes.
void TstPaste::ownerGoneBeforeThePastePastesNothingInTheEditor()
{
    QFETCH(Path, path);
    const auto editor = openEditor();
    auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
    QVERIFY(area);
    area->setFocus();
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral(" Modifie"));
    const QString before = area->toPlainText();

    // The owner is killed after claiming the selection, and there is a 200 ms wait so Qt notices
    // that the selection has no owner before the paste.
    offer(path, QStringLiteral("-1"));
    m_owner->kill();
    QVERIFY(m_owner->waitForFinished());
    QTest::qWait(200);
    paste(editor.get(), area, path);
    QCOMPARE(area->toPlainText(), before);
    QVERIFY(editor->isVisible());
}

void TstPaste::ownerGoneBeforeThePastePastesNothingInTheStoryBox_data()
{
    paths(false);
}

void TstPaste::ownerGoneBeforeThePastePastesNothingInTheStoryBox()
{
    QFETCH(Path, path);
    const QString folder = m_dir->path() + u'/';
    QVERIFY(writeFile(folder + QStringLiteral("conte.txt"), "Qui est le h\xe9ros ?\r\nUn petit chat.\r\n"));
    Fablotin window(folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *story = window.findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit"));
    QVERIFY(story);
    story->setFocus();
    QTest::keyClicks(story, QStringLiteral("Il etait une fois"));

    offer(path, QStringLiteral("-1"));
    m_owner->kill();
    QVERIFY(m_owner->waitForFinished());
    QTest::qWait(200);
    paste(&window, story, path);
    QCOMPARE(story->toPlainText(), QStringLiteral("Il etait une fois"));
}

QPointer<DroppedWhileRead> TstPaste::offerDropped(Path path)
{
    // The data go into the same place the path reads from: Selection for a middle click, Clipboard
    // otherwise.
    const QClipboard::Mode mode = path == Path::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
    // The clipboard takes ownership once the data are set. The returned QPointer lets a test see
    // when the data are deleted.
    auto *data = new DroppedWhileRead(mode);
    data->setText(m_text);
    QGuiApplication::clipboard()->setMimeData(data, mode);
    return data;
}

void TstPaste::dataDroppedDuringThePasteLeaveTheEditorWhole_data()
{
    paths(true);
}

void TstPaste::dataDroppedDuringThePasteLeaveTheEditorWhole()
{
    QFETCH(Path, path);
    const auto editor = openEditor();
    auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
    QVERIFY(area);
    area->setFocus();
    area->moveCursor(QTextCursor::End);
    QTest::keyClicks(area, QStringLiteral(" Modifie"));
    const QString before = area->toPlainText();

    const QPointer<DroppedWhileRead> data = offerDropped(path);
    // Arming through beforeClick means the first read made by the paste itself deletes the data.
    paste(editor.get(), area, path, [data] { arm(data); });
    // A null pointer proves that the paste did read the data and that they were dropped during
    // that read.
    QVERIFY2(!data, "the clipboard's data were not read");
    checkWholeOrNothing(area, before, false);
    QVERIFY(editor->isVisible());
}

void TstPaste::dataDroppedDuringThePasteLeaveTheStoryBoxWhole_data()
{
    paths(false);
}

void TstPaste::dataDroppedDuringThePasteLeaveTheStoryBoxWhole()
{
    QFETCH(Path, path);
    const QString folder = m_dir->path() + u'/';
    QVERIFY(writeFile(folder + QStringLiteral("conte.txt"), "Qui est le h\xe9ros ?\r\nUn petit chat.\r\n"));
    Fablotin window(folder);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *story = window.findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit"));
    QVERIFY(story);
    story->setFocus();
    QTest::keyClicks(story, QStringLiteral("Il etait une fois"));
    const QString before = story->toPlainText();

    const QPointer<DroppedWhileRead> data = offerDropped(path);
    paste(&window, story, path, [data] { arm(data); });
    // The same check for the story box: the data must have been read and dropped while the paste
    // ran.
    QVERIFY2(!data, "the clipboard's data were not read");
    checkWholeOrNothing(story, before, false);
}

QTEST_MAIN(TstPaste)
#include "tst_paste.moc"
