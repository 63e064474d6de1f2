# Installed layout: <prefix>/bin/vandrel beside <prefix>/share/vandrel/ressources, which the
# program recognises as the packaged layout. Installing builds nothing but what it installs
# (scripts/package builds those targets first).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(GNUInstallDirs)

# The man page and the package's changelog, compressed as Debian wants them.
set(PACKAGE_DOCS ${PROJECT_BINARY_DIR}/packaging)
add_custom_command(
    OUTPUT ${PACKAGE_DOCS}/vandrel.1.gz ${PACKAGE_DOCS}/changelog.Debian.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PACKAGE_DOCS}
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/vandrel.1 > ${PACKAGE_DOCS}/vandrel.1.gz
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog.Debian >
            ${PACKAGE_DOCS}/changelog.Debian.gz
    DEPENDS packaging/vandrel.1 packaging/changelog.Debian
    VERBATIM)
add_custom_target(package-docs ALL
    DEPENDS ${PACKAGE_DOCS}/vandrel.1.gz ${PACKAGE_DOCS}/changelog.Debian.gz)

install(TARGETS vandrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS vandrel-help-viewer RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/vandrel)
# Each program's debug information is kept apart, in <build>/<program>.debug (named in the
# installed program, for gdb), while the package ships them stripped; the compiler's version
# notes go.
foreach(program vandrel vandrel-help-viewer)
    if(program STREQUAL vandrel)
        set(folder ${CMAKE_INSTALL_BINDIR})
    else()
        set(folder ${CMAKE_INSTALL_LIBEXECDIR}/vandrel)
    endif()
    install(CODE "
        set(installed \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/${program})
        execute_process(COMMAND objcopy --only-keep-debug $<TARGET_FILE:${program}>
                                ${PROJECT_BINARY_DIR}/${program}.debug)
        execute_process(COMMAND objcopy --remove-section=.comment
                                --add-gnu-debuglink=${PROJECT_BINARY_DIR}/${program}.debug
                                \${installed})")
endforeach()
install(DIRECTORY ressources DESTINATION ${CMAKE_INSTALL_DATADIR}/vandrel)
install(FILES packaging/vandrel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.vandrel.vandrel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/vandrel-48.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps
        RENAME vandrel.png)
install(FILES packaging/vandrel.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PACKAGE_DOCS}/vandrel.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright ${PACKAGE_DOCS}/changelog.Debian.gz README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vandrel)
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME vandrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vandrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# The project's own domain; packages are signed off by the team's shared address.
set(CPACK_PACKAGE_CONTACT "The Vandrel developers <developers@vandrel.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "translator of texts, files and video subtitles (Arabic interface)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vandrel gathers three tools with an Arabic interface in one window: a text
 translator (type, press Enter, the translation is shown and put on the
 clipboard), a file translator (a UTF-8 file of up to 5000 characters,
 translated and saved as a new file) and a subtitle tool (a YouTube link in,
its transcript saved as JSON or as wrapped plain text).

Translations come from Google Translate's public web endpoint and
transcripts from YouTube; every address and client identity is a setting
that a user can edit.")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://vandrel.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl is loaded on the first request and libcrypto on the first signed-in one, so the
# shared-library scan cannot see them; the headings are drawn in Noto Naskh Arabic.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4 (>= 7.87), libssl3, fonts-noto-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
