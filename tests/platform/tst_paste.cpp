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
#include <utility>

namespace {

const QString crlf = QStringLiteral("\r\n");

// The text box the pupil pastes into: the editor's, on a big story, or the
// main window's story box.
enum class Box { Editor, StoryBox };

// What the program that owns the clipboard does.
enum class Owner {
    Stays,            // sends the whole text
    QuitsMidTransfer, // quits in the middle of the paste's transfer
    QuitsOnFormats,   // quits when asked which formats it offers
    GoneBefore,       // quit before the paste, no clipboard manager kept its text
    DroppedByQt,      // the data Qt handed out are dropped during the paste
};

enum class Path { CtrlV, ShiftInsert, Menu, MiddleClick, Button };

// What the box must hold after the paste, after what the pupil had written.
enum class Outcome { Whole, Nothing, WholeOrNothing };

// A long text: about 3 MB in lines, with accents, and its last line known.
QString longText()
{
    QString text;
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("Ligne %1 : le loup et l'élève traversèrent la forêt en chantant.\n").arg(i);
    return text + QStringLiteral("Fin du texte collé.");
}

// The editor's story: a long one, as the export writes it.
QByteArray bigStory()
{
    QByteArray body;
    for (int i = 0; i < 2000; ++i)
        body += "Il \\'e9tait une fois un petit chat, paragraphe " + QByteArray::number(i) + ". \\par \r\n";
    return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
           "\\viewkind4\\uc1\\pard\\f0\\fs24 \r\n"
           + body + "Texte r\xe9" "alis\xe9 par Classe A}";
}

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
    explicit DroppedWhileRead(QClipboard::Mode mode)
        : m_mode(mode)
    {
    }
    friend void arm(const QPointer<DroppedWhileRead> &data)
    {
        if (DroppedWhileRead *armed = data.data(); armed != nullptr)
            armed->m_armed = true;
    }
    QStringList formats() const override
    {
        const QStringList list = QMimeData::formats();
        drop();
        return list;
    }

protected:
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
        if (m_armed)
            QGuiApplication::clipboard()->setMimeData(new QMimeData, m_mode);
    }

    QClipboard::Mode m_mode;
    bool m_armed = false;
};

// What a text box, rich or plain, holds.
QString plainText(const QAbstractScrollArea *box)
{
    if (const auto *rich = qobject_cast<const QTextEdit *>(box))
        return rich->toPlainText();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(box))
        return plain->toPlainText();
    return {};
}

} // namespace

class TstPaste : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pasteIsWholeOrNothing_data();
    void pasteIsWholeOrNothing();
    void theEditorKeepsTheFormattingOfHtml();

private:
    // The ways a pupil pastes into the box, with their row names.
    static QList<std::pair<Path, const char *>> paths(Box box);
    // Pieces of text the owner sends before it quits: in the middle of the
    // paste's transfer. Opening the right-click menu reads the whole text
    // once, to know whether to offer "Coller".
    QString quitAfter(Path path) const;
    // Starts the owner of the clipboard (or of the X11 selection for a middle
    // click) offering the long text. quitAfter: pieces sent before it quits,
    // "formats" to quit when asked for its formats, -1 to send everything.
    void offer(Path path, const QString &quitAfter, const QString &htmlFile = {});
    std::unique_ptr<TexteRTF_Edit> openEditor();
    // Opens the window of the box, where the pupil has just typed a few words
    // at the end of the text: m_window, m_box.
    void openBox(Box box);
    // beforeClick: run once the paste is one click or key away.
    static void paste(QWidget *window, QAbstractScrollArea *box, Path path,
                      const std::function<void()> &beforeClick = {});
    // Puts on the clipboard a long text that is dropped while it is read.
    QPointer<DroppedWhileRead> offerDropped(Path path);
    void checkWholeOrNothing(const QAbstractScrollArea *box, const QString &before, Outcome expected);

    QString m_text;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<FakeServices> m_services;
    std::unique_ptr<QProcess> m_owner;
    std::unique_ptr<QWidget> m_window;
    QAbstractScrollArea *m_box = nullptr;
};

void TstPaste::initTestCase()
{
    if (QGuiApplication::platformName() != u"xcb")
        QSKIP("needs an X server (run by paste_desktop.sh)");
    TitreAppli = QStringLiteral("Conteval");
    FinDeLigne = crlf;
    m_text = longText();
}

void TstPaste::init()
{
    brouillonsDeTest();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(writeFile(m_dir->filePath(QStringLiteral("texte.txt")), m_text.toUtf8()));
    m_services = std::make_unique<FakeServices>();
}

