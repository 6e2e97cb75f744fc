fablotin_add_test(tst_editorfiles
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_editorfiles.cpp
    LIBS editor LABELS editor)
fablotin_add_test(tst_editor
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_editor.cpp
    LIBS editor rtf script common settings app printing LABELS editor)
