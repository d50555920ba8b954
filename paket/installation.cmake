# Installing Lumor like a desktop application, and the Debian package made from that installation.
#
#   prefix/bin/lumor
#   prefix/share/lumor/programmordner/...          the bundled program folder, read-only; lumor
#                                                  finds it from its own place (see
#                                                  src/sitzung/persoenlicherordner.h)
#   prefix/share/applications/de.lumor.Lumor.desktop
#   prefix/share/icons/hicolor/*/apps/de.lumor.Lumor.{svg,png}
#   prefix/share/metainfo/de.lumor.Lumor.metainfo.xml
#   prefix/share/man/man1/lumor.1.gz
#   prefix/share/doc/lumor/{copyright,changelog.gz}
#   prefix/share/lintian/overrides/lumor
#
# The PNG icons are rendered from the SVG and kept beside it:
#   for s in 16 24 32 48 64 128 256; do
#     rsvg-convert -w $s -h $s paket/icons/de.lumor.Lumor.svg -o paket/icons/de.lumor.Lumor-$s.png
#   done

set(LUMOR_ID de.lumor.Lumor)
set(LUMOR_PAKET ${CMAKE_CURRENT_SOURCE_DIR}/paket)

install(TARGETS lumor RUNTIME DESTINATION bin)
# The whole bundled folder as it is at installation time, so that new examples, lists and worlds
# come along without a change here; only what runs of the examples leave behind stays out.
install(DIRECTORY programmordner/ DESTINATION share/lumor/programmordner
        REGEX "/programme/[^/]*\\.(prot|lgz[0-9]*|krz[0-9]*|var[0-9]*)$" EXCLUDE)
install(FILES ${LUMOR_PAKET}/${LUMOR_ID}.desktop DESTINATION share/applications)
install(FILES ${LUMOR_PAKET}/${LUMOR_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${LUMOR_PAKET}/icons/${LUMOR_ID}.svg DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${LUMOR_PAKET}/icons/${LUMOR_ID}-${size}.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${LUMOR_ID}.png)
endforeach()

# The manual page and the change log as Debian keeps them: compressed without a name or time
# stamp inside.
foreach(doc lumor.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz
    COMMAND gzip -9nc ${LUMOR_PAKET}/${doc} > ${CMAKE_CURRENT_BINARY_DIR}/${doc}.gz
    DEPENDS ${LUMOR_PAKET}/${doc} VERBATIM)
endforeach()
add_custom_target(paketdokumente ALL
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/lumor.1.gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/lumor.1.gz DESTINATION share/man/man1)
install(FILES ${LUMOR_PAKET}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
        DESTINATION share/doc/lumor)
# What lintian need not warn about, with the reasons.
install(FILES ${LUMOR_PAKET}/lintian-overrides DESTINATION share/lintian/overrides RENAME lumor)

# The Debian package (scripts/package). The libraries come from dpkg-shlibdeps; on Debian 12 the
# platform plugins Qt loads at run time (xcb, offscreen) are part of libqt6gui6 among them. What
# helps without being needed is recommended: the Wayland platform (else Qt uses XWayland), Qt's
# own dialogs in the learner's language, the NXC compiler for the NXT robot, a font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "teaching simulator of a computer with associative memories")
# The summary is the synopsis line; this text is the extended description below it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Lumor simulates a computer whose only memories are binary associative
matrices. A learner writes a program in a small German command language,
has it checked, enters it into the matrices and runs it, watches the
matrices, steps and logs the run, and damages the matrices to see how an
associative machine degrades.
.
Started outside a program folder, Lumor works in the learner's personal
program folder ~/Lumor, made on the first start from the bundled examples.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lumor-Entwicklung <lumor@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, nbc, fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/paket)
include(CPack)
