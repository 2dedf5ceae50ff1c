# The Debian package: cpack -G DEB in the build folder. Name, version,
# maintainer and home page come from the build settings; Depends is worked
# out from the libraries the programs link (dpkg-shlibdeps, from dpkg-dev).
# The fonts are compiled in, so no font package is needed.
set(CPACK_PACKAGE_NAME tembrix05)
set(CPACK_PACKAGE_VERSION ${TEMBRIX_VERSION})
set(CPACK_PACKAGE_VENDOR "Tembrix")
set(CPACK_PACKAGE_CONTACT "${TEMBRIX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calculator for tempo, note lengths and sound levels")
set(CPACK_PACKAGE_DESCRIPTION
    "Tembrix 2005 is an educational audio tool for musicians and sound engineers.
It converts between beats per minute, seconds and hertz for bars, beats
and note types, between decibel scales and their linear units, and
calculates left to right on 28-digit decimals.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_NAME tembrix05)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TEMBRIX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TEMBRIX_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is opened at run time, only when an update check runs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4")
# The PulseAudio client library, which PipeWire desktops serve as well, is
# opened only when a sound starts; without it the program says so and
# plays nothing.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libpulse0")
set(CPACK_GENERATOR DEB)
include(CPack)
