#pragma once

#include "fontchooser.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QTextBlock>

#include <optional>

class QTextCharFormat;
class QTextCursor;

// The text area's attributes over its selection, as the formatting commands
// read and set them. An attribute the selection does not hold uniformly has
// no value.
struct SelectionFont {
    std::optional<QString> name;
    std::optional<double> size;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<bool> strikeOut;
    std::optional<QColor> color;
};

enum class Bullets { Off, On, Mixed };

// The font of the selected characters; with no selection, the font that
// typing would use.
SelectionFont selectionFont(const QTextCursor &cursor);

// The format that gives the selection all seven attributes; a name or size
// the text cannot take (empty, not above 0) is left out.
QTextCharFormat charFormatOf(const FontChoice &font);

// The paragraphs the selection touches, the one holding the cursor when
// nothing is selected.
QList<QTextBlock> selectedBlocks(const QTextCursor &cursor);

// Left indent in pixels, not counting the bullet indent.
std::optional<double> selectionLeftIndent(const QTextCursor &cursor);

Bullets selectionBullets(const QTextCursor &cursor);
// Puts every selected paragraph in one disc list at indent 1, or takes every
// one out of its list.
void setSelectionBullets(const QTextCursor &cursor, bool on);
