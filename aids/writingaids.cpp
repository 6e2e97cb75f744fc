#include "writingaids.h"

#include "aidshighlighter.h"
#include "explanationvoice.h"
#include "markprovider.h"
#include "predictionlist.h"
#include "readaloud.h"
#include "wordecho.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWidgetAction>

#include <functional>
#include <memory>

// What the aids need of a box, QTextEdit and QPlainTextEdit alike.
class WritingAids::Box
{
public:
    virtual ~Box() = default;
    virtual QAbstractScrollArea *widget() const = 0;
    virtual QTextDocument *document() const = 0;
    virtual QTextCursor textCursor() const = 0;
    virtual void setTextCursor(const QTextCursor &cursor) = 0;
    virtual QTextCursor cursorForPosition(const QPoint &position) const = 0;
    virtual QRect cursorRect() const = 0;
    virtual QMenu *standardMenu() = 0;
    virtual void ensureCursorVisible() = 0;
    virtual void setReadOnly(bool readOnly) = 0;
};

namespace {

template<typename Edit>
class BoxOf final : public WritingAids::Box
{
public:
    explicit BoxOf(Edit *edit) : m_edit(edit) {}
    QAbstractScrollArea *widget() const override { return m_edit; }
    QTextDocument *document() const override { return m_edit->document(); }
    QTextCursor textCursor() const override { return m_edit->textCursor(); }
    void setTextCursor(const QTextCursor &cursor) override { m_edit->setTextCursor(cursor); }
    QTextCursor cursorForPosition(const QPoint &position) const override { return m_edit->cursorForPosition(position); }
    QRect cursorRect() const override { return m_edit->cursorRect(); }
    QMenu *standardMenu() override { return m_edit->createStandardContextMenu(); }
    void ensureCursorVisible() override { m_edit->ensureCursorVisible(); }
    void setReadOnly(bool readOnly) override { m_edit->setReadOnly(readOnly); }

private:
    Edit *m_edit;
};

} // namespace

WritingAids *WritingAids::attach(QTextEdit *box)
{
    return new WritingAids(new BoxOf<QTextEdit>(box));
}

WritingAids *WritingAids::attach(QPlainTextEdit *box)
{
    return new WritingAids(new BoxOf<QPlainTextEdit>(box));
}

WritingAids::WritingAids(Box *box)
    : QObject(box->widget())
    , m_box(box)
    , m_widget(box->widget())
    , m_viewport(box->widget()->viewport())
{
    QAbstractScrollArea *widget = box->widget();
    m_highlighter = new AidsHighlighter(box->document(), markProviders(),
                                        [edit = QPointer<QAbstractScrollArea>(widget), box] {
                                            return edit ? box->textCursor().position() : -1;
                                        });
    // Gone with the aids, before the box they ask for the caret.
    m_highlighter->setParent(this);
    widget->installEventFilter(this);
    widget->viewport()->installEventFilter(this);
    PredictionList::attach(widget);
    WordEcho::attach(widget);
    // The paragraphs in view are marked first, and only they (with those
    // typed into) are asked of the aids that answer late.
    auto *view = new QTimer(this);
    view->setSingleShot(true);
    connect(view, &QTimer::timeout, this, [this] {
        const QRect area = m_box->widget()->viewport()->rect();
        m_highlighter->setInView(m_box->cursorForPosition(area.topLeft()).blockNumber(),
                                 m_box->cursorForPosition(area.bottomRight()).blockNumber());
    });
    const auto followView = [view] { view->start(0); };
    connect(widget->verticalScrollBar(), &QScrollBar::valueChanged, view, followView);
    connect(widget->verticalScrollBar(), &QScrollBar::rangeChanged, view, followView);
    connect(box->document(), &QTextDocument::contentsChange, view, followView);
}

void WritingAids::readWith(ReadAloud *reading, QAction *button)
{
    m_reading = reading;
    m_readButton = button;
    connect(reading, &ReadAloud::sentenceStarted, this, [this](Sentence sentence) {
        if (m_readingHere)
            showSentence(sentence);
    });
    connect(reading, &ReadAloud::finished, this, [this](bool stopped) {
        if (m_readingHere)
            readingOver(stopped);
    });
    // The sentences are places in the text: a change to it ends the reading.
    connect(m_box->document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if ((removed > 0 || added > 0) && m_readingHere)
            m_reading->stop();
    });
}

WritingAids::~WritingAids()
{
    delete m_box;
}

