# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration, manuals and Debian documents, and the CPack set-up for `cpack -G DEB`.
# Included by the top-level CMakeLists.txt after the targets and GNUInstallDirs.

set(HV_DATA_DIR ${PROJECT_SOURCE_DIR}/data)
# The AppStream id; software centres match the desktop file to the metainfo by this name.
set(HV_APP_ID io.github.hv7140k.hv7140k_tool)
# Debian finds a package's copyright and changelog under its own name, whatever DOCDIR says.
set(HV_DEBIAN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/hv7140k-tool)

install(FILES ${HV_DATA_DIR}/${HV_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${HV_DATA_DIR}/${HV_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${HV_DATA_DIR}/icons/hv7140k-tool.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${HV_DATA_DIR}/icons/hicolor/${size}x${size}/apps/hv7140k-tool.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# Debian ships manuals and changelogs compressed. gzip -n leaves out the name and time stamp,
# so that the same sources give the same package bytes.
find_program(HV_GZIP gzip REQUIRED)
set(HV_GZIP_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
set(HV_GZIPPED)
function(hv_gzip source name)
    set(copy ${HV_GZIP_DIR}/${name})
    add_custom_command(
        OUTPUT ${copy}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${HV_GZIP_DIR}
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
        COMMAND ${HV_GZIP} -9nf ${copy}
        DEPENDS ${source}
        COMMENT "Compressing ${name}"
        VERBATIM)
    set(HV_GZIPPED ${HV_GZIPPED} ${copy}.gz PARENT_SCOPE)
endfunction()

set(HV_MAN_PAGES hv7140k-tool.1 hv7140k-sim.1)
# The command-line program's manual comes with the program.
if(EXISTS ${HV_DATA_DIR}/man/hv7140k.1)
    list(APPEND HV_MAN_PAGES hv7140k.1)
endif()
foreach(page IN LISTS HV_MAN_PAGES)
    hv_gzip(${HV_DATA_DIR}/man/${page} ${page})
    install(FILES ${HV_GZIP_DIR}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# A native package (version without a Debian revision) keeps its changelog as changelog.gz.
hv_gzip(${HV_DATA_DIR}/changelog changelog)
install(FILES ${HV_GZIP_DIR}/changelog.gz DESTINATION ${HV_DEBIAN_DOC_DIR})
add_custom_target(hv_packaging_files ALL DEPENDS ${HV_GZIPPED})

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The gateway as a service: a template unit, an instance per line, none started by the package.
install(FILES ${HV_DATA_DIR}/systemd/hv7140k-publish@.service DESTINATION /lib/systemd/system)
install(FILES ${HV_DATA_DIR}/systemd/publish.conf.example
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${HV_DATA_DIR}/copyright DESTINATION ${HV_DEBIAN_DOC_DIR})
if(EXISTS ${HV_DATA_DIR}/lintian-overrides)
    install(FILES ${HV_DATA_DIR}/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME hv7140k-tool)
endif()

set(HV_PACKAGE_MAINTAINER "示例厂商 <support@example.com>"
    CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hv7140k-tool)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${HV_MAKER_NAME})
set(CPACK_PACKAGE_CONTACT ${HV_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "service tool for the HV7140K soil moisture and temperature sensor")
# Debian wraps nothing itself: lines stay under 80 columns, an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
hv7140k-tool talks Modbus RTU over a serial line (RS-485 through a USB
adapter, or a plain serial port) to the HV7140K soil moisture and temperature
sensor. From one window an operator picks the port and baud rate, reads
moisture and temperature once or cyclically, reads and writes the sensor's
seven configuration registers, queries and changes its bus address, and
calibrates its PT100 temperature channel by the two-point method. Every
request and reply is shown as hex text, so the tool doubles as a bus monitor.

For scripts and production lines, hv7140k does the same from the command
line: it measures and logs, configures with verification, finds sensors of
unknown address and rate, and monitors a line that another master drives.

The package also holds hv7140k-sim, a simulated sensor on a pseudo-terminal,
a serial port or TCP, to run and test the tool, or another Modbus master,
without the hardware.]=])

set(CPACK_DEBIAN_PACKAGE_NAME hv7140k-tool)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${HV_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://github.com/hv7140k/hv7140k-tool)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own words in Chinese: the file dialogs, the buttons of its boxes.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The window's texts are Chinese and need a CJK font; the platform plugins are only a
# recommendation of libqt6gui6. Neither is a dependency: hv7140k-sim runs without them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
