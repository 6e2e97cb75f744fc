fablotin_add_test(tst_writingaids
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_writingaids.cpp
    LIBS aids grammar LABELS aids)
if(NOT WIN32)
  fablotin_add_test(tst_wordecho
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_wordecho.cpp
      LIBS story editor aids prediction splash common spell platform LABELS aids)
  target_include_directories(tst_wordecho PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../story)
endif()
