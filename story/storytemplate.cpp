#include "storytemplate.h"

#include "cp1252.h"
#include "fic_gestionfichiers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QByteArrayView utf8Bom("\xEF\xBB\xBF");

// UTF-16 when the file begins with its byte-order mark in either order (what
// Notepad calls "Unicode"); UTF-8 when the file says so with its own mark, or
// when it holds non-ASCII text that is valid UTF-8 (what Linux editors write);
// otherwise Windows-1252, which decodes every byte.
QString decodeTemplate(const QByteArray &bytes)
{
    const struct {
        QByteArrayView bom;
        QStringConverter::Encoding encoding;
    } utf16[] = {{"\xFF\xFE", QStringConverter::Utf16LE}, {"\xFE\xFF", QStringConverter::Utf16BE}};
    for (const auto &form : utf16) {
        if (bytes.startsWith(form.bom)) {
            QStringDecoder decoder(form.encoding, QStringDecoder::Flag::Stateless);
            return decoder.decode(QByteArrayView(bytes).sliced(form.bom.size()));
        }
    }
    if (bytes.startsWith(utf8Bom))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(utf8Bom.size()));
    const bool ascii = std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    return Cp1252::decode(bytes);
}

// A line ends at CR or CR LF, and a lone LF stays in the text; a file with no
// CR at all was written with LF line ends.
QStringList splitLines(const QString &text)
{
    const QChar lineEnd = text.contains(u'\r') ? u'\r' : u'\n';
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != lineEnd)
            continue;
        lines.append(text.mid(start, i - start));
        if (lineEnd == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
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

TemplateFile readTemplateFile(const QString &path)
{
    TemplateFile result;
    QFile file;
#ifdef Q_OS_UNIX
    // The kind of file is checked on the opened descriptor, so nothing can be
    // swapped in between; O_NONBLOCK keeps the opening of a pipe from waiting
    // for a writer, and changes nothing for an ordinary file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = TemplateFile::Error::CannotOpen;
        return result;
    }
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        result.error = TemplateFile::Error::CannotRead;
    } else if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        result.error = TemplateFile::Error::CannotOpen;
    } else {
        result.bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            result.error = TemplateFile::Error::CannotRead;
        file.close();
    }
    ::close(fd);
#else
    // Windows keeps its pipes out of folders: whatever a folder holds opens at
    // once. A folder of that name is there but cannot be read, as on Linux.
    if (const QFileInfo info(path); info.exists() && !info.isFile()) {
        result.error = TemplateFile::Error::CannotRead;
        return result;
    }
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = TemplateFile::Error::CannotOpen;
        return result;
    }
    result.bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        result.error = TemplateFile::Error::CannotRead;
#endif
    if (result.error != TemplateFile::Error::None)
        result.bytes.clear();
    return result;
}

QString templateText(const QByteArray &bytes)
{
    return decodeTemplate(bytes);
}

bool isSeparator(QStringView line)
{
    return line.startsWith(u"----");
}

QList<TemplateBlock> templateBlocks(const QString &text)
{
    QList<TemplateBlock> blocks(1);
    const QStringList lines = splitLines(text);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int number = int(i) + 1;
        if (isSeparator(lines.at(i)))
            blocks.append(TemplateBlock{number, {}});
        else
            blocks.last().lines.append(TemplateLine{number, lines.at(i)});
    }
    return blocks;
}

QByteArray writeTemplate(const QList<TemplateQuestion> &questions)
{
    QStringList lines;
    for (const TemplateQuestion &question : questions) {
        if (!lines.isEmpty())
            lines.append(QStringLiteral("----"));
        lines.append(question.prompt);
        lines.append(question.proposals);
    }
    const QString text = lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return Cp1252::canEncode(c); }))
        return Cp1252::encode(text);
    return utf8Bom.toByteArray() + text.toUtf8();
}

TemplateContent readTemplate(const QByteArray &bytes)
{
    TemplateContent content;
    content.questions = 1;
    bool promptExpected = true;
    for (const QString &line : splitLines(decodeTemplate(bytes))) {
        if (isSeparator(line)) {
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
    // no pipes or sockets; a link to a folder is a folder, not a file. Windows'
    // system files are left out by their attribute.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) && entry.isFile()
            && !Fic_GestionFichiers::Fn_FichierSysteme(entry.filePath()))
            names.append(entry.fileName());
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}
