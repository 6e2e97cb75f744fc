fablotin_add_test(tst_print
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_print.cpp
    LIBS printing app LABELS print)
