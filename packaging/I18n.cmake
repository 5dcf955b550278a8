# Translations: po/LANG.po compiled with msgfmt into LANG/LC_MESSAGES/pixelrooms.mo
# beside the binary (the build tree's game finds them there, as the installed
# one finds PREFIX/share/locale), and the desktop entry and the metainfo with
# every translation merged in. scripts/update-po refreshes po/pixelrooms.pot.
find_program(MSGFMT msgfmt REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS PR_LINGUAS REGEX "^[a-zA-Z_]+$")
set(PR_PO_FILES)
foreach(lang ${PR_LINGUAS})
  list(APPEND PR_PO_FILES ${CMAKE_SOURCE_DIR}/po/${lang}.po)
endforeach()

set(locale_dir ${CMAKE_BINARY_DIR}/locale)
set(mo_files)
foreach(lang ${PR_LINGUAS})
  set(mo ${locale_dir}/${lang}/LC_MESSAGES/pixelrooms.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${locale_dir}/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${mo} ${CMAKE_SOURCE_DIR}/po/${lang}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${lang}.po
    COMMENT "Compiling the ${lang} catalogue")
  list(APPEND mo_files ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${lang}/LC_MESSAGES)
endforeach()

set(PR_DESKTOP_FILE ${CMAKE_BINARY_DIR}/${PR_APP_ID}.desktop)
set(PR_METAINFO_FILE ${CMAKE_BINARY_DIR}/${PR_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${PR_DESKTOP_FILE}
  COMMAND ${MSGFMT} --desktop --template=${CMAKE_SOURCE_DIR}/packaging/${PR_APP_ID}.desktop
          -d ${CMAKE_SOURCE_DIR}/po -o ${PR_DESKTOP_FILE}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${PR_APP_ID}.desktop ${PR_PO_FILES} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the desktop entry")
add_custom_command(OUTPUT ${PR_METAINFO_FILE}
  COMMAND ${MSGFMT} --xml --template=${CMAKE_SOURCE_DIR}/packaging/${PR_APP_ID}.metainfo.xml
          -d ${CMAKE_SOURCE_DIR}/po -o ${PR_METAINFO_FILE}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${PR_APP_ID}.metainfo.xml ${PR_PO_FILES} ${CMAKE_SOURCE_DIR}/po/LINGUAS
  COMMENT "Translating the metainfo")
add_custom_target(translations ALL DEPENDS ${mo_files} ${PR_DESKTOP_FILE} ${PR_METAINFO_FILE})
add_dependencies(pixelrooms translations)
