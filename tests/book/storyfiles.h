#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Story files as the main window writes them: Windows-1252 RTF, Arial 12,
// the pupil's text, then the line naming the author.
namespace StoryFiles {

inline QByteArray rtf(const QString &body)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1036{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}"
                      "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\viewkind4\\uc1\\pard\\f0\\fs24 \r\n")
           + body.toLatin1() + '}';
}

inline QByteArray story(const QString &text, const QString &author)
{
    return rtf(text + QStringLiteral(" \\par \r\nTexte réalisé par ") + author);
}

// As the editor saves a story a pupil formatted: a centred title in bold red
// at 20 points, then the text at 12.
inline QByteArray formattedStory(const QString &title, const QString &text, const QString &author)
{
    return rtf(QStringLiteral("\\qc\\cf1\\b\\fs40 %1\\par\\pard\\cf0\\b0\\fs24 %2\\par Texte réalisé par %3")
                       .arg(title, text, author));
}

// A text of lines lines, each one a paragraph.
inline QString lines(const QString &word, int count)
{
    QStringList paragraphs;
    for (int line = 0; line < count; ++line)
        paragraphs.append(QStringLiteral("%1 ligne %2").arg(word).arg(line));
    return paragraphs.join(QStringLiteral("\\par "));
}

inline QString write(const QString &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qWarning("cannot write the story");
    return path;
}

} // namespace StoryFiles
