# What a Debian package needs besides the program: compressed man pages,
# the copyright file and changelog, and the CPack settings (cd build && cpack).
include(GNUInstallDirs)

# Everything belongs to the package qarnwell but the debug symbols, which
# go to qarnwell-dbg.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME main)

set(QARN_MAINTAINER "the Qarnwell authors <authors@qarnwell.org>"
    CACHE STRING "The package's maintainer, a name with an address")

# Compressed as Debian wants them; -n keeps names and times out of the
# header, so the same source gives the same bytes.
function(qarn_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9nc \"$0\" > \"$1\"" ${source} ${output}
    DEPENDS ${source} VERBATIM)
endfunction()

function(qarn_install_man page)
  get_filename_component(name ${page} NAME)
  set(out ${CMAKE_BINARY_DIR}/man/${name}.gz)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
  qarn_gzip(${page} ${out})
  add_custom_target(man_${name} ALL DEPENDS ${out})
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

# A program goes in stripped; its debug symbols go to the dbg component,
# under lib/debug/.build-id where debuggers find them.
function(qarn_install_program target destination)
  set(stripped ${CMAKE_BINARY_DIR}/stripped/${target})
  set(symbols ${CMAKE_BINARY_DIR}/debug-symbols/${target})
  add_custom_command(OUTPUT ${stripped}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -DSTRIPPED=${stripped} -DDEBUG_ROOT=${symbols}
            -P ${PROJECT_SOURCE_DIR}/pkg/split-debug.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/pkg/split-debug.cmake VERBATIM)
  add_custom_target(stripped_${target} ALL DEPENDS ${stripped})
  install(PROGRAMS ${stripped} DESTINATION ${destination})
  install(DIRECTORY ${symbols}/ DESTINATION lib/debug COMPONENT dbg)
endfunction()

# The changelog's first entry names the version being built.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog QARN_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT QARN_CHANGELOG_TOP MATCHES "^qarnwell \\(${PROJECT_VERSION}-([0-9]+)\\) ")
  message(FATAL_ERROR "pkg/changelog: the first entry must be qarnwell (${PROJECT_VERSION}-N), not: ${QARN_CHANGELOG_TOP}")
endif()
set(QARN_PACKAGE_RELEASE ${CMAKE_MATCH_1})

set(QARN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/qarnwell)
qarn_gzip(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_target(package_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${QARN_DOC_DIR})
install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qarnwell-dbg COMPONENT dbg)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL main dbg)
set(CPACK_PACKAGE_NAME qarnwell)
set(CPACK_PACKAGE_CONTACT "${QARN_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QARN_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_DEBIAN_MAIN_PACKAGE_NAME qarnwell)
set(CPACK_DEBIAN_MAIN_PACKAGE_SECTION utils)
file(READ ${CMAKE_CURRENT_LIST_DIR}/description QARN_DESCRIPTION)
# Each description's first line is its summary.
set(CPACK_COMPONENT_MAIN_DESCRIPTION "${QARN_DESCRIPTION}")
set(CPACK_DEBIAN_MAIN_PACKAGE_SHLIBDEPS ON)
# What Qt loads at run time, which the libraries' links do not show: the
# SVG image plugin for the icon and the platform plugins.
if(QARN_BUILD_GUI)
  set(CPACK_DEBIAN_MAIN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins")
  # Qt's own texts (the buttons of message boxes) in the user's language.
  set(CPACK_DEBIAN_MAIN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
endif()

set(CPACK_DEBIAN_DBG_PACKAGE_NAME qarnwell-dbg)
set(CPACK_DEBIAN_DBG_PACKAGE_SECTION debug)
set(CPACK_DEBIAN_DBG_PACKAGE_DEPENDS "qarnwell (= ${PROJECT_VERSION}-${QARN_PACKAGE_RELEASE})")
set(CPACK_COMPONENT_DBG_DESCRIPTION "debug symbols for qarnwell
The debug symbols of the programs in the package qarnwell (qarn, qarnctl and
its helper), for debuggers and for reading crash reports.")
include(CPack)
