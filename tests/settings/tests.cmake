fablotin_add_test(tst_classsettings
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_classsettings.cpp
    LIBS settings
    LABELS settings)
