#include "clipboard.h"

#include <QAction>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <utility>

std::unique_ptr<QMimeData> snapshotOf(const QMimeData *source)
{
    auto snapshot = std::make_unique<QMimeData>();
    const QPointer<const QMimeData> alive(source);
    if (!alive)
        return snapshot;
    const QStringList formats = source->formats();
    if (!alive)
        return std::make_unique<QMimeData>();

    // The formats a text box reads, in the order it looks for them.
    const QString markdown = QStringLiteral("text/markdown");
    const QString richText = QStringLiteral("application/x-qrichtext");
    QStringList bytewise;
    if (formats.value(0) == markdown)
        bytewise << markdown;
    if (formats.contains(richText))
        bytewise << richText;
    for (const QString &format : std::as_const(bytewise)) {
        const QByteArray bytes = source->data(format);
        if (!alive)
            return std::make_unique<QMimeData>();
        snapshot->setData(format, bytes);
    }
    if (formats.contains(QStringLiteral("text/html"))) {
        const QString html = source->html();
        if (!alive)
            return std::make_unique<QMimeData>();
        snapshot->setHtml(html);
    }
    // Plain text, or the addresses of a list of URLs, as a text box pastes them.
    const QString text = source->text();
    if (!alive)
        return std::make_unique<QMimeData>();
    if (!text.isNull())
        snapshot->setText(text);
    return snapshot;
}

std::unique_ptr<QMimeData> clipboardSnapshot(QClipboard::Mode mode)
{
    return snapshotOf(QGuiApplication::clipboard()->mimeData(mode));
}

namespace {

// A text box inserts what it is given through its protected
// insertFromMimeData, rich or plain by its own rules; it is reached here the
// way a subclass reaches it, without changing the window's widget classes.
template<typename Box>
struct Inserter : Box {
    static void insert(Box *box, const QMimeData *data) { (box->*&Inserter::insertFromMimeData)(data); }
};

// Watches one text box, its viewport and the right-click menus it gets, and
// turns each paste into the insertion of a snapshot.
class PasteHook : public QObject
{
public:
    using Insert = std::function<void(const QMimeData *)>;
    using PlaceCursor = std::function<void(const QPoint &)>;

    PasteHook(QAbstractScrollArea *box, Insert insert, PlaceCursor placeCursor)
        : QObject(box)
        , m_box(box)
        , m_viewport(box->viewport())
        , m_insert(std::move(insert))
        , m_placeCursor(std::move(placeCursor))
    {
        box->installEventFilter(this);
        box->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (watched == m_box && editable()) {
                const auto *key = static_cast<const QKeyEvent *>(event);
                if (key->matches(QKeySequence::Paste)) {
                    paste(key->key() == Qt::Key_Insert
                                          && key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)
                                          && QGuiApplication::clipboard()->supportsSelection()
                                  ? QClipboard::Selection
                                  : QClipboard::Clipboard);
                    return true;
                }
            }
            break;
        case QEvent::MouseButtonRelease:
            // The box pastes the selection on a middle click, unless a left
            // press is selecting meanwhile.
            if (watched == m_viewport && editable() && QGuiApplication::clipboard()->supportsSelection()) {
                const auto *click = static_cast<const QMouseEvent *>(event);
                if (click->button() == Qt::MiddleButton && !(click->buttons() & Qt::LeftButton)) {
                    m_placeCursor(click->position().toPoint());
                    paste(QClipboard::Selection);
                    return true;
                }
            }
            break;
        case QEvent::ChildAdded:
            // The right-click menu is made as the box's child (by the box, or by
            // whoever builds it from the box's standard menu); its actions exist
            // once it shows.
            if (watched == m_box) {
                QObject *child = static_cast<const QChildEvent *>(event)->child();
                if (child->isWidgetType())
                    child->installEventFilter(this);
            }
            break;
        case QEvent::Show:
            if (auto *menu = qobject_cast<QMenu *>(watched); menu && watched != m_box) {
                menu->removeEventFilter(this);
                takeOverPasteItem(menu);
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool editable() const
    {
        const auto *box = static_cast<const QWidget *>(m_box.data());
        if (auto *rich = qobject_cast<const QTextEdit *>(box))
            return rich->textInteractionFlags().testFlag(Qt::TextEditable);
        if (auto *plain = qobject_cast<const QPlainTextEdit *>(box))
            return plain->textInteractionFlags().testFlag(Qt::TextEditable);
        return false;
    }

    // The standard "Coller" item pastes Qt's data straight away: it gives way
    // to one with the same caption, state and place that pastes a snapshot.
    void takeOverPasteItem(QMenu *menu)
    {
        const QList<QAction *> actions = menu->actions();
        const auto found = std::find_if(actions.begin(), actions.end(), [](const QAction *action) {
            return action->objectName() == u"edit-paste";
        });
        if (found == actions.end())
            return;
        QAction *standard = *found;
        auto *whole = new QAction(standard->icon(), standard->text(), menu);
        whole->setObjectName(standard->objectName());
        whole->setEnabled(standard->isEnabled());
        connect(whole, &QAction::triggered, this, [this] { paste(QClipboard::Clipboard); });
        menu->insertAction(standard, whole);
        menu->removeAction(standard);
    }

    void paste(QClipboard::Mode mode)
    {
        // Nothing of this hook is used once the clipboard has been read: the
        // box, and this hook with it, may be gone by then.
        const QPointer<QObject> box = m_box;
        const Insert insert = m_insert;
        const std::unique_ptr<QMimeData> snapshot = clipboardSnapshot(mode);
        // Nothing to insert: Qt 6.4's text boxes crash on data without a
        // single format.
        if (box && !snapshot->formats().isEmpty())
            insert(snapshot.get());
    }

    const QPointer<QObject> m_box;
    const QObject *m_viewport;
    Insert m_insert;
    PlaceCursor m_placeCursor;
};

template<typename Box>
void attach(Box *box)
{
    new PasteHook(
            box, [box](const QMimeData *data) { Inserter<Box>::insert(box, data); },
            [box](const QPoint &at) { box->setTextCursor(box->cursorForPosition(at)); });
}

} // namespace

void attachWholePaste(QTextEdit *box)
{
    attach(box);
}

void attachWholePaste(QPlainTextEdit *box)
{
    attach(box);
}
