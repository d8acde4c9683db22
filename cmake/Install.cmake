# Installing and packaging: `cmake --install build --prefix DIR` lays out a tree that runs from
# wherever it is moved to; `cpack` (or the `package` target) turns the same tree into a .deb.
include(GNUInstallDirs)

set(QUIFFLE_APP_ID com.quiffle.game)
set(QUIFFLE_HOMEPAGE "https://quiffle.invalid/" CACHE STRING "Home page named in the AppStream listing")
set(QUIFFLE_SCREENSHOT_URL "https://quiffle.invalid/screenshots" CACHE STRING
  "Web folder holding the docs/ screenshots, as the AppStream listing names them")
set(QUIFFLE_ICON_SIZES 48 64 128 256 512)
set(quiffle_content_dir ${CMAKE_INSTALL_DATADIR}/quiffle/content)
set(quiffle_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quiffle)

# The executable finds its content relative to itself; only a binary in this build folder may
# fall back to the source tree (app/content_root.h).
file(RELATIVE_PATH quiffle_content_relative /${CMAKE_INSTALL_BINDIR} /${quiffle_content_dir})
target_compile_definitions(quiffle_app PRIVATE
  QUIFFLE_CONTENT_RELATIVE="${quiffle_content_relative}" QUIFFLE_BUILD_DIR="${CMAKE_BINARY_DIR}")

# Icons come from our texture generator, one picture per size.
set(icon_root ${CMAKE_BINARY_DIR}/icons/hicolor)
set(icon_files)
foreach(size ${QUIFFLE_ICON_SIZES})
  list(APPEND icon_files ${icon_root}/${size}x${size}/apps/${QUIFFLE_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND texgen --app-icons ${icon_root} ${QUIFFLE_APP_ID} ${QUIFFLE_ICON_SIZES}
  DEPENDS texgen COMMENT "Drawing the application icons")
add_custom_target(quiffle_app_icons ALL DEPENDS ${icon_files})

configure_file(${CMAKE_SOURCE_DIR}/packaging/linux/${QUIFFLE_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${QUIFFLE_APP_ID}.metainfo.xml @ONLY)

# An unwritable prefix fails before anything is copied, with the prefix named.
install(CODE [[
  set(quiffle_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  set(quiffle_probe "${quiffle_root}/.quiffle-install-probe")
  execute_process(COMMAND ${CMAKE_COMMAND} -E make_directory "${quiffle_root}" RESULT_VARIABLE made ERROR_QUIET)
  execute_process(COMMAND ${CMAKE_COMMAND} -E touch "${quiffle_probe}" RESULT_VARIABLE touched ERROR_QUIET)
  if(NOT made EQUAL 0 OR NOT touched EQUAL 0)
    message(FATAL_ERROR "quiffle: cannot write to the install prefix '${quiffle_root}'; "
      "choose one you may write to (cmake --install build --prefix DIR) or install with the rights for it")
  endif()
  file(REMOVE "${quiffle_probe}")
]])

install(TARGETS quiffle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${quiffle_content_dir})
install(FILES packaging/linux/${QUIFFLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${QUIFFLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${icon_root}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# Licence texts: the bundled font's, and each linked or compiled-in library's as its Debian
# package states it (scripts/setup.sh installs every one of these packages).
install(FILES content/Fonts/DejaVuSans-Bold.LICENSE.txt DESTINATION ${quiffle_doc_dir}/licenses
  RENAME font-dejavu.txt)
set(quiffle_licensed_packages
  libsdl2-dev libepoxy-dev libbullet-dev libmpg123-dev libkissfft-dev libcurl4-openssl-dev
  libsqlite3-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libstb-dev libfreetype-dev libcli11-dev
  libglm-dev libsystemd-dev)
foreach(package ${quiffle_licensed_packages})
  set(copyright /usr/share/doc/${package}/copyright)
  if(EXISTS ${copyright})
    install(FILES ${copyright} DESTINATION ${quiffle_doc_dir}/licenses RENAME ${package}.txt)
  else()
    message(WARNING "No licence text for ${package} (${copyright}); the installed tree will lack it")
  endif()
endforeach()

# The Debian package: run-time dependencies come from dpkg-shlibdeps on the executable.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quiffle)
set(CPACK_PACKAGE_VENDOR "The Quiffle developers")
set(CPACK_PACKAGE_CONTACT "The Quiffle developers <support@quiffle.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-finger arcade game: steer a ball down a track that moves to the music")
set(CPACK_PACKAGE_DESCRIPTION "A ball rolls down a track while a song plays; drag to steer. Blocks in the\
 ball's colour can be pushed aside, blocks in the enemy colour end the run.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUIFFLE_HOMEPAGE})
set(CPACK_STRIP_FILES ON)
include(CPack)
