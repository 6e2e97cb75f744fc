#include "nuspellspeller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

std::unique_ptr<NuspellSpeller> NuspellSpeller::load(const QString &affPath)
{
    if (affPath.isEmpty())
        return nullptr;
#ifdef Q_OS_WIN
    const std::filesystem::path path(affPath.toStdWString());
#else
    const std::filesystem::path path(QFile::encodeName(affPath).toStdString());
#endif
    std::unique_ptr<NuspellSpeller> speller(new NuspellSpeller);
    try {
        speller->m_dictionary.load_aff_dic(path);
    } catch (const std::exception &) {
        // A damaged or unreadable dictionary is as good as none.
        return nullptr;
    }
    return speller;
}

bool NuspellSpeller::isCorrect(const QString &word) const
{
    const QByteArray utf8 = word.toUtf8();
    return m_dictionary.spell(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

QStringList NuspellSpeller::suggestions(const QString &word) const
{
    const QByteArray utf8 = word.toUtf8();
    std::vector<std::string> found;
    m_dictionary.suggest(std::string_view(utf8.constData(), std::size_t(utf8.size())), found);
    QStringList result;
    result.reserve(qsizetype(found.size()));
    for (const std::string &s : found)
        result.append(QString::fromStdString(s));
    return result;
}

QString findFrenchDictionary(const QStringList &folders)
{
    // fr is Debian's name; fr_FR that of most other systems and of LibreOffice.
    for (const QString &folder : folders) {
        for (const QString &name : {QStringLiteral("fr"), QStringLiteral("fr_FR")}) {
            const QString aff = QDir(folder).filePath(name + QStringLiteral(".aff"));
            if (QFileInfo(aff).isFile() && QFileInfo(QDir(folder).filePath(name + QStringLiteral(".dic"))).isFile())
                return aff;
        }
    }
    return {};
}
