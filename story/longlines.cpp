/*
 * Keeps widgets that show very long lines cheap to measure and paint. shownPart cuts a text to
 * maxShownCharacters and adds "…"; LongLineLabel uses that cut text for its size hints and
 * painting, and LongLineDelegate puts it into each row's style option. When syllable colours are
 * shown, the label and unselected rows draw the cut text through SyllableColours::drawLine instead
 * of the style. The widget's own text is never changed.
 */
#include "longlines.h"

#include "syllablecolours.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

QString shownPart(const QString &text)
{
    if (text.size() <= maxShownCharacters)
        return text;
    qsizetype end = maxShownCharacters;
    // A surrogate pair is never split: if unit 999 is a high surrogate, end drops to 999, so 999
    // units come before "…".
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + u'…';
}

// A short text is measured and painted by QLabel itself, as ever.
QSize LongLineLabel::sizeHint() const
{
    if (text().size() <= maxShownCharacters)
        return QLabel::sizeHint();
    // The label's margin on each side is added to the contents margins, matching the area that
    // paintEvent draws into.
    const QMargins around = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    return fontMetrics().size(Qt::TextSingleLine, shownPart(text())).grownBy(around);
}

QSize LongLineLabel::minimumSizeHint() const
{
    return text().size() <= maxShownCharacters ? QLabel::minimumSizeHint() : sizeHint();
}

void LongLineLabel::paintEvent(QPaintEvent *event)
{
    // Syllable colouring applies to short texts too, so it is checked before the short-text
    // shortcut.
    if (SyllableColours::instance().shown()) {
        QPainter painter(this);
        drawFrame(&painter);
        painter.setPen(palette().color(foregroundRole()));
        const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        SyllableColours::instance().drawLine(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()),
                                             shownPart(text()), font());
        return;
    }
    if (text().size() <= maxShownCharacters) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shownPart(text()), foregroundRole());
}

// In syllables, the row is drawn without its text, then the text over it;
// a chosen row keeps its usual look, which the colours would not read on.
void LongLineDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!SyllableColours::instance().shown() || option.state.testFlag(QStyle::State_Selected)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QString text = row.text;
    row.text.clear();
    const QWidget *view = option.widget;
    QStyle *style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, view);
    row.text = text;
    // The text is put back before asking for the text rectangle, so the rectangle is worked out
    // for a row that holds text. The rectangle is then narrowed by 2 pixels on each side.
    const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &row, view).adjusted(2, 0, -2, 0);
    painter->save();
    painter->setPen(row.palette.color(QPalette::Text));
    SyllableColours::instance().drawLine(painter, area, row.displayAlignment, text, row.font);
    painter->restore();
}

void LongLineDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Sizing and painting both go through initStyleOption, so only the cut text is ever laid out.
    // The item keeps its whole text.
    if (option->text.size() > maxShownCharacters)
        option->text = shownPart(option->text);
}
