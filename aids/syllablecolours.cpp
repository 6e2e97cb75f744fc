/*
 * Keeps one application-wide switch for coloured syllables and lays syllable colours over text.
 * Every action that newAction makes is tied both ways to the switch in instance(), so F7 or a
 * click in any window turns the colours on or off everywhere. over merges the colours from
 * syllableSpans with formats already given into fresh ranges, and drawLine uses it to paint one
 * unwrapped line.
 */
#include "syllablecolours.h"

#include "syllables.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

namespace {

// Blue and vermilion stay apart for pupils who see red and green alike,
// and both are dark enough to read on white; grey for letters not heard.
QColor shadeColour(SyllableShade shade)
{
    // Silent, and any value not listed, fall through to the grey below.
    switch (shade) {
    case SyllableShade::First:
        return QColor(0x00, 0x5a, 0xb5);
    case SyllableShade::Second:
        return QColor(0xc0, 0x39, 0x00);
    case SyllableShade::Silent:
        break;
    }
    return QColor(0x8c, 0x8c, 0x8c);
}

// The button's picture: a syllable in each colour.
QIcon toggleIcon()
{
    QPixmap picture(40, 40);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    const QString first = QStringLiteral("pa");
    const QString second = QStringLiteral("pi");
    // Centres "papi" in the 40-pixel square: left is half the width left over, and the second
    // syllable starts where the first one's advance ends.
    const int left = (40 - painter.fontMetrics().horizontalAdvance(first + second)) / 2;
    const int middle = left + painter.fontMetrics().horizontalAdvance(first);
    painter.setPen(shadeColour(SyllableShade::First));
    painter.drawText(QRect(left, 0, 40, 40), Qt::AlignLeft | Qt::AlignVCenter, first);
    painter.setPen(shadeColour(SyllableShade::Second));
    painter.drawText(QRect(middle, 0, 40, 40), Qt::AlignLeft | Qt::AlignVCenter, second);
    return QIcon(picture);
}

} // namespace

SyllableColours &SyllableColours::instance()
{
    // Only a guard: the application owns the switch.
    static QPointer<SyllableColours> colours;
    if (!colours)
        colours = new SyllableColours(QCoreApplication::instance());
    return *colours;
}

void SyllableColours::setShown(bool shown)
{
    // Emitting only on a real change also ends the two-way link with the actions: setChecked on an
    // action fires toggled, which calls back here with the value already set.
    if (shown == m_shown)
        return;
    m_shown = shown;
    emit shownChanged(shown);
}

QAction *SyllableColours::newAction(QWidget *window)
{
    auto *action = new QAction(QStringLiteral("Syllabes en couleur"), window);
    action->setObjectName(QStringLiteral("Btn_Syllabes"));
    action->setIcon(toggleIcon());
    action->setCheckable(true);
    action->setShortcut(QKeySequence(Qt::Key_F7));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setToolTip(QStringLiteral("Syllabes en couleur (F7)"));
    SyllableColours &colours = instance();
    action->setChecked(colours.shown());
    connect(action, &QAction::toggled, &colours, &SyllableColours::setShown);
    connect(&colours, &SyllableColours::shownChanged, action, &QAction::setChecked);
    window->addAction(action);
    return action;
}

QToolButton *SyllableColours::newButton(QWidget *window, const QRect &place)
{
    auto *button = new QToolButton(window);
    button->setObjectName(QStringLiteral("Btn_Syllabes"));
    // Each button gets a fresh action from newAction, tied to the shared switch and added to
    // window.
    button->setDefaultAction(newAction(window));
    button->setGeometry(place);
    button->setIconSize(QSize(20, 20));
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void SyllableColours::drawLine(QPainter *painter, const QRect &area, Qt::Alignment alignment, const QString &text,
                               const QFont &font) const
{
    QTextLayout layout(text, font);
    // There are no formats of its own here, so only the syllable colours are applied, or nothing
    // when they are hidden.
    layout.setFormats(over(text, {}));
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(area.width());
    layout.endLayout();
    if (!line.isValid())
        return;
    qreal top = area.top();
    // Horizontal alignment works within the line width set above; vertical placement is worked out
    // by hand from the line's height, since draw takes only the top-left point.
    if (alignment & Qt::AlignVCenter)
        top += (area.height() - line.height()) / 2;
    else if (alignment & Qt::AlignBottom)
        top += area.height() - line.height();
    layout.draw(painter, QPointF(area.left(), top));
}

QList<QTextLayout::FormatRange> SyllableColours::over(const QString &text,
                                                      const QList<QTextLayout::FormatRange> &formats) const
{
    if (!m_shown)
        return formats;
    const QList<SyllableSpan> spans = syllableSpans(text);
    if (spans.isEmpty())
        return formats;
    // Each character's wave (its index in formats, -1 for none) and colour,
    // then runs of both alike.
    QList<int> wave(text.size(), -1);
    // Where formats overlap, the later one's index wins; format ends are clipped to the text.
    for (int f = 0; f < formats.size(); ++f) {
        const qsizetype end = std::min<qsizetype>(formats[f].start + formats[f].length, text.size());
        for (qsizetype k = formats[f].start; k < end; ++k)
            wave[k] = f;
    }
    QList<int> shade(text.size(), -1);
    for (const SyllableSpan &span : spans)
        std::fill_n(shade.begin() + span.start, span.length, int(span.shade));
    QList<QTextLayout::FormatRange> merged;
    // Example: "papi" with one format over 0–2 and syllables pa (First) and pi (Second) gives wave
    // 0,0,-1,-1 and two runs: 0–2 in the format recoloured blue, and 2–4 plain in vermilion.
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i + 1;
        while (end < text.size() && wave[end] == wave[i] && shade[end] == shade[i])
            ++end;
        // Characters with neither a format nor a syllable colour get no range; the syllable colour
        // replaces any foreground the format had.
        if (wave[i] >= 0 || shade[i] >= 0) {
            QTextCharFormat format = wave[i] >= 0 ? formats[wave[i]].format : QTextCharFormat();
            if (shade[i] >= 0)
                format.setForeground(shadeColour(SyllableShade(shade[i])));
            merged.append({int(i), int(end - i), format});
        }
        i = end;
    }
    return merged;
}
