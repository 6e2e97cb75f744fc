#!/usr/bin/env bash
# Cross-builds the part of Qt 6.4.2 that Fablotin uses (Core, Gui, Widgets,
# PrintSupport, Concurrent, Test, the Windows platform plugin and style, the
# offscreen platform for the tests) from Debian's qt6-base source, for 64-bit
# MinGW, into the cache. Debian's own Qt 6.4.2 serves as the host tools.
# A finished build is reused: the stamp file marks it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

built_once "$qt_prefix" "Qt for Windows" && exit 0

src=$(debian_source qt6-base)
# Qt 6.4's printing and Windows platform call the DirectWrite font engine
# and database, which Qt builds only with Direct2D (off here, unused): the
# calls go with it.
sed -i 's/^#if QT_CONFIG(directwrite\(3\?\))$/#if QT_CONFIG(directwrite\1) \&\& QT_CONFIG(direct2d)/' \
  "$src/src/printsupport/platform/windows/qprintengine_win.cpp" \
  "$src/src/plugins/platforms/windows/qwindowsintegration.cpp"
# Debian's source leaves out Wintab's header (its licence forbids changes):
# the Windows platform goes without Wintab tablets (pens still work through
# Windows' pointer messages, as a mouse).
sed -i 's/^#if QT_CONFIG(tabletevent)$/#if 0 \/\/ no wintab.h: QT_CONFIG(tabletevent)/' \
  "$src"/src/plugins/platforms/windows/*.cpp "$src"/src/plugins/platforms/windows/*.h
sed -i 's/^qt_internal_extend_target(QWindowsIntegrationPlugin CONDITION QT_FEATURE_tabletevent$/& AND EXISTS "${QtBase_SOURCE_DIR}\/src\/3rdparty\/wintab"/' \
  "$src/src/plugins/platforms/windows/CMakeLists.txt"
build=$cache/qt-build
mkdir -p "$build"
cd "$build"

# Bundled third-party libraries so that the program needs no DLL but Qt's,
# MinGW's runtime and Windows' own; everything the program does not use is off.
if [ ! -f build.ninja ]; then
  "$src/configure" -prefix "$qt_prefix" -release -shared \
    -xplatform win32-g++ -qt-host-path /usr \
    -nomake tests -nomake examples \
    -no-dbus -no-opengl -no-icu -no-fontconfig \
    -qt-zlib -qt-libpng -no-libjpeg -qt-pcre -qt-harfbuzz -qt-freetype \
    -no-feature-sql -no-feature-network -no-feature-xml \
    -no-feature-vulkan -no-feature-direct2d \
    -no-feature-androiddeployqt -no-feature-macdeployqt -no-feature-windeployqt \
    -- -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64-x86_64.cmake" \
       -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
       -DQT_USE_CCACHE=ON
fi
export CCACHE_DIR=${CCACHE_DIR:-$cache/ccache}
nice cmake --build . --parallel "${FABLOTIN_JOBS:-2}"
nice cmake --install .
touch "$qt_prefix/.fablotin-built"
