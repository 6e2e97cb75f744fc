# The cut of words into written syllables: every rule, the exceptions, the
# silent letters, and the word list's accuracy.
fablotin_add_test(tst_syllables
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_syllables.cpp
    LIBS syllables LABELS syllables)
target_compile_definitions(tst_syllables PRIVATE
    FABLOTIN_MOTS_SYLLABES="${CMAKE_CURRENT_LIST_DIR}/mots_syllabes.txt")
