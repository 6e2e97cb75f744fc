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
