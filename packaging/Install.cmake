# Installation and the Debian package: the binary, the assets, the desktop
# entry, the icon in the usual sizes (drawn at build time by tools/appicon
# from one of the game's pictures), the AppStream metainfo and the
# translations (I18n.cmake).
#   cmake --install BUILD --prefix PREFIX
#   cd BUILD && cpack -G DEB      (from a Release build)
include(GNUInstallDirs)

set(PR_APP_ID org.pixelrooms.PixelRooms)
set(PR_ICON_SIZES 16 24 32 48 64 128 256 512)

add_executable(appicon ${CMAKE_SOURCE_DIR}/tools/appicon/main.cpp)
target_compile_options(appicon PRIVATE ${PR_WARNINGS})
target_link_libraries(appicon PRIVATE pr_assets)

set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(s ${PR_ICON_SIZES})
  list(APPEND icon_files ${icon_dir}/${s}x${s}.png)
endforeach()
set(icon_picture ${CMAKE_SOURCE_DIR}/assets/levels/Room_1)
add_custom_command(OUTPUT ${icon_files}
  COMMAND appicon ${icon_picture}/color/1.png ${icon_picture}/gray/1.png ${icon_dir} ${PR_ICON_SIZES}
  DEPENDS appicon ${icon_picture}/color/1.png ${icon_picture}/gray/1.png
  COMMENT "Drawing the desktop icons")
add_custom_target(icons ALL DEPENDS ${icon_files})
# Installing needs them; the install test builds only what the game needs.
add_dependencies(pixelrooms icons)

install(TARGETS pixelrooms RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The game looks for its assets in ../share/pixelrooms/assets from the binary.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pixelrooms/assets
        PATTERN "README.md" EXCLUDE)
include(${CMAKE_CURRENT_LIST_DIR}/I18n.cmake)
install(FILES ${PR_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PR_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(s ${PR_ICON_SIZES})
  install(FILES ${icon_dir}/${s}x${s}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${s}x${s}/apps
          RENAME ${PR_APP_ID}.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME pixelrooms)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "The Pixel Rooms developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Colour-by-number pixel pictures that furnish cosy rooms")
set(CPACK_PACKAGE_CONTACT "The Pixel Rooms developers <pixelrooms@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# dpkg-shlibdeps names the Debian library packages the binary links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL_mixer, libcurl and cairo are opened when first needed, which
# dpkg-shlibdeps cannot see (the versions bring the functions the game binds).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-mixer-2.0-0 (>= 2.6), libcurl4 (>= 7.85), libcairo2 (>= 1.16), libfontconfig1")
# Opening web addresses and the photo dialog use these when present.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "zenity | kdialog")
include(CPack)
