fablotin_add_test(tst_splash
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_splash.cpp
    LIBS splash platform resources
    LABELS splash)
