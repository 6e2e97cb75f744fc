#include "versioninfo.h"

#include "version.h"

#ifdef Q_OS_WIN
#include <QCoreApplication>
#include <QDir>
#include <QList>

#include <windows.h>
#endif

namespace {

VersionInfo buildVersionInfo()
{
    return {FABLOTIN_VERSION_MAJOR, FABLOTIN_VERSION_MINOR, FABLOTIN_VERSION_PATCH,
            QStringLiteral(FABLOTIN_COPYRIGHT)};
}

#ifdef Q_OS_WIN
bool readResource(VersionInfo &info)
{
    const std::wstring path =
            QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdWString();
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0)
        return false;
    QList<char> data(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, data.data()))
        return false;

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) || !fixed)
        return false;
    // Major and minor are the high and low words of the most significant half, and revision is the
    // high word of the least significant half; the last word is not read.
    info.major = HIWORD(fixed->dwFileVersionMS);
    info.minor = LOWORD(fixed->dwFileVersionMS);
    info.revision = HIWORD(fixed->dwFileVersionLS);

    wchar_t *copyright = nullptr;
    if (VerQueryValueW(data.data(), L"\\StringFileInfo\\040C04B0\\LegalCopyright",
                       reinterpret_cast<void **>(&copyright), &length)
        && copyright && length > 0) {
        // The length counts the terminating null, so one character is dropped.
        info.copyright = QString::fromWCharArray(copyright, static_cast<qsizetype>(length) - 1);
    }
    return true;
}
#endif

} // namespace

VersionInfo programVersionInfo()
{
    VersionInfo info = buildVersionInfo();
#ifdef Q_OS_WIN
    readResource(info);
#endif
    return info;
}
