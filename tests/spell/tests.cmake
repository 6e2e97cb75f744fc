fablotin_add_test(tst_spellwords
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_spellwords.cpp
    LIBS spell LABELS spell)
fablotin_add_test(tst_spelling
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_spelling.cpp ${CMAKE_CURRENT_LIST_DIR}/fakespeller.h
    LIBS story editor spell grammar aids rtf platform LABELS spell)

# Hostile dictionaries, and a program that ends while its dictionary is stuck.
add_executable(spellend ${CMAKE_CURRENT_LIST_DIR}/spellend.cpp)
target_link_libraries(spellend PRIVATE spell Qt6::Widgets fablotin_warnings)
fablotin_add_test(tst_dictionaries
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_dictionaries.cpp
    LIBS spell LABELS spell)
add_dependencies(tst_dictionaries spellend)
target_compile_definitions(tst_dictionaries PRIVATE FABLOTIN_SPELLEND_CHILD="$<TARGET_FILE:spellend>")
