# Installing and packaging: `cmake --install` puts the programs in bin/, the data directory in
# share/voxtrel/ (found from the binary's own place, text/data_directory.h), the man page, the desktop
# entry and the icons in their usual places; `cpack -G DEB` makes the Debian package of the same tree.
include(GNUInstallDirs)

set(VOXTREL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/voxtrel)
# The data folder as the binaries find it: relative to their own folder, so that a tree unpacked anywhere
# (dpkg-deb -x, a staging root) finds its own data.
file(RELATIVE_PATH voxtrel_data_relative ${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${VOXTREL_INSTALL_DATADIR})
target_compile_definitions(voxtrel_text PRIVATE VOXTREL_INSTALL_DATA_RELATIVE="${voxtrel_data_relative}")
target_compile_definitions(voxtrel-cli PRIVATE VOXTREL_VERSION="${PROJECT_VERSION}")

foreach(program voxtrel voxtrel-cli voxtrel-cli-picture)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The data directory: everything under resources/ but what goes to the desktop's own places.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/ DESTINATION ${VOXTREL_INSTALL_DATADIR}
        PATTERN desktop EXCLUDE PATTERN man EXCLUDE)

# Debian keeps man pages compressed (gzip -n: no name or time inside, so the package is reproducible).
set(voxtrel_man_pages)
foreach(page voxtrel.1 voxtrel-cli.1)
  set(source ${CMAKE_SOURCE_DIR}/resources/man/${page})
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9 -n -c ${source} > ${gz}
    DEPENDS ${source} VERBATIM)
  list(APPEND voxtrel_man_pages ${gz})
endforeach()
add_custom_target(voxtrel_man ALL DEPENDS ${voxtrel_man_pages})
install(FILES ${voxtrel_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/resources/desktop/voxtrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/desktop/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

set(CPACK_PACKAGE_NAME voxtrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Voxtrel")
set(CPACK_PACKAGE_CONTACT "Voxtrel developers <voxtrel@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "speech-analysis workstation for phonetics (Mandarin)")
set(CPACK_PACKAGE_DESCRIPTION "Voxtrel records or opens a recording and analyses a marked stretch in place: \
spectrograms, LPC and cepstra, formants, pitch tracks with hand correction, vowel charts, tone and \
duration statistics, intonation, labels, electropalatography and resynthesis. Its interface is in \
Chinese; voxtrel-cli runs the analyses in batch.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries come from dpkg-shlibdeps; the fonts are what the program draws its Chinese texts with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, fonts-wqy-microhei, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")
set(CPACK_GENERATOR DEB)
include(CPack)
