fablotin_add_test(tst_draft
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_draft.cpp
    LIBS draft
    LABELS draft)
fablotin_add_test(tst_draftkill
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_draftkill.cpp
    LIBS draft
    LABELS draft)
