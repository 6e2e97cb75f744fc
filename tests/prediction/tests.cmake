fablotin_add_test(tst_prediction
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_prediction.cpp
    LIBS prediction spell LABELS prediction)
if(WIN32)
  return()
endif()
fablotin_add_test(tst_predictionwindows
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_predictionwindows.cpp
    LIBS story editor aids prediction splash common spell platform LABELS prediction)
target_include_directories(tst_predictionwindows PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../story)
