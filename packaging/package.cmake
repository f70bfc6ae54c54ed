# `make package`: a .deb of everything `make install` puts in place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quipcanvas)
set(CPACK_PACKAGE_VENDOR "Quipcanvas developers")
set(CPACK_PACKAGE_CONTACT "Quipcanvas developers <quipcanvas@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "put a caption on a picture and make a meme")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quipcanvas is a small desktop tool for making reaction pictures (memes), with a Chinese\n"
    "user interface: pick a template or open a picture, type and style a caption, drag it into\n"
    "place, and copy the result or save it to the desktop. quipcanvas-cli draws the same\n"
    "pictures from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QC_HOMEPAGE})
# Libraries come from the binaries themselves; what they load at run time is named here: the
# Chinese and emoji faces the captions and controls use, Qt's Chinese dialog texts and the
# native Wayland platform plugin (the X11 and offscreen plugins come with libqt6gui6).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk, fonts-noto-color-emoji, qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
