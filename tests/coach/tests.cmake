# The homophone coach on its tables of pupil sentences and of correct ones,
# with the French dictionary the program ships.
fablotin_add_test(tst_coach
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_coach.cpp ${CMAKE_CURRENT_LIST_DIR}/coachsentences.h
    LIBS coach spell LABELS coach)
target_compile_definitions(tst_coach PRIVATE
    FABLOTIN_COACH_SENTENCES="${CMAKE_CURRENT_LIST_DIR}"
    FABLOTIN_TEST_DICTIONARIES="${FABLOTIN_FR_DICTIONARY_DIR}")
