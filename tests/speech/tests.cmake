find_package(Qt6 REQUIRED COMPONENTS TextToSpeech Network)
fablotin_add_test(tst_sentences
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sentences.cpp
    LIBS speech LABELS speech)
fablotin_add_test(tst_readaloud
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_readaloud.cpp
    LIBS story editor splash common speech platform LABELS speech)
target_include_directories(tst_readaloud PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../story)
# The real voice through a private speech-dispatcher.
fablotin_add_test(tst_speechd
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_speechd.cpp
    LIBS story editor splash common speech platform Qt6::TextToSpeech LABELS speech)
target_include_directories(tst_speechd PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../story)
set_property(TEST tst_speechd APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../desktop/lsan.supp")
# A speech-dispatcher that never answers.
fablotin_add_test(tst_speechhang
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_speechhang.cpp
    LIBS story splash common speech platform Qt6::TextToSpeech Qt6::Network LABELS speech)
target_include_directories(tst_speechhang PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../story)
set_property(TEST tst_speechhang APPEND PROPERTY ENVIRONMENT
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../desktop/lsan.supp")
