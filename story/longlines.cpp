#include "longlines.h"

#include <QPainter>
#include <QStyle>

QString shownPart(const QString &text)
{
    if (text.size() <= maxShownCharacters)
        return text;
    qsizetype end = maxShownCharacters;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + u'…';
}

// A short text is measured and painted by QLabel itself, as ever.
QSize LongLineLabel::sizeHint() const
{
    if (text().size() <= maxShownCharacters)
        return QLabel::sizeHint();
    const QMargins around = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    return fontMetrics().size(Qt::TextSingleLine, shownPart(text())).grownBy(around);
}

QSize LongLineLabel::minimumSizeHint() const
{
    return text().size() <= maxShownCharacters ? QLabel::minimumSizeHint() : sizeHint();
}

void LongLineLabel::paintEvent(QPaintEvent *event)
{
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

void LongLineDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.size() > maxShownCharacters)
        option->text = shownPart(option->text);
}
