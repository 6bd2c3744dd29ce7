# `cpack -G DEB` in a build folder makes the Debian package of what `cmake --install` puts
# under the prefix. The libraries the program links are found by dpkg-shlibdeps; what Qt
# loads at run time is declared here.
set(CPACK_PACKAGE_NAME picture-editor)
set(CPACK_PACKAGE_VENDOR Tolvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lancui Paint, a picture editor")
set(CPACK_PACKAGE_DESCRIPTION
    "Adjust, paint on and annotate pictures, with arrows, shapes, text and callouts that stay editable.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lancui Paint developers <picture-editor@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# TIFF pictures are read by a Qt image plugin; the interface needs a Chinese font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-image-formats-plugins, fonts-noto-cjk | fonts-wqy-microhei, hicolor-icon-theme")
# Qt's own dialog texts in the interface language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
