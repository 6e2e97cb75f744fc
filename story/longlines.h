#pragma once

#include <QLabel>
#include <QString>
#include <QStyledItemDelegate>

// A template line may be a megabyte long. Qt lays out the whole text of a
// label or list item each time it measures or paints it, so the question
// label and the proposal list measure and paint only the start of a long
// line; their text stays whole for taking a proposal and for reading aloud.

// Far more characters than the 625-pixel label and list can show, and few
// enough to lay out at once.
inline constexpr qsizetype maxShownCharacters = 1000;

// The text as shown: whole up to maxShownCharacters, else its start (no
// character split) followed by "…".
QString shownPart(const QString &text);

class LongLineLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class LongLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
