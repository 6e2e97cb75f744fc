fablotin_add_test(tst_print
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_print.cpp
    LIBS printing platform LABELS print)
if(WIN32)
  # A cross-built Qt has no translations of its own: Qt's French captions
  # beside the test, where the program finds its own.
  configure_file(${FABLOTIN_QT_TRANSLATIONS_DIR}/qtbase_fr.qm ${CMAKE_CURRENT_BINARY_DIR}/translations/qtbase_fr.qm
                 COPYONLY)
endif()
