# Install layout and packages.
#
# `cmake --install` lays out one portable program folder under the prefix
# (FABLOTIN_INSTALL_BINDIR, "." by default): the executable (and
# fablotin-orthographe, its spelling suggestions on the command line, and
# fablotin-syllabes, its cut of words into syllables, fablotin-prediction, its word
# prediction), the
# sample templates, Qt's French captions, the French dictionary, the grammar
# checker's script and the icons. Templates are read from that
# folder and stories written into it, so it must be one the pupils can write.
# On Linux the desktop entry and the application icon go to the freedesktop
# places of the same prefix (component "desktop").

install(TARGETS Fablotin RUNTIME DESTINATION ${FABLOTIN_INSTALL_BINDIR})
# The program's spelling suggestions on the command line, beside it.
install(TARGETS fablotin-orthographe RUNTIME DESTINATION ${FABLOTIN_INSTALL_BINDIR})
# The written syllables the windows colour, on the command line.
install(TARGETS fablotin-syllabes RUNTIME DESTINATION ${FABLOTIN_INSTALL_BINDIR})
# Its word prediction too.
install(TARGETS fablotin-prediction RUNTIME DESTINATION ${FABLOTIN_INSTALL_BINDIR})
# Its grammar marks (the coach, Grammalecte) on the command line, beside it.
install(TARGETS fablotin-grammaire RUNTIME DESTINATION ${FABLOTIN_INSTALL_BINDIR})

# Qt's French translation of its standard buttons, for systems whose Qt has none.
# A cross-built Qt has no translations of its own: Debian's .qm files
# (qt6-translations-l10n) are the same on every platform.
set(FABLOTIN_QT_TRANSLATIONS_DIR "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_TRANSLATIONS}"
    CACHE PATH "Folder of Qt's own translations (qtbase_fr.qm)")
set(_fr_qm "${FABLOTIN_QT_TRANSLATIONS_DIR}/qtbase_fr.qm")
if(EXISTS "${_fr_qm}")
  install(FILES "${_fr_qm}" DESTINATION ${FABLOTIN_INSTALL_BINDIR}/translations)
else()
  message(STATUS "Qt's French translation was not found: buttons may show English captions")
endif()

# The French dictionary and its licence, found first beside the program.
if(FABLOTIN_FR_DICTIONARY_FILES)
  install(FILES ${FABLOTIN_FR_DICTIONARY_FILES} DESTINATION ${FABLOTIN_INSTALL_BINDIR}/dictionnaires)
endif()

# The grammar checker's script, run by python3 beside the program.
install(FILES ${FABLOTIN_GRAMMAR_SCRIPT} DESTINATION ${FABLOTIN_INSTALL_BINDIR})

set(FABLOTIN_ICON_PNG ${PROJECT_SOURCE_DIR}/resources/pictures/fablotin.png)
install(FILES ${FABLOTIN_ICON_PNG} DESTINATION ${FABLOTIN_INSTALL_BINDIR}/icons)

if(UNIX AND NOT APPLE)
  # The entry must name the executable where it is finally installed, which
  # `cmake --install --prefix` may change after configuring.
  install(CODE "
    set(FABLOTIN_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${FABLOTIN_INSTALL_BINDIR}/Fablotin\")
    cmake_path(NORMAL_PATH FABLOTIN_EXECUTABLE)
    configure_file(\"${PROJECT_SOURCE_DIR}/resources/fablotin.desktop.in\"
                   \"${CMAKE_BINARY_DIR}/fablotin.desktop\" @ONLY)
  " COMPONENT desktop)
  install(FILES ${CMAKE_BINARY_DIR}/fablotin.desktop
          DESTINATION share/applications COMPONENT desktop)
  install(FILES ${FABLOTIN_ICON_PNG} DESTINATION share/icons/hicolor/64x64/apps
          RENAME fablotin.png COMPONENT desktop)
endif()

set(CPACK_PACKAGE_NAME "Fablotin")
set(CPACK_PACKAGE_VENDOR "Fablotin")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "Fablotin-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}")
set(CPACK_PACKAGE_CHECKSUM SHA256)
# The archive is the portable program folder alone, in a folder of its own.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Fablotin;program;/")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
