fablotin_add_test(tst_storycatalogue
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_storycatalogue.cpp
    LIBS stories
    LABELS stories)
# Stories saved by LibreOffice and AbiWord (a picture before the text), and
# one in WordPad's shape, written by hand.
target_compile_definitions(tst_storycatalogue PRIVATE
    FABLOTIN_STORY_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
