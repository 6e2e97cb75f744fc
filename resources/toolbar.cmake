# The editor's image list: one 16 x 16 picture per key, found through
# toolbarIcon(). Where Qt has no SVG plugin (the Windows build), each SVG is
# drawn into PNGs at build time (Debian: librsvg2-bin), 16 and 32 pixels.
set(FABLOTIN_TOOLBAR_KEYS
    Abandonner Valider Effacer Editer Ouvrir Couper Copier Coller Police Gauche Centre Droite CouleurFond Couleur_Ombre Inactif MargeAugmente MargeDiminue Puces Importer HautParleur ArretLecture Imprimer PDF)
if(WIN32)
  find_program(RSVG_CONVERT rsvg-convert REQUIRED)
  set(_pngs "")
  foreach(_key ${FABLOTIN_TOOLBAR_KEYS})
    set(_svg ${CMAKE_CURRENT_SOURCE_DIR}/toolbar/${_key}.svg)
    set(_png ${CMAKE_CURRENT_BINARY_DIR}/toolbar/${_key}.png)
    set(_png2 ${CMAKE_CURRENT_BINARY_DIR}/toolbar/${_key}@2x.png)
    add_custom_command(OUTPUT ${_png} ${_png2}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/toolbar
        COMMAND ${RSVG_CONVERT} -w 16 -h 16 -o ${_png} ${_svg}
        COMMAND ${RSVG_CONVERT} -w 32 -h 32 -o ${_png2} ${_svg}
        DEPENDS ${_svg} VERBATIM)
    list(APPEND _pngs ${_png} ${_png2})
  endforeach()
  qt_add_resources(resources "toolbar" PREFIX "/" BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${_pngs})
  target_compile_definitions(resources PRIVATE FABLOTIN_TOOLBAR_PNG)
else()
  list(TRANSFORM FABLOTIN_TOOLBAR_KEYS REPLACE "(.+)" "toolbar/\\1.svg" OUTPUT_VARIABLE _svgs)
  qt_add_resources(resources "toolbar" PREFIX "/" BASE ${CMAKE_CURRENT_SOURCE_DIR} FILES ${_svgs})
endif()
