# Installation and the Debian package.
#
# `cmake --install` lays the launcher out the way a Linux desktop finds it:
# the program in bin/, its menu entry in share/applications/, the icon in the
# hicolor theme at each size it is drawn in, and the AppStream metadata that
# software centres show. Every file is named after the application id, which
# ties the three together (the entry's Icon= key, the metadata's launchable).
# `cpack` turns the same layout into a .deb.

include(GNUInstallDirs)

set(QLM_APP_ID org.quillmoor.launcher)
set(QLM_DESKTOP_ENTRY ${PROJECT_SOURCE_DIR}/resources/${QLM_APP_ID}.desktop)
set(QLM_METAINFO ${PROJECT_SOURCE_DIR}/resources/${QLM_APP_ID}.metainfo.xml)
set(QLM_ICON_SIZES 16 32 48 64 128)

install(TARGETS quillmoor-launcher RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QLM_DESKTOP_ENTRY}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QLM_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size IN LISTS QLM_ICON_SIZES)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icon-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${QLM_APP_ID}.png)
endforeach()

if(QLM_BUILD_TESTS)
  # The validators come from Debian's desktop-file-utils and appstream, which
  # tools/install-deps.sh installs. Without them the tests fail and say why,
  # rather than pass without having looked at anything.
  foreach(qlm_tool desktop-file-validate appstreamcli)
    string(MAKE_C_IDENTIFIER "QLM_${qlm_tool}" qlm_tool_var)
    string(TOUPPER "${qlm_tool_var}" qlm_tool_var)
    find_program(${qlm_tool_var} ${qlm_tool})
    if(NOT ${qlm_tool_var})
      set(${qlm_tool_var} sh -c
          "echo '${qlm_tool} is missing: run tools/install-deps.sh' >&2 && false"
          --)
    endif()
  endforeach()
  find_program(QLM_IDENTIFY identify)

  add_test(NAME desktop_entry_valid
           COMMAND ${QLM_DESKTOP_FILE_VALIDATE} ${QLM_DESKTOP_ENTRY})
  # --strict fails on warnings and informational notes too, not only errors.
  add_test(NAME appstream_metainfo_valid
           COMMAND ${QLM_APPSTREAMCLI} validate --no-net --strict
                   ${QLM_METAINFO})
  # The metadata names the release it describes, which must be this one.
  add_test(NAME appstream_release_is_project_version
           COMMAND sh -c [[
             grep -q "<release version=\"$1\"" "$2" ||
               { echo "$2 has no <release> of version $1" >&2; exit 1; }]]
             -- ${PROJECT_VERSION} ${QLM_METAINFO})

  # What `cmake --install` lays out must hang together: the metadata's
  # launchable is an installed desktop entry, the entry's icon is installed.
  set(QLM_INSTALL_CHECK_DIR ${PROJECT_BINARY_DIR}/install-check)
  add_test(NAME install_tree_stage
           COMMAND sh -c "rm -rf \"$1\" && \"$2\" --install \"$3\" --prefix \"$1/usr\""
                   -- ${QLM_INSTALL_CHECK_DIR} ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR})
  set_tests_properties(install_tree_stage PROPERTIES
                       FIXTURES_SETUP qlm_install_tree)
  set(qlm_share ${QLM_INSTALL_CHECK_DIR}/usr/${CMAKE_INSTALL_DATADIR})
  add_test(NAME install_tree_valid
           COMMAND ${QLM_APPSTREAMCLI} validate-tree --no-net --strict
                   ${QLM_INSTALL_CHECK_DIR})
  add_test(NAME installed_desktop_entry_valid
           COMMAND ${QLM_DESKTOP_FILE_VALIDATE}
                   ${qlm_share}/applications/${QLM_APP_ID}.desktop)
  # The entry names the icon by the application id; the theme must hold it at
  # every size, each file drawn at the size of its folder.
  add_test(NAME installed_icons_valid
           COMMAND sh -c [[
             set -e
             share=$1 id=$2 identify=$3; shift 3
             grep -qx "Icon=$id" "$share/applications/$id.desktop" ||
               { echo "the desktop entry's icon is not $id" >&2; exit 1; }
             for size in "$@"; do
               icon=$share/icons/hicolor/${size}x$size/apps/$id.png
               actual=$("$identify" -format %wx%h "$icon")
               [ "$actual" = "${size}x$size" ] ||
                 { echo "$icon is $actual" >&2; exit 1; }
             done]]
             -- ${qlm_share} ${QLM_APP_ID} ${QLM_IDENTIFY} ${QLM_ICON_SIZES})
  set_tests_properties(install_tree_valid installed_desktop_entry_valid
                       installed_icons_valid
                       PROPERTIES FIXTURES_REQUIRED qlm_install_tree)
  set_tests_properties(desktop_entry_valid appstream_metainfo_valid
                       appstream_release_is_project_version install_tree_stage
                       install_tree_valid installed_desktop_entry_valid
                       installed_icons_valid PROPERTIES LABELS unit)
endif()

# The Debian package. dpkg-shlibdeps (dpkg-dev) works out the runtime
# libraries the program links against, so the dependencies follow the build
# and never name a -dev package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmoor-launcher)
set(CPACK_PACKAGE_VENDOR "Quillmoor launcher developers")
set(CPACK_PACKAGE_CONTACT
    "Quillmoor launcher developers <launcher@quillmoor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "settings launcher for the game Quillmoor")
set(CPACK_PACKAGE_DESCRIPTION
    "The settings launcher of the PC edition of the game Quillmoor. It does not
start the game: it edits the settings file that the game reads, QLM.ini. One
window sets the video mode, full screen, pausing in the background and the
game language, and binds eleven game actions to keyboard keys and controller
buttons. Saving keeps every line of the file the launcher does not manage.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL2 is loaded at run time (at the first controller capture), so the
# library scan cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0 (>= 2.0.12)")
# "Open INI in notepad" hands the file to xdg-open; without it only that
# button fails.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
