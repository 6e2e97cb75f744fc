# The RTF reader and writer: reading, round trips, damaged files, and
# LibreOffice as the word processor to agree with.
foreach(test tst_rtfreader tst_rtfwriter tst_rtfrobust)
  fablotin_add_test(${test}
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/${test}.cpp ${CMAKE_CURRENT_LIST_DIR}/rtfdocumentdescription.h
      LIBS rtf Qt6::Gui
      LABELS rtf)
endforeach()
