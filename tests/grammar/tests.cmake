# Grammalecte for real (skipped without it), and its child process failing.
foreach(grammar_test tst_grammalecte tst_grammarchild)
  fablotin_add_test(${grammar_test}
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/${grammar_test}.cpp ${CMAKE_CURRENT_LIST_DIR}/grammartesting.h
              ${CMAKE_CURRENT_LIST_DIR}/../support/fakegrammar.h
      LIBS grammar LABELS grammar)
  target_compile_definitions(${grammar_test} PRIVATE FABLOTIN_GRAMMAR_SCRIPT="${FABLOTIN_GRAMMAR_SCRIPT}")
endforeach()
