#pragma once

#include <QString>

// The version numbers and copyright text that the program shows. On Windows
// they are read from the executable's own version resource (so a patched
// resource shows), elsewhere they are the build's numbers.
struct VersionInfo {
    int major = 0;
    int minor = 0;
    int revision = 0;
    QString copyright;
};

VersionInfo programVersionInfo();
