fablotin_add_test(tst_spellwords
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_spellwords.cpp
    LIBS spell LABELS spell)
fablotin_add_test(tst_spelling
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_spelling.cpp ${CMAKE_CURRENT_LIST_DIR}/fakespeller.h
    LIBS story editor spell rtf app LABELS spell)