bool WritingAids::eventFilter(QObject *watched, QEvent *event)
{
    // The box also sends events while it is being destroyed (losing the
    // focus): only pointers are compared until the event is ours.
    const QObject *widget = m_widget;
    switch (event->type()) {
    case QEvent::ContextMenu: {
        const auto *demande = static_cast<const QContextMenuEvent *>(event);
        if (watched == m_viewport && demande->reason() != QContextMenuEvent::Keyboard) {
            openMenu(demande->pos(), false);
            return true;
        }
        if (watched == widget && demande->reason() == QContextMenuEvent::Keyboard) {
            openMenu(m_box->cursorRect().center(), true);
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        const auto *touche = static_cast<const QKeyEvent *>(event);
        const bool menu = touche->key() == Qt::Key_Menu
                          || (touche->key() == Qt::Key_F10 && touche->modifiers() == Qt::ShiftModifier);
        if (watched == widget && menu) {
            openMenu(m_box->cursorRect().center(), true);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

// A child's explanation: plain text in the menu's own colours (not a greyed
// item), the checker's words for the teacher in its tooltip, and an item that
// reads it aloud.
void addExplanation(QMenu *menu, QAction *before, const Correction &correction)
{
    auto *label = new QLabel(correction.message);
    label->setObjectName(QStringLiteral("explication"));
    label->setWordWrap(true);
    label->setMaximumWidth(420);
    label->setContentsMargins(8, 4, 8, 4);
    label->setToolTip(correction.teacherNote);
    auto *explanation = new QWidgetAction(menu);
    explanation->setDefaultWidget(label);
    menu->insertAction(before, explanation);
    auto *listen = new QAction(QStringLiteral("Écouter l'explication"), menu);
    QObject::connect(listen, &QAction::triggered, [text = correction.message] { sayExplanation(text); });
    menu->insertAction(before, listen);
}

} // namespace

// The corrections of every aid at position (viewport coordinates), above
// the usual edit actions. From the keyboard the first correction is
// highlighted, so that Enter takes it.
void WritingAids::openMenu(const QPoint &position, bool fromKeyboard)
{
    QAbstractScrollArea *widget = m_box->widget();
    // The menu is the box's child: gone with it if the box goes meanwhile.
    const QPointer<QMenu> menu = m_box->standardMenu();
    QAction *first = menu->actions().value(0);
    QAction *proposed = nullptr;
    const QTextCursor at = m_box->cursorForPosition(position);
    const QTextBlock block = at.block();
    const QString paragraph = block.text();
    for (MarkProvider *provider : markProviders()) {
        const QString absent = provider->unavailable();
        if (!absent.isEmpty()) {
            auto *greyed = new QAction(absent, menu.data());
            greyed->setEnabled(false);
            menu->insertAction(first, greyed);
            menu->insertSeparator(first);
            continue;
        }
        const std::optional<Correction> correction = provider->correctionAt(paragraph, at.positionInBlock());
        if (!correction)
            continue;
        if (correction->spoken)
            addExplanation(menu.data(), first, *correction);
        else if (!correction->message.isEmpty()) {
            auto *title = new QAction(correction->message, menu.data());
            title->setEnabled(false);
            menu->insertAction(first, title);
        }
        QTextCursor marked(block);
        marked.setPosition(block.position() + int(correction->where.start));
        marked.setPosition(block.position() + int(correction->where.start + correction->where.length),
                           QTextCursor::KeepAnchor);
        for (const QString &suggestion : correction->suggestions) {
            auto *action = new QAction(suggestion, menu.data());
            // One step for undo, as typing it would have been.
            connect(action, &QAction::triggered, this, [this, marked, suggestion]() mutable {
                marked.beginEditBlock();
                marked.insertText(suggestion);
                marked.endEditBlock();
                m_box->setTextCursor(marked);
            });
            menu->insertAction(first, action);
            if (!proposed)
                proposed = action;
        }
        if (correction->ignorable) {
            auto *ignore = new QAction(QStringLiteral("Ignorer"), menu.data());
            connect(ignore, &QAction::triggered, provider,
                    [provider, text = marked.selectedText()] { provider->ignore(text); });
            menu->insertAction(first, ignore);
        }
        menu->insertSeparator(first);
    }
    if (fromKeyboard && proposed)
        menu->setActiveAction(proposed);
    menu->exec(widget->viewport()->mapToGlobal(position));
    delete menu;
}

void WritingAids::readAloud()
{
    if (!m_reading)
        return;
    if (m_reading->isReading()) {
        m_reading->stop();
        return;
    }
    const QString text = m_box->document()->toRawText();
    m_beforeReading = m_box->textCursor();
    m_readingStart = m_beforeReading.hasSelection() ? m_beforeReading.selectionStart() : m_beforeReading.position();
    const int end = m_beforeReading.hasSelection() ? m_beforeReading.selectionEnd() : int(text.size());
    if (!m_beforeReading.hasSelection() && QStringView(text).mid(m_readingStart).trimmed().isEmpty())
        m_readingStart = 0;
    // While the sentences are selected one after the other, a key pressed
    // must not replace them.
    m_box->setReadOnly(true);
    m_readingHere = true;
    m_reading->read(m_readButton, text.mid(m_readingStart, end - m_readingStart));
}

void WritingAids::showSentence(Sentence sentence)
{
    QTextCursor selection(m_box->document());
    selection.setPosition(m_readingStart + int(sentence.start));
    selection.setPosition(m_readingStart + int(sentence.start + sentence.length), QTextCursor::KeepAnchor);
    m_box->setTextCursor(selection);
    m_box->ensureCursorVisible();
}

// Read to the end: the pupil's selection comes back. Stopped: the caret waits
// at the start of the sentence that was being read, where reading again goes
// on.
void WritingAids::readingOver(bool stopped)
{
    m_readingHere = false;
    m_box->setReadOnly(false);
    QTextCursor cursor = m_beforeReading;
    if (stopped) {
        cursor = m_box->textCursor();
        cursor.setPosition(cursor.selectionStart());
    }
    m_box->setTextCursor(cursor);
}
