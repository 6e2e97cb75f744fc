fablotin_add_test(tst_storycatalogue
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_storycatalogue.cpp
    LIBS stories
    LABELS stories)
