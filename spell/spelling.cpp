#include "spelling.h"

#include "spellchecker.h"
#include "spellhighlighter.h"
#include "spellwords.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>

namespace {

// Watches one text box: its first showing starts the dictionary's loading,
// and a right click in its viewport opens the spelling menu.
class SpellingHook : public QObject
{
public:
    using CursorAt = std::function<QTextCursor(const QPoint &)>;
    using StandardMenu = std::function<QMenu *()>;
    using PlaceCursor = std::function<void(const QTextCursor &)>;

    SpellingHook(QAbstractScrollArea *box, CursorAt cursorAt, StandardMenu standardMenu, PlaceCursor placeCursor)
        : QObject(box)
        , m_boxObject(box)
        , m_viewport(box->viewport())
        , m_cursorAt(std::move(cursorAt))
        , m_standardMenu(std::move(standardMenu))
        , m_placeCursor(std::move(placeCursor))
    {
        box->installEventFilter(this);
        box->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The box also sends events while it is being destroyed (losing the
        // focus): only QObject pointers are compared here, nothing is called.
        if (event->type() == QEvent::Show && watched == m_boxObject) {
            // After the window has shown: start-up never waits for the dictionary.
            QMetaObject::invokeMethod(&SpellChecker::shared(), &SpellChecker::load, Qt::QueuedConnection);
        } else if (event->type() == QEvent::ContextMenu && watched == m_viewport) {
            const auto *click = static_cast<const QContextMenuEvent *>(event);
            openMenu(click->pos(), click->globalPos());
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void openMenu(const QPoint &position, const QPoint &globalPosition)
    {
        // The menu is the box's child: gone with it if the box goes meanwhile.
        const QPointer<QMenu> menu = m_standardMenu();
        QAction *first = menu->actions().value(0);
        const SpellChecker &checker = SpellChecker::shared();
        if (checker.state() == SpellChecker::State::Missing) {
            auto *absent = new QAction(QStringLiteral("Correcteur orthographique indisponible"), menu.data());
            absent->setEnabled(false);
            menu->insertAction(first, absent);
            menu->insertSeparator(first);
        } else if (QTextCursor word = wordUnder(position); word.hasSelection()) {
            const QString text = word.selectedText();
            for (const QString &suggestion : checker.suggestions(text)) {
                auto *action = new QAction(suggestion, menu.data());
                connect(action, &QAction::triggered, this, [this, word, suggestion]() mutable {
                    replace(word, suggestion);
                });
                menu->insertAction(first, action);
            }
            auto *ignore = new QAction(QStringLiteral("Ignorer"), menu.data());
            connect(ignore, &QAction::triggered, this, [text] { SpellChecker::shared().acceptWords(text); });
            menu->insertAction(first, ignore);
            menu->insertSeparator(first);
        }
        menu->exec(globalPosition);
        delete menu;
    }

    // The wrong word under a viewport position, selected; no selection when
    // the click is not on one.
    QTextCursor wordUnder(const QPoint &position) const
    {
        QTextCursor cursor = m_cursorAt(position);
        const QTextBlock block = cursor.block();
        const WordSpan span = wordAt(block.text(), cursor.positionInBlock());
        if (span.length == 0
            || SpellChecker::shared().isCorrect(QStringView(block.text()).mid(span.start, span.length)))
            return {};
        cursor.setPosition(block.position() + int(span.start));
        cursor.setPosition(block.position() + int(span.end()), QTextCursor::KeepAnchor);
        return cursor;
    }

    // One step for undo, as typing the word would have been.
    void replace(QTextCursor &word, const QString &suggestion)
    {
        word.beginEditBlock();
        word.insertText(suggestion);
        word.endEditBlock();
        m_placeCursor(word);
    }

    const QObject *m_boxObject;
    const QObject *m_viewport;
    CursorAt m_cursorAt;
    StandardMenu m_standardMenu;
    PlaceCursor m_placeCursor;
};

template<typename Box>
void attach(Box *box)
{
    new SpellHighlighter(box->document(), SpellChecker::shared(), [box = QPointer<Box>(box)] {
        return box ? box->textCursor().position() : -1;
    });
    new SpellingHook(
            box, [box](const QPoint &p) { return box->cursorForPosition(p); },
            [box] { return box->createStandardContextMenu(); },
            [box](const QTextCursor &c) { box->setTextCursor(c); });
}

} // namespace

void attachSpelling(QPlainTextEdit *box)
{
    attach(box);
}

void attachSpelling(QTextEdit *box)
{
    attach(box);
}
