# Installing like a Linux game: the binary in bin/ (app/CMakeLists.txt), its pictures in
# share/zarvik (found from the binary as ../share/zarvik), a desktop entry and an icon drawn
# from the pixel art at build time; `cpack -G DEB` makes a Debian package of it all.
# Included once, at the end of the top-level CMakeLists.txt.
include(GNUInstallDirs)

install(FILES ${PROJECT_SOURCE_DIR}/assets/palette.txt ${PROJECT_SOURCE_DIR}/assets/contrast.txt
              ${PROJECT_SOURCE_DIR}/assets/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/zarvik)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/sprites DESTINATION ${CMAKE_INSTALL_DATADIR}/zarvik
        FILES_MATCHING PATTERN "*.txt")
install(FILES ${PROJECT_SOURCE_DIR}/assets/linux/zarvik.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The icon exists when the SDL front end was built (zarvik_icon draws it).
install(FILES ${PROJECT_BINARY_DIR}/zarvik.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
        OPTIONAL)

set(CPACK_PACKAGE_NAME "zarvik")
set(CPACK_PACKAGE_VENDOR "The Zarvik team")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "The Zarvik team <zarvik@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# The shared libraries come from dpkg-shlibdeps; the font is read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A turn-based prison-break tactics game.\n Guide the prisoner out through ten levels of guards, traps and locked doors,\n one card at a time.")
include(CPack)
