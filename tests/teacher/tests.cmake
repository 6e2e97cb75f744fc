fablotin_add_test(tst_editeurtrame
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_editeurtrame.cpp ${CMAKE_CURRENT_LIST_DIR}/fenetre.h
        ${CMAKE_CURRENT_LIST_DIR}/../story/ecran.h
    LIBS teacher story splash common
    LABELS teacher)
fablotin_add_test(tst_espaceenseignant
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_espaceenseignant.cpp ${CMAKE_CURRENT_LIST_DIR}/fenetre.h
    LIBS teacher story settings book editor common
    LABELS teacher)
target_include_directories(tst_editeurtrame PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../story)
# The teachers' guide: the help shows it, and it names every key of the windows.
fablotin_add_test(tst_guide
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_guide.cpp
    LIBS teacher story editor settings book draft common platform
    LABELS teacher)
target_compile_definitions(tst_guide PRIVATE FABLOTIN_GUIDE="${PROJECT_SOURCE_DIR}/docs/guide-enseignant.md")
