#pragma once

#include <QIcon>
#include <QString>

// The toolbar's picture for a key ("HautParleur"): its SVG where Qt reads
// SVG, else the PNGs made from it at build time (Windows, without the SVG
// plugin).
QIcon toolbarIcon(const QString &key);
