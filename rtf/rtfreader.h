#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

struct RtfReadResult {
    bool ok = true;  // false: not RTF at all, or damaged (the text found is still in the document)
    QString error;   // a French sentence the editor can show when ok is false
};

// Replaces the content of doc by the RTF document in rtf.
//
// How RTF maps onto the document (the writer uses the same mapping, and the
// editor relies on it):
// - Characters carry a QTextCharFormat with the font family set through
//   setFontFamilies({name}) (read back as the first entry of fontFamilies(),
//   else fontFamily()), fontPointSize in points (RTF \fs counts half-points),
//   bold as fontWeight() >= QFont::Bold, fontItalic, fontUnderline,
//   fontStrikeOut, and the colour as a solid foreground brush; no foreground
//   property means the automatic colour (\cf0).
// - Paragraphs carry a QTextBlockFormat with alignment Qt::AlignLeft,
//   Qt::AlignHCenter, Qt::AlignRight or Qt::AlignJustify, and leftMargin,
//   rightMargin and textIndent (first line) in pixels at 15 twips a pixel
//   (\li300 is 20 px); the writer rounds pixels * 15 to whole twips.
// - A bulleted paragraph is a block of a QTextList whose format has the style
//   QTextListFormat::ListDisc and indent 1. The bullet indent is the
//   document's indentWidth() in pixels, and the block's leftMargin does not
//   count it. In RTF such a paragraph reads \fi-<bullet>\li<left + bullet>
//   with an old-style {\*\pn\pnlvlblt\pnindent<bullet>...} group, or a Word
//   list (\lsN\ilvlN) whose level is a bullet (\levelnfc23). The first
//   bulleted paragraph sets indentWidth from \pnindent, else from -\fi.
//   Paragraphs without bullets never belong to a list.
// - \line is QChar::LineSeparator inside the block, \tab a tab character, and
//   \par ends the block. A last \par just before the end of the file does not
//   open an empty paragraph of its own.
// The default font, and the indent width when the file has no bullets, are
// left as the caller set them. The document's undo history is cleared.
RtfReadResult readRtf(const QByteArray &rtf, QTextDocument &doc);
