#!/usr/bin/env bash
# Cross-builds the part of Qt 6.4.2 that Fablotin uses (Core, Gui, Widgets,
# PrintSupport, Concurrent, Test, the Windows platform plugin and style, the
# offscreen platform for the tests) from Debian's qt6-base source, for 64-bit
# MinGW, into the cache. Debian's own Qt 6.4.2 serves as the host tools.
# A finished build is reused: the stamp file marks it.
set -euo pipefail
source "$(dirname "$0")/common.sh"

stamp=$qt_prefix/.fablotin-built
if [ -f "$stamp" ]; then
  echo "Qt for Windows: already built in $qt_prefix"
  exit 0
fi

src=$(debian_source qt6-base)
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
touch "$stamp"
