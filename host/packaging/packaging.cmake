# Installation layout and the Debian package: `cpack -G DEB` in the build
# folder (`make package` at the root) writes obrivo_<version>_amd64.deb.
include(GNUInstallDirs)

set(OBRIVO_APP_ID com.lunavec.quadrilo)
# Who answers for the package: the control file's maintainer, the changelog's
# signature and the copyright file's contact. A placeholder until the real
# address is known; set it here or with -DOBRIVO_MAINTAINER=... .
set(OBRIVO_MAINTAINER "lunavec <obrivo@lunavec.com>" CACHE STRING "Package maintainer, as \"Name <address>\"")
set(PACKAGING_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(PACKAGING_OUT "${CMAKE_CURRENT_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${PACKAGING_OUT}")
configure_file("${PACKAGING_DIR}/changelog.in" "${PACKAGING_OUT}/changelog" @ONLY)
configure_file("${PACKAGING_DIR}/copyright.in" "${PACKAGING_OUT}/copyright" @ONLY)
configure_file("${PACKAGING_DIR}/obrivo.1.in" "${PACKAGING_OUT}/obrivo.1" @ONLY)
configure_file("${PACKAGING_DIR}/${OBRIVO_APP_ID}.metainfo.xml.in" "${PACKAGING_OUT}/${OBRIVO_APP_ID}.metainfo.xml" @ONLY)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS obrivo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES "${PACKAGING_DIR}/${OBRIVO_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES "${PACKAGING_OUT}/${OBRIVO_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon theme: the packaging icons by size, and the logo as the scalable one.
set(ICONS "${CMAKE_CURRENT_SOURCE_DIR}/icons")
set(HICOLOR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES "${ICONS}/32x32.png" DESTINATION ${HICOLOR}/32x32/apps RENAME ${OBRIVO_APP_ID}.png)
install(FILES "${ICONS}/128x128.png" DESTINATION ${HICOLOR}/128x128/apps RENAME ${OBRIVO_APP_ID}.png)
install(FILES "${ICONS}/128x128@2x.png" DESTINATION ${HICOLOR}/256x256/apps RENAME ${OBRIVO_APP_ID}.png)
install(FILES "${CMAKE_CURRENT_SOURCE_DIR}/../resources/obrivo.svg" DESTINATION ${HICOLOR}/scalable/apps
        RENAME ${OBRIVO_APP_ID}.svg)

# Debian wants the changelog and the manual page compressed, without a time stamp.
find_program(GZIP gzip REQUIRED)
foreach(pair "${PACKAGING_OUT}/changelog;changelog.gz" "${PACKAGING_OUT}/obrivo.1;obrivo.1.gz")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(
    OUTPUT "${PACKAGING_OUT}/${target}"
    COMMAND ${GZIP} -9nc "${source}" > "${PACKAGING_OUT}/${target}"
    DEPENDS "${source}")
  list(APPEND PACKAGING_GENERATED "${PACKAGING_OUT}/${target}")
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${PACKAGING_GENERATED})
install(FILES "${PACKAGING_OUT}/obrivo.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES "${PACKAGING_OUT}/copyright" "${PACKAGING_OUT}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME obrivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR lunavec)
set(CPACK_PACKAGE_CONTACT "${OBRIVO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop project planner of weighted steps")
set(CPACK_PACKAGE_DESCRIPTION "\
Obrivo plans client projects as ordered lists of weighted steps for a
small team. Running projects show their progress in percent, and an open
project's steps can be worked on as a list, a Kanban board or a Gantt
timeline with deadline colours. Templates create new projects, and
clients carry Brazilian CPF or CNPJ numbers. The interface is in
Brazilian Portuguese, and the data stays on the computer.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
