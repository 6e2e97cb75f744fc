#pragma once

#include <QTextListFormat>

// What the reader and the writer agree on: the document's unit and the
// character attributes as RTF states them.

// Margins and indents are pixels in the document, twips in RTF.
constexpr double TwipsPerPixel = 15.0;

// Font and colour are indexes into the document's font and colour tables.
struct RtfCharState {
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int colour = 0;

    bool operator==(const RtfCharState &) const = default;
};

// The number of a numbered list's first item, on its QTextListFormat. Qt 6.6
// names this property QTextFormat::ListStart and numbers from it; Qt 6.4 keeps
// it without showing it, and the writer writes it back.
constexpr int ListStartProperty = 0x3004;

// Bullets of any shape, as against numbers.
inline bool isBulletStyle(QTextListFormat::Style style)
{
    return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle
        || style == QTextListFormat::ListSquare;
}
