/*
 * Builds the question and proposal fonts from one Arial helper and sets them on the label and
 * list. questionTooWide measures the prompt as shownPart cuts it, so a prompt over
 * maxShownCharacters is judged by what the label actually shows.
 */
#include "questionlook.h"

#include "longlines.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>

namespace {

QFont arial(qreal points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

QFont questionFont()
{
    return arial(9.75, true);
}

QFont proposalFont()
{
    return arial(9.75, false);
}

void setupQuestionLabel(QLabel *label)
{
    label->setTextFormat(Qt::PlainText);
    label->setFont(questionFont());
}

void setupProposalList(QListWidget *list)
{
    list->setFont(proposalFont());
    list->setItemDelegate(new LongLineDelegate(list));
}

bool questionTooWide(const QString &prompt)
{
    return QFontMetrics(questionFont()).horizontalAdvance(shownPart(prompt)) > questionWidth;
}
