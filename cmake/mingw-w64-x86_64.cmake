# Cross-build for 64-bit Windows with Debian's MinGW-w64 (posix thread model,
# which Qt needs for std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FABLOTIN_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FABLOTIN_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FABLOTIN_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${FABLOTIN_MINGW_TRIPLE}-windres)

# Headers and libraries come from the MinGW sysroot and the prefixes given in
# CMAKE_PREFIX_PATH (the cross-built Qt and hunspell); programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${FABLOTIN_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
