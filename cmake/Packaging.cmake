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
# The package's documents name the maker the build was configured for (HV_MAKER_* in the
# top-level CMakeLists.txt), as the window does.
set(HV_PACKAGE_MAINTAINER "${HV_MAKER_NAME} <${HV_MAKER_EMAIL}>")
set(HV_CONFIGURED_DIR ${CMAKE_CURRENT_BINARY_DIR}/configured)
foreach(document changelog copyright ${HV_APP_ID}.metainfo.xml)
    configure_file(${HV_DATA_DIR}/${document}.in ${HV_CONFIGURED_DIR}/${document} @ONLY)
endforeach()

install(FILES ${HV_CONFIGURED_DIR}/${HV_APP_ID}.metainfo.xml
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
hv_gzip(${HV_CONFIGURED_DIR}/changelog changelog)
install(FILES ${HV_GZIP_DIR}/changelog.gz DESTINATION ${HV_DEBIAN_DOC_DIR})
# The user's part of the README: installing, the first start, ports, 通信诊断, the command line.
hv_gzip(${HV_DATA_DIR}/README README)
install(FILES ${HV_GZIP_DIR}/README.gz DESTINATION ${HV_DEBIAN_DOC_DIR})
add_custom_target(hv_packaging_files ALL DEPENDS ${HV_GZIPPED})

# The gateway as a service: a template unit, an instance per line, none started by the package.
install(FILES ${HV_DATA_DIR}/systemd/hv7140k-publish@.service DESTINATION /lib/systemd/system)
install(FILES ${HV_DATA_DIR}/systemd/publish.conf.example
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${HV_CONFIGURED_DIR}/copyright DESTINATION ${HV_DEBIAN_DOC_DIR})
if(EXISTS ${HV_DATA_DIR}/lintian-overrides)
    install(FILES ${HV_DATA_DIR}/lintian-overrides
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME hv7140k-tool)
endif()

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
# The window's texts are Chinese: without a font that has the characters, every one of them is a
# box. Any of the common CJK fonts will do. Qt's own words in Chinese (the file dialogs, the
# buttons of its boxes) come with qt6-translations-l10n. The platform plugins are only a
# recommendation of libqt6gui6; hv7140k-sim and hv7140k run without them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-noto-cjk | fonts-wqy-microhei | fonts-wqy-zenhei | fonts-arphic-ukai | fonts-arphic-uming, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The gateways' instances stopped and disabled when the package goes.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${HV_DATA_DIR}/debian/postinst ${HV_DATA_DIR}/debian/prerm ${HV_DATA_DIR}/debian/postrm)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
