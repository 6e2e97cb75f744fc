/*
 * Reads the character and paragraph attributes of a cursor's selection, and turns a FontChoice
 * into a character format. selectionFont visits each fragment the selection overlaps and folds
 * every attribute through fold, so an attribute that varies anywhere ends up empty.
 * selectionLeftIndent folds paragraph indents the same way over the paragraphs that selectedBlocks
 * lists, and the bullet functions use that same list. Callers share a first flag that they clear
 * only after the first format, so the first format seeds every attribute.
 */
#include "selectionformat.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

// One attribute folded over the formats: it keeps its value while every
// format agrees and loses it at the first that differs.
template <typename T>
void fold(std::optional<T> &attribute, bool &first, const T &value)
{
    // fold never clears first itself: the caller clears it after all attributes of one format.
    // Once reset, an attribute stays empty even if later values agree again; bold values true,
    // false, true give empty.
    if (first)
        attribute = value;
    else if (attribute && *attribute != value)
        attribute.reset();
}

// A format with no family, or an empty first family, counts as the document's default family, so
// it agrees with text that names that family outright.
QString familyOf(const QTextCharFormat &format, const QFont &defaultFont)
{
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return defaultFont.family();
}

double sizeOf(const QTextCharFormat &format, const QFont &defaultFont)
{
    // A point size that is absent or not above 0 (such as text sized only in pixels) counts as the
    // default font's size.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0.0)
        return format.fontPointSize();
    return defaultFont.pointSizeF();
}

QColor colorOf(const QTextCharFormat &format)
{
    // No foreground is the automatic colour, black.
    const QBrush brush = format.foreground();
    // toRgb makes colours held in other colour specs compare equal when they show the same RGB.
    return brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color().toRgb();
}

void addFormat(SelectionFont &font, bool &first, const QTextCharFormat &format,
               const QFont &defaultFont)
{
    fold(font.name, first, familyOf(format, defaultFont));
    fold(font.size, first, sizeOf(format, defaultFont));
    // Any weight at or above Bold counts as bold, so Black counts as bold as well.
    fold(font.bold, first, format.fontWeight() >= QFont::Bold);
    fold(font.italic, first, format.fontItalic());
    fold(font.underline, first, format.fontUnderline());
    fold(font.strikeOut, first, format.fontStrikeOut());
    fold(font.color, first, colorOf(format));
    // Cleared only after all seven folds, so each attribute of the first format seeds its own
    // value.
    first = false;
}

} // namespace

SelectionFont selectionFont(const QTextCursor &cursor)
{
    SelectionFont font;
    const QTextDocument *document = cursor.document();
    if (!document)
        return font;
    const QFont defaultFont = document->defaultFont();
    bool first = true;

    if (cursor.hasSelection()) {
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        // The walk starts at the paragraph holding start and stops at the first paragraph that
        // begins at or after end.
        for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
             block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int fragmentEnd = fragment.position() + fragment.length();
                // The selection is treated as half-open: with a selection from 5 to 10, a fragment
                // from 0 to 5 is left out, because its end, 5, is not above 5.
                if (fragmentEnd > start && fragment.position() < end)
                    addFormat(font, first, fragment.charFormat(), defaultFont);
            }
        }
    }
    // Nothing selected, or only paragraph ends: the format typing would use.
    if (first)
        addFormat(font, first, cursor.charFormat(), defaultFont);
    return font;
}

QTextCharFormat charFormatOf(const FontChoice &font)
{
    // Bold, italic, underline, strike-out and colour are always set, including when false, so
    // merging this format clears effects the text had before.
    QTextCharFormat format;
    if (!font.name.trimmed().isEmpty())
        format.setFontFamilies({font.name});
    if (font.size > 0.0)
        format.setFontPointSize(font.size);
    format.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic);
    format.setFontUnderline(font.underline);
    format.setFontStrikeOut(font.strikeOut);
    format.setForeground(QBrush(font.color));
    return format;
}

QList<QTextBlock> selectedBlocks(const QTextCursor &cursor)
{
    QList<QTextBlock> blocks;
    const QTextDocument *document = cursor.document();
    if (!document)
        return blocks;
    // The same paragraphs as QTextCursor::mergeBlockFormat changes.
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid();
         block = block.next()) {
        blocks.append(block);
        if (block == last)
            break;
    }
    return blocks;
}

std::optional<double> selectionLeftIndent(const QTextCursor &cursor)
{
    std::optional<double> indent;
    bool first = true;
    for (const QTextBlock &block : selectedBlocks(cursor)) {
        // Clearing first after each paragraph makes the first paragraph's indent the seed.
        fold(indent, first, static_cast<double>(block.blockFormat().leftMargin()));
        first = false;
    }
    return indent;
}

Bullets selectionBullets(const QTextCursor &cursor)
{
    bool anyOn = false;
    bool anyOff = false;
    for (const QTextBlock &block : selectedBlocks(cursor)) {
        if (block.textList())
            anyOn = true;
        else
            anyOff = true;
    }
    // An empty list, as when the cursor has no document, leaves both flags false and gives Off.
    if (anyOn && anyOff)
        return Bullets::Mixed;
    return anyOn ? Bullets::On : Bullets::Off;
}

void setSelectionBullets(const QTextCursor &cursor, bool on)
{
    QTextCursor editor = cursor;
    // A copy of the cursor, with every change made in one edit block, so a single undo reverts it
    // all.
    editor.beginEditBlock();
    if (on) {
        QTextListFormat list;
        list.setStyle(QTextListFormat::ListDisc);
        list.setIndent(1);
        // createList puts all the selected paragraphs into one new list.
        editor.createList(list);
    } else {
        for (const QTextBlock &block : selectedBlocks(cursor)) {
            QTextList *list = block.textList();
            if (!list)
                continue;
            list->remove(block);
            // Leaving a list adds the list's indent to the paragraph's own.
            QTextCursor paragraph(block);
            QTextBlockFormat format = block.blockFormat();
            format.setIndent(0);
            // setBlockFormat replaces the paragraph's whole format with the one read just above,
            // with only its indent changed.
            paragraph.setBlockFormat(format);
        }
    }
    editor.endEditBlock();
}
