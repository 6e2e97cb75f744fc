#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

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
// - A paragraph of a list is a block of a QTextList of indent level + 1
//   (level 0 outermost), whose style is QTextListFormat::ListDisc for a
//   bullet, or ListDecimal, ListLowerAlpha, ListUpperAlpha, ListLowerRoman or
//   ListUpperRoman for a number; a numbered list whose first number is not 1
//   carries it in the property ListStartProperty (rtfformat.h). The bullet
//   indent is the document's indentWidth() in pixels, and the block's
//   leftMargin does not count the level * indentWidth() of its list. In RTF
//   such a paragraph reads \fi-<bullet>\li<left + (level + 1) * bullet>,
//   with a Word list (\lsN\ilvlN, whose level's \levelnfc is 23 for a
//   bullet, 0 to 4 for numbers, \levelstartat its start), or else an
//   old-style {\*\pn\pnlvlblt\pnindent<bullet>...} group (\pnlvlbody with
//   \pndec, \pnlcltr... and \pnstart for numbers). The first list paragraph
//   sets indentWidth from \pnindent, else from -\fi. Paragraphs without a
//   list never belong to one.
// - Items of one Word list level number on across other paragraphs and
//   start again after an item of a level above; old-style items number on
//   while they follow each other. Qt marks every item of a list each time
//   one joins it, so a long run of items is cut into several QTextLists
//   (bullets after 64 items, numbers after 1024), each starting where the
//   previous one ended.
// - \line is QChar::LineSeparator inside the block, \tab a tab character, and
//   \par ends the block. A last \par just before the end of the file does not
//   open an empty paragraph of its own. \sect and \page end a paragraph that
//   has text, and make no empty one. Hidden text (\v) is left out.
// The default font, and the indent width when the file has no bullets, are
// left as the caller set them. The document's undo history is cleared.
RtfReadResult readRtf(const QByteArray &rtf, QTextDocument &doc);

// The largest story file read, for the editor and the class book alike. A
// pupil's story is a few kilobytes and a year of a class's stories a few
// megabytes; 32 MB is some 10,000 pages. Far beyond, a file took minutes and
// gigabytes to read and lay out, and came out cut without a word.
inline constexpr qint64 maxStoryFileBytes = qint64(32) * 1024 * 1024;

struct StoryFileBytes {
    QByteArray bytes;
    QString refusal; // why it was not read, a French clause ("le fichier est trop gros (…)"); empty when read whole
};

// The bytes of the story file at path, read whole, when it is an ordinary
// file of maxStoryFileBytes at most: a pipe is not waited on, and the size is
// known before anything is read.
StoryFileBytes readStoryFile(const QString &path);
