fablotin_add_test(tst_storytemplate
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_storytemplate.cpp ${CMAKE_CURRENT_LIST_DIR}/tube.h
    LIBS story common
    LABELS story)
fablotin_add_test(tst_storyexport
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_storyexport.cpp
    LIBS story script common
    LABELS story)
if(WIN32)
  # The windows' tests meet a read-only folder through the Linux shim.
  return()
endif()
fablotin_add_test(tst_fablotin
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fablotin.cpp ${CMAKE_CURRENT_LIST_DIR}/ecran.h ${CMAKE_CURRENT_LIST_DIR}/tube.h
    LIBS story splash common spell
    LABELS story)
# A read-only program folder, met in a child with the file-system shim.
target_compile_definitions(tst_fablotin PRIVATE FSSHIM="$<TARGET_FILE:fsshim>")
add_dependencies(tst_fablotin fsshim)
fablotin_add_test(tst_brouillons
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_brouillons.cpp ${CMAKE_CURRENT_LIST_DIR}/ecran.h
    LIBS story editor draft rtf splash common
    LABELS story draft)
fablotin_add_test(tst_templatecheck
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_templatecheck.cpp ${CMAKE_CURRENT_LIST_DIR}/tube.h
    LIBS story common
    LABELS story teacher)
# The program folder on a slow school server, met in a child with the
# file-system shim, which slows and counts every file call there.
fablotin_add_test(tst_dossierlent
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dossierlent.cpp ${CMAKE_CURRENT_LIST_DIR}/ecran.h
    LIBS story teacher book editor splash common spell platform
    LABELS story)
target_compile_definitions(tst_dossierlent PRIVATE FSSHIM="$<TARGET_FILE:fsshim>")
add_dependencies(tst_dossierlent fsshim)
# The main window in a pupil's hands: undo after proposals, a double click,
# a story sent twice, the template list from the keyboard.
fablotin_add_test(tst_eleve
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_eleve.cpp ${CMAKE_CURRENT_LIST_DIR}/ecran.h
    LIBS story splash common spell
    LABELS story)
# Syllables in colour through both windows, and the story files without colour.
fablotin_add_test(tst_syllabes
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_syllabes.cpp ${CMAKE_CURRENT_LIST_DIR}/ecran.h
    LIBS story editor aids splash common spell
    LABELS story syllables)
# The pupil's zoom of the text, in both windows, a view only.
fablotin_add_test(tst_zoom
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_zoom.cpp ${CMAKE_CURRENT_LIST_DIR}/ecran.h
    LIBS story editor aids splash common spell
    LABELS story)
