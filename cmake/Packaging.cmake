# The Debian package, made by scripts/package.sh with CPack: everything the
# install rules put under the prefix, installed under /usr. Depends comes from
# the shared libraries the binaries use (dpkg-shlibdeps) and the General MIDI
# SoundFont the MIDI plug-in plays through.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintonia)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "The Tintonia developers <tintonia@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "design colour schemes from chords and music")
set(CPACK_PACKAGE_DESCRIPTION "Tintonia is a colour-design program built on one idea: a pitch is a colour.
 Chords become colour schemes, music that plays (WAVE, MPEG audio, MIDI,
 audio CD) is analysed into coloured voices, and schemes are adjusted, kept
 as favourites, exported as palettes for other programs and painted onto
 pictures and drawings. The companion tool tintonia-cli does the same work
 from the command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tintonia.example.org/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Our own libraries live beside the program in lib/tintonia.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# FluidSynth is opened at run time when the first synthesiser is made, so the
# shared-library scan cannot see it: it is named here.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfluidsynth3, timgm6mb-soundfont | fluid-soundfont-gm | musescore-general-soundfont")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
