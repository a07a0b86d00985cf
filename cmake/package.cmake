# The Debian package: `cpack -G DEB` in the build folder packs what
# `cmake --install` installs. The package installs under the prefix the
# build was configured with, since tremo has the paths of the programs it
# starts built in: configure with -DCMAKE_INSTALL_PREFIX=/usr for a package
# to install on a Debian system (scripts/package.sh does).
set(CPACK_PACKAGE_NAME kivo)
set(CPACK_PACKAGE_VENDOR "kivo toolkit")
set(CPACK_PACKAGE_CONTACT "kivo toolkit developers <kivo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "tools for storing, listing, editing and plotting regularly sampled time series")
set(CPACK_PACKAGE_DESCRIPTION
  "A series lives in a bottle, a binary file with a 40-byte header and the samples.
kivo plots, lists or describes bottles, ASCII numbers and raw binary values on a
Tektronix 4010/4014 terminal or into a file, driven by a keyword command line;
kivoed edits a bottle with the terminal's crosshair; tremo plots earthquake
catalogues through a question-and-answer dialogue; mkbot, bdump, f2dbot, f2ibot,
ibconv and pbdecode make, list and convert bottles; tek2svg turns a plot stream
into an SVG picture.")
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
