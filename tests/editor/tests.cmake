fablotin_add_test(tst_editorfiles
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_editorfiles.cpp
    LIBS editor LABELS editor)
fablotin_add_test(tst_editor
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_editor.cpp
    LIBS editor rtf script common settings platform printing LABELS editor)
# Hostile author names through the real export and the real editor.
fablotin_add_test(tst_authornames
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_authornames.cpp
    LIBS story editor script rtf platform LABELS editor)
# The editor from the keyboard alone, and the clicks it must not take.
fablotin_add_test(tst_editorkeys
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_editorkeys.cpp
    LIBS editor rtf script common settings platform printing LABELS editor)
