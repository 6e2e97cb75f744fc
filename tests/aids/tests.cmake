fablotin_add_test(tst_writingaids
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_writingaids.cpp
    LIBS aids grammar LABELS aids)
