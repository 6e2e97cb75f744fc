fablotin_add_test(tst_classbook
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_classbook.cpp ${CMAKE_CURRENT_LIST_DIR}/storyfiles.h
    LIBS book printing rtf LABELS book)
fablotin_add_test(tst_recueilclasse
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_recueilclasse.cpp ${CMAKE_CURRENT_LIST_DIR}/storyfiles.h
    LIBS book LABELS book)
