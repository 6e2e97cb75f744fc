// The file rules that differ on Windows, checked where they apply: under
// Wine by scripts/windows/test.sh, and on Linux for their Linux form.
#include "cp1252.h"
#include "fic_gestionfichiers.h"
#include "storyexport.h"
#include "storytemplate.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Fic_GestionFichiers;

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray contenu(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

enum class Attribute { None, Hidden, System };

// Gives a file the attribute as the system marks it: Windows' file
// attributes, or on Linux a leading dot for a hidden file (Linux has no
// system files).
QString makeFile(const QString &folder, const QString &name, Attribute attribute)
{
#ifdef Q_OS_WIN
    const QString path = folder + name;
    if (!writeFile(path, "Il \xE9tait une fois\r\n"))
        return {};
    const DWORD flag = attribute == Attribute::Hidden   ? FILE_ATTRIBUTE_HIDDEN
                       : attribute == Attribute::System ? FILE_ATTRIBUTE_SYSTEM
                                                        : FILE_ATTRIBUTE_NORMAL;
    const QString native = QDir::toNativeSeparators(path);
    if (!::SetFileAttributesW(reinterpret_cast<const wchar_t *>(native.utf16()), flag))
        return {};
    return path;
#else
    const QString path = folder + (attribute == Attribute::Hidden ? u"."_qs + name : name);
    return writeFile(path, "Il \xE9tait une fois\r\n") ? path : QString();
#endif
}

} // namespace

class TestWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString folder() const { return dir.path() + u'/'; }

private slots:
    // Every byte of Windows-1252 read into text and written back the same,
    // whatever the Qt build knows of code pages (Qt on Windows has no ICU).
    void windows1252RoundTrip()
    {
        QByteArray every(256, '\0');
        for (int b = 0; b < 256; ++b)
            every[b] = char(b);
        const QString text = Cp1252::decode(every);
        QCOMPARE(text.mid(0x80, 1), u"€"_qs);
        QCOMPARE(text.mid(0x9C, 1), u"œ"_qs);
        QCOMPARE(text.mid(0xE9, 1), u"é"_qs);
        QCOMPARE(Cp1252::encode(text), every);
    }

    // A template as Notepad saves it, read from its file.
    void readsTemplateFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("Windows-1252, CR LF") << QByteArray("O\xF9 est la f\xE9" "e ?\r\nDans l'\x9C" "uf.\r\n");
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBFO\xC3\xB9 est la f\xC3\xA9" "e ?\r\nDans l'\xC5\x93uf.\r\n");
        const QString text = u"Où est la fée ?\r\nDans l'œuf.\r\n"_qs;
        QTest::newRow("UTF-16 LE with mark")
            << QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    }

    void readsTemplateFiles()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(writeFile(folder() + u"conte.txt"_qs, bytes));
        const TemplateFile file = readTemplateFile(QDir::toNativeSeparators(folder() + u"conte.txt"_qs));
        QCOMPARE(file.error, TemplateFile::Error::None);
        QCOMPARE(readTemplate(file.bytes).lines, (QStringList{u"001Q Où est la fée ?"_qs, u"001R Dans l'œuf."_qs}));
    }

    // A missing template cannot be opened; a folder of that name is there but
    // cannot be read, on Windows as on Linux.
    void tellsMissingFromUnreadable()
    {
        QVERIFY(QDir(folder()).mkdir(u"dossier.txt"_qs));
        QCOMPARE(readTemplateFile(folder() + u"dossier.txt"_qs).error, TemplateFile::Error::CannotRead);
        QCOMPARE(readTemplateFile(folder() + u"absent.txt"_qs).error, TemplateFile::Error::CannotOpen);
    }

    void leavesHiddenAndSystemFilesOut_data()
    {
        QTest::addColumn<Attribute>("attribute");
        QTest::addColumn<bool>("listed");
        QTest::newRow("ordinary") << Attribute::None << true;
        QTest::newRow("hidden") << Attribute::Hidden << false;
#ifdef Q_OS_WIN
        QTest::newRow("system") << Attribute::System << false;
#endif
    }

    void leavesHiddenAndSystemFilesOut()
    {
        QFETCH(Attribute, attribute);
        QFETCH(bool, listed);
        QTemporaryDir trames;
        const QString f = trames.path() + u'/';
        QVERIFY(!makeFile(f, u"trame.txt"_qs, attribute).isEmpty());
        QCOMPARE(listTemplates(f), listed ? QStringList{u"trame.txt"_qs} : QStringList());
    }

    // A draft's template is found in the list as the system finds files.
    void matchesTemplateNamesAsTheSystem()
    {
        QListWidget list;
        list.addItems({u"Conte.txt"_qs, u"enquete.txt"_qs});
        const bool found = !list.findItems(u"conte.TXT"_qs, correspondanceNoms).isEmpty();
#ifdef Q_OS_WIN
        QVERIFY(found);
#else
        QVERIFY(!found);
#endif
        QCOMPARE(list.findItems(u"enquete.txt"_qs, correspondanceNoms).size(), 1);
        QVERIFY(list.findItems(u"enquete"_qs, correspondanceNoms).isEmpty());
    }

    // The editor's parameters name the folders as the system writes them.
    void scriptNamesFoldersNatively()
    {
        const QString script = editorScript(u"C:/Ecole/CM1/"_qs, u"conte.rtf"_qs, QSize(648, 480),
                                            u"//serveur/ecole/bibliotheque/"_qs, true);
#ifdef Q_OS_WIN
        QVERIFY2(script.startsWith(u"[CHEMIN_DESTINATION]C:\\Ecole\\CM1\\\r\n"_qs), qPrintable(script));
        QVERIFY2(script.contains(u"[CHEMIN_BIBLIOTHEQUE]\\\\serveur\\ecole\\bibliotheque\\\r\n"_qs), qPrintable(script));
#else
        QVERIFY2(script.startsWith(u"[CHEMIN_DESTINATION]C:/Ecole/CM1/\r\n"_qs), qPrintable(script));
        QVERIFY2(script.contains(u"[CHEMIN_BIBLIOTHEQUE]//serveur/ecole/bibliotheque/\r\n"_qs), qPrintable(script));
#endif
    }

    // The checked write, given a path with "\" as the user sees it; a name's
    // length is counted as the system counts it.
    void writesThroughNativePaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("story") << u"conte.rtf"_qs << QString();
        QTest::newRow("folder gone") << u"absent/conte.rtf"_qs << u"le dossier n'existe pas"_qs;
#ifndef Q_OS_WIN
        // 255 UTF-16 units, 510 bytes of UTF-8: too long for Linux's file
        // systems, and so for Wine's files on them (NTFS would take it).
        QTest::newRow("255 accented letters") << QString(251, u'é') + u".rtf"_qs
                                              << u"le nom du fichier est trop long"_qs;
#endif
        QTest::newRow("256 letters") << QString(252, u'e') + u".rtf"_qs << u"le nom du fichier est trop long"_qs;
    }

    void writesThroughNativePaths()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QString path = QDir::toNativeSeparators(folder() + name);
        const QByteArray story = "{\\rtf1\\ansi\\ansicpg1252 Il \\'e9tait une fois.}";
        const WriteResult written = Fn_EcritFichier(path, story);
        QCOMPARE(written.reason, reason);
        QCOMPARE(written.ok, reason.isEmpty());
        if (written.ok)
            QCOMPARE(contenu(path), story);
        // No temporary copy left beside it.
        QCOMPARE(QDir(folder()).entryList({u"*.tmp"_qs}, QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