void TstPaste::cleanup()
{
    m_box = nullptr;
    m_window.reset();
    if (m_owner) {
        m_owner->kill();
        m_owner->waitForFinished();
        m_owner.reset();
    }
    m_services.reset();
    m_dir.reset();
}

QList<std::pair<Path, const char *>> TstPaste::paths(Box box)
{
    QList<std::pair<Path, const char *>> list{{Path::CtrlV, "Ctrl+V"},
                                              {Path::ShiftInsert, "Maj+Inser"},
                                              {Path::Menu, "menu Coller"},
                                              {Path::MiddleClick, "clic du milieu"}};
    // Only the editor has a toolbar.
    if (box == Box::Editor)
        list.emplaceBack(Path::Button, "bouton Coller");
    return list;
}

QString TstPaste::quitAfter(Path path) const
{
    const auto bytes = m_text.toUtf8().size();
    const int wholeTransfer = int((bytes + 65535) / 65536) + 1;
    return QString::number(path == Path::Menu ? wholeTransfer + 3 : 3);
}

void TstPaste::offer(Path path, const QString &quitAfter, const QString &htmlFile)
{
    m_owner = std::make_unique<QProcess>();
    m_owner->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{path == Path::MiddleClick ? QStringLiteral("primary") : QStringLiteral("clipboard"),
                          m_dir->filePath(QStringLiteral("texte.txt"))};
    if (!htmlFile.isEmpty())
        arguments << htmlFile;
    arguments << QStringLiteral("--quit-after") << quitAfter;
    m_owner->start(QStringLiteral(CLIPBOARD_OWNER), arguments);
    QVERIFY2(m_owner->waitForStarted(), qPrintable(m_owner->errorString()));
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

void TstPaste::openBox(Box box)
{
    if (box == Box::Editor) {
        m_window = openEditor();
        auto *area = m_window->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
        QVERIFY(area);
        m_box = area;
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        QTest::keyClicks(area, QStringLiteral(" Modifie"));
        QVERIFY(area->toPlainText().endsWith(QStringLiteral("Classe A Modifie")));
    } else {
        const QString folder = m_dir->path() + u'/';
        QVERIFY(writeFile(folder + QStringLiteral("conte.txt"), "Qui est le h\xe9ros ?\r\nUn petit chat.\r\n"));
        m_window = std::make_unique<Fablotin>(folder);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        auto *story = m_window->findChild<QPlainTextEdit *>(QStringLiteral("Saisie_Récit"));
        QVERIFY(story);
        m_box = story;
        story->setFocus();
        QTest::keyClicks(story, QStringLiteral("Il etait une fois"));
        QCOMPARE(story->toPlainText(), QStringLiteral("Il etait une fois"));
    }
}

// Pastes at the end of the box's text, the way `path` says.
void TstPaste::paste(QWidget *window, QAbstractScrollArea *box, Path path,
                     const std::function<void()> &beforeClick)
{
    box->setFocus();
    QWidget *viewport = box->viewport();
    QRect end;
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
    if (beforeClick && path != Path::Menu)
        beforeClick();
    switch (path) {
    case Path::CtrlV:
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Path::ShiftInsert:
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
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
                const QString caption = QString(action->text()).remove(u'&');
                if (caption.startsWith(u"Coller") || caption.startsWith(u"Paste")) {
                    found = true;
                    // Greyed when the clipboard offered nothing to paste.
                    if (action->isEnabled()) {
                        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                        return;
                    }
                }
            }
            menu->close();
        });
        watch.start(20);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        QVERIFY2(found, "no paste action in the menu");
        break;
    }
    case Path::MiddleClick:
        QTest::mouseClick(viewport, Qt::MiddleButton, {}, at);
        break;
    case Path::Button: {
        auto *button = window->findChild<QToolButton *>(QStringLiteral("Btn_Coller"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        break;
    }
    }
}

QPointer<DroppedWhileRead> TstPaste::offerDropped(Path path)
{
    const QClipboard::Mode mode = path == Path::MiddleClick ? QClipboard::Selection : QClipboard::Clipboard;
    auto *data = new DroppedWhileRead(mode);
    data->setText(m_text);
    QGuiApplication::clipboard()->setMimeData(data, mode);
    return data;
}

