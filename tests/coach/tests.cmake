# The homophone coach on its tables of pupil sentences and of correct ones,
# with the French dictionary the program ships.
fablotin_add_test(tst_coach
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_coach.cpp ${CMAKE_CURRENT_LIST_DIR}/coachsentences.h
    LIBS coach spell LABELS coach)
target_compile_definitions(tst_coach PRIVATE
    FABLOTIN_COACH_SENTENCES="${CMAKE_CURRENT_LIST_DIR}"
    FABLOTIN_TEST_DICTIONARIES="${FABLOTIN_FR_DICTIONARY_DIR}")

# The coach in a text box beside the grammar checker: one wave, the child's
# explanation, its voice, the correction.
fablotin_add_test(tst_coachedgrammar
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_coachedgrammar.cpp
    LIBS aids grammar coach LABELS coach)
target_compile_definitions(tst_coachedgrammar PRIVATE FABLOTIN_TEST_DICTIONARIES="${FABLOTIN_FR_DICTIONARY_DIR}")

# Through the pupils' real window, with the aids the program installs.
fablotin_add_test(tst_coachwindow
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_coachwindow.cpp
    LIBS story editor aids spell grammar rtf platform LABELS coach)
