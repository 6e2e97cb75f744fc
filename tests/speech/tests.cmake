fablotin_add_test(tst_sentences
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sentences.cpp
    LIBS speech LABELS speech)
