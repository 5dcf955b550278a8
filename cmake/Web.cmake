# The browser build (Emscripten): the libraries come from the prefix that
# scripts/web builds from Debian's source packages, under the target names
# the desktop build gets from find_package and pkg-config.
if(NOT PR_WEB_PREFIX OR NOT EXISTS "${PR_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "PR_WEB_PREFIX must name the prefix scripts/web builds (got '${PR_WEB_PREFIX}')")
endif()
set(P "${PR_WEB_PREFIX}")

function(pr_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${ARGN})
    list(APPEND libs "${P}/lib/${l}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${P}/include;${P}/include/SDL2"
                                           INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

pr_web_target(PkgConfig::SDL2 libSDL2_mixer.a libSDL2_ttf.a libfreetype.a libSDL2.a libpng16.a libz.a)
pr_web_target(PNG::PNG libpng16.a libz.a)
pr_web_target(ZLIB::ZLIB libz.a)
pr_web_target(JPEG::JPEG libjpeg.a)
pr_web_target(Freetype::Freetype libfreetype.a libpng16.a libz.a)
pr_web_target(SQLite::SQLite3 libsqlite3.a)
pr_web_target(PkgConfig::GIFLIB libgif.a)
# No cairo (the printable sheet says it is not available) and no libcurl
# (HttpClient goes through the browser's fetch).
add_library(PkgConfig::CAIRO INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# nlohmann/json is header-only: the host's headers, without the rest of /usr/include.
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/web-include")
if(NOT EXISTS "${CMAKE_BINARY_DIR}/web-include/nlohmann")
  file(CREATE_LINK /usr/include/nlohmann "${CMAKE_BINARY_DIR}/web-include/nlohmann" SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/web-include")

include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/include")
# -Wshadow=local is g++'s.
add_compile_options(-Wno-unknown-warning-option)

# Exceptions are caught in the game (JSON, threads that cannot start).
# Coroutines hand over with tail calls (every browser of the last years has them).
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call)

# The game target's browser settings; called after it is defined.
function(pr_web_executable target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".html")
  set(shell "${CMAKE_SOURCE_DIR}/web/shell.html")
  # The catalogues go into the page's files at /locale, as beside the desktop binary.
  find_program(MSGFMT msgfmt REQUIRED)
  file(STRINGS "${CMAKE_SOURCE_DIR}/po/LINGUAS" linguas REGEX "^[a-zA-Z_]+$")
  set(mo_files)
  foreach(lang ${linguas})
    set(mo "${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/pixelrooms.mo")
    add_custom_command(OUTPUT "${mo}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES"
      COMMAND ${MSGFMT} --check -o "${mo}" "${CMAKE_SOURCE_DIR}/po/${lang}.po"
      DEPENDS "${CMAKE_SOURCE_DIR}/po/${lang}.po"
      COMMENT "Compiling the ${lang} catalogue")
    list(APPEND mo_files "${mo}")
  endforeach()
  add_custom_target(web_translations DEPENDS ${mo_files})
  add_dependencies(${target} web_translations)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${mo_files}")
  target_link_options(${target} PRIVATE
    "--shell-file=${shell}"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "--preload-file=${CMAKE_BINARY_DIR}/locale@/locale"
    "--js-library=${CMAKE_SOURCE_DIR}/web/library.js"
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sTOTAL_STACK=8388608
    -sFORCE_FILESYSTEM=1
    -sMAX_WEBGL_VERSION=2
    -sMINIFY_HTML=0  # Debian's emcc calls its html minifier wrongly
    # The probes live in a library object nothing else pulls in.
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free','_pr_web_point_of','_pr_web_tiles_of','_pr_web_paint_bench','_pr_web_http_get','_pr_web_http_result']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall','cwrap','UTF8ToString','stringToUTF8','lengthBytesUTF8','addRunDependency','removeRunDependency']")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${shell};${CMAKE_SOURCE_DIR}/web/library.js")
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${assets}")
endfunction()