// The box holds what it held before, followed by the whole long text, or
// what it held before and nothing more, as `expected` allows.
void TstPaste::checkWholeOrNothing(const QAbstractScrollArea *box, const QString &before, Outcome expected)
{
    const QString after = plainText(box);
    if (expected == Outcome::Nothing) {
        QCOMPARE(after, before);
        return;
    }
    if (after == before) {
        QVERIFY2(expected != Outcome::Whole, "nothing was pasted");
        return;
    }
    QVERIFY2(after.startsWith(before), "what the pupil wrote changed");
    QCOMPARE(after.size(), before.size() + m_text.size());
    QVERIFY2(after.mid(before.size()) == m_text, "the pasted text is not the text offered");
}

void TstPaste::pasteIsWholeOrNothing_data()
{
    QTest::addColumn<Box>("box");
    QTest::addColumn<Owner>("owner");
    QTest::addColumn<Path>("path");
    QTest::addColumn<Outcome>("outcome");
    struct Case {
        const char *name;
        Owner owner;
        Outcome outcome;
    };
    const Case owners[] = {
        {"owner stays", Owner::Stays, Outcome::Whole},
        {"owner quits mid-transfer", Owner::QuitsMidTransfer, Outcome::WholeOrNothing},
        {"owner quits when asked its formats", Owner::QuitsOnFormats, Outcome::Nothing},
        {"owner gone before the paste", Owner::GoneBefore, Outcome::Nothing},
        {"data dropped during the paste", Owner::DroppedByQt, Outcome::WholeOrNothing},
    };
    const std::pair<Box, const char *> boxes[] = {{Box::Editor, "editor"}, {Box::StoryBox, "story box"}};
    for (const Case &c : owners)
        for (const auto &[box, boxName] : boxes)
            for (const auto &[path, pathName] : paths(box))
                QTest::addRow("%s, %s, %s", boxName, c.name, pathName) << box << c.owner << path << c.outcome;
}

// Whatever the owner of the clipboard does, the box gets the whole text or
// nothing, keeps what the pupil wrote, and its window stays open.
void TstPaste::pasteIsWholeOrNothing()
{
    QFETCH(Box, box);
    QFETCH(Owner, owner);
    QFETCH(Path, path);
    QFETCH(Outcome, outcome);
    openBox(box);
    if (QTest::currentTestFailed())
        return;
    const QString before = plainText(m_box);

    QPointer<DroppedWhileRead> dropped;
    std::function<void()> beforeClick;
    switch (owner) {
    case Owner::Stays:
        offer(path, QStringLiteral("-1"));
        break;
    case Owner::QuitsMidTransfer:
        offer(path, quitAfter(path));
        break;
    case Owner::QuitsOnFormats:
        offer(path, QStringLiteral("formats"));
        break;
    case Owner::GoneBefore:
        offer(path, QStringLiteral("-1"));
        if (QTest::currentTestFailed())
            return;
        m_owner->kill();
        QVERIFY(m_owner->waitForFinished());
        QTest::qWait(200);
        break;
    case Owner::DroppedByQt:
        dropped = offerDropped(path);
        beforeClick = [dropped] { arm(dropped); };
        break;
    }
    if (QTest::currentTestFailed())
        return;

    paste(m_window.get(), m_box, path, beforeClick);
    if (QTest::currentTestFailed())
        return;
    if (owner == Owner::DroppedByQt)
        QVERIFY2(!dropped, "the clipboard's data were not read");
    checkWholeOrNothing(m_box, before, outcome);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(m_window->isVisible());
}

void TstPaste::theEditorKeepsTheFormattingOfHtml()
{
    const QString html = m_dir->filePath(QStringLiteral("texte.html"));
    QVERIFY(writeFile(html, "<html><body><p>Un <b>loup</b> tr\xc3\xa8s <i>gentil</i></p></body></html>"));
    const auto editor = openEditor();
    auto *area = editor->findChild<QTextEdit *>(QStringLiteral("Saisie_texte"));
    QVERIFY(area);

    offer(Path::CtrlV, QStringLiteral("-1"), html);
    paste(editor.get(), area, Path::CtrlV);
    QVERIFY(area->toPlainText().endsWith(QStringLiteral("Un loup très gentil")));
    QTextCursor loup = area->document()->find(QStringLiteral("loup"));
    QVERIFY(!loup.isNull());
    QCOMPARE(loup.charFormat().fontWeight(), int(QFont::Bold));
    QTextCursor gentil = area->document()->find(QStringLiteral("gentil"));
    QVERIFY(gentil.charFormat().fontItalic());
}

QTEST_MAIN(TstPaste)
#include "tst_paste.moc"
