# The RTF reader and writer: reading, round trips, damaged files, and
# LibreOffice and AbiWord as the word processors to agree with.
foreach(test tst_rtfreader tst_rtfwriter tst_rtfrobust)
  fablotin_add_test(${test}
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/${test}.cpp ${CMAKE_CURRENT_LIST_DIR}/rtfdocumentdescription.h
      LIBS rtf Qt6::Gui
      LABELS rtf)
endforeach()
if(WIN32)
  return()
endif()
# Needs LibreOffice (soffice); skipped where it is missing.
fablotin_add_test(tst_rtflibreoffice
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rtflibreoffice.cpp ${CMAKE_CURRENT_LIST_DIR}/rtfdocumentdescription.h
    LIBS rtf Qt6::Gui
    LABELS rtf libreoffice)
set_tests_properties(tst_rtflibreoffice PROPERTIES TIMEOUT 600)
# Needs AbiWord; skipped where it is missing.
fablotin_add_test(tst_rtfabiword
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_rtfabiword.cpp ${CMAKE_CURRENT_LIST_DIR}/rtfdocumentdescription.h
    LIBS rtf Qt6::Gui
    LABELS rtf abiword)
set_tests_properties(tst_rtfabiword PROPERTIES TIMEOUT 300)
