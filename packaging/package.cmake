# `make package`: a .deb of everything `make install` puts in place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quipcanvas)
set(CPACK_PACKAGE_VENDOR "Quipcanvas developers")
set(CPACK_PACKAGE_CONTACT "Quipcanvas developers <quipcanvas@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "put a caption on a picture and make a meme")
# Lines of at most 80 characters, as lintian asks of an extended description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quipcanvas is a small desktop tool for making reaction pictures (memes), with\n"
    "a Chinese user interface: pick a template or open a picture, type and style a\n"
    "caption, drag it into place, and copy the result or save it to the desktop.\n"
    "quipcanvas-cli draws the same pictures from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QC_HOMEPAGE})
# Libraries come from the binaries themselves; what they load at run time is named here: the
# Chinese and emoji faces the captions and controls use and Qt's Chinese dialog texts (the X11
# and offscreen plugins come with libqt6gui6). The native Wayland plugin is only recommended:
# it brings Qt Quick and the compositor libraries, and without it the program runs through
# XWayland.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libheif1 is opened at run time (src/picture/formats/heif_library.h), so dpkg-shlibdeps
# cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libheif1, fonts-noto-cjk, fonts-noto-color-emoji, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# /usr/share/doc/quipcanvas: the machine-readable copyright and the changelog, as every Debian
# package carries them. The project has published no licence yet; QC_LICENSE names it once it
# does.
set(QC_LICENSE "other" CACHE STRING "The licence the copyright file names (a DEP-5 short name)")
set(QC_LICENSE_TEXT " All rights reserved by the Quipcanvas developers." CACHE STRING
    "The licence's text for the copyright file, each line indented by a space")
set(QC_DEB_VERSION ${CPACK_PACKAGE_VERSION})
execute_process(COMMAND date -u -R -d "${QC_RELEASE_DATE} 00:00:00"
    OUTPUT_VARIABLE QC_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(doc ${PROJECT_BINARY_DIR}/packaging/doc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${doc}/copyright @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in ${doc}/changelog.Debian @ONLY)
# -n leaves out the time stamp, so the package is the same on every build.
add_custom_command(OUTPUT ${doc}/changelog.Debian.gz
    COMMAND gzip -9 -n -f -k ${doc}/changelog.Debian
    DEPENDS ${doc}/changelog.Debian
    COMMENT "Compressing the Debian changelog")
add_custom_target(package_docs ALL DEPENDS ${doc}/changelog.Debian.gz)
install(FILES ${doc}/copyright ${doc}/changelog.Debian.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quipcanvas)

include(CPack)
