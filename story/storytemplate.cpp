#include "storytemplate.h"

#include "cp1252.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        if (i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QString encodedLine(int question, bool prompt, const QString &text)
{
    return QStringLiteral("%1").arg(question, 3, 10, QLatin1Char('0'))
           + (prompt ? QLatin1String("Q ") : QLatin1String("R ")) + text;
}

} // namespace

TemplateContent readTemplate(const QByteArray &bytes)
{
    TemplateContent content;
    content.questions = 1;
    bool promptExpected = true;
    for (const QString &line : splitLines(Cp1252::decode(bytes))) {
        if (line.startsWith(QLatin1String("----"))) {
            if (++content.questions > MaxQuestions) {
                content.error = TemplateContent::Error::TooManyQuestions;
                break;
            }
            promptExpected = true;
            continue;
        }
        if (content.lines.size() >= MaxLignesTrame) {
            content.error = TemplateContent::Error::TooManyLines;
            break;
        }
        content.lines.append(encodedLine(content.questions, promptExpected, line));
        promptExpected = false;
    }
    return content;
}

QStringList listTemplates(const QString &folder)
{
    QStringList names;
    // Without QDir::Hidden and QDir::System: no hidden files, no broken links,
    // no pipes or sockets; a link to a folder is a folder, not a file.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && entry.isFile())
            names.append(entry.fileName());
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
