# The Debian package: `cpack -G DEB` in the build folder packs what
# `cmake --install` installs. The package installs under the prefix the
# build was configured with, since tremo has the paths of the programs it
# starts built in: configure with -DCMAKE_INSTALL_PREFIX=/usr for a package
# to install on a Debian system (scripts/package.sh does).
set(CPACK_PACKAGE_NAME kivo)
set(CPACK_PACKAGE_VENDOR "kivo toolkit")
# The package's Maintainer field: a name and a mail address whose host is a
# domain name (lintian refuses one such as localhost).
set(KIVO_MAINTAINER "Kivo Developers <kivo-devel@lists.example.org>" CACHE STRING
  "Maintainer of the Debian package: Name <address>")
set(CPACK_PACKAGE_CONTACT "${KIVO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "tools for storing, listing, editing and plotting regularly sampled time series")
# Lines of at most 79 characters: the control file indents each by one and
# lintian takes 80.
if(TARGET ms2bot)
  set(kivo_mseed "; ms2bot turns miniSEED records into bottles")
endif()
set(CPACK_PACKAGE_DESCRIPTION
  "A series lives in a bottle, a binary file with a 40-byte header and the
samples. kivo plots, lists or describes bottles, ASCII numbers and raw
binary values, driven by a keyword command line: on a Tektronix 4010/4014
terminal or xterm's Tek window, as a sixel or kitty graphics image on a
terminal that shows one, or into an SVG picture. kivoed edits a bottle with
the terminal's crosshair; tremo plots earthquake catalogues through a
question-and-answer dialogue; tek2svg turns a plot stream into an SVG or
PNG picture. mkbot, bdump, f2dbot, f2ibot, ibconv and pbdecode make, list
and convert bottles${kivo_mseed}.")
# Beside the README: the licence in Debian's machine-readable form, and the
# changelog, gzipped. The version has no Debian revision (the packaging is
# part of the tree), so lintian takes the package as native and looks for
# changelog.gz, not changelog.Debian.gz.
include(cmake/gzip.cmake)
install(FILES debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
kivo_gzip(${PROJECT_BINARY_DIR}/changelog.gz ${PROJECT_SOURCE_DIR}/debian/changelog)
add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The library dependencies (libc6, libstdc++6, libgcc-s1) are read off the
# programs by dpkg-shlibdeps (Debian package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# kivo's show keyword runs file(1) on an input that is not a bottle.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS file)
include(CPack)
