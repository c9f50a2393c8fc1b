# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-building for arm64 (Raspberry Pi OS 64-bit, Debian 12 arm64) on a Debian build machine,
# with Debian's cross compilers (crossbuild-essential-arm64) and the :arm64 multiarch -dev
# packages; scripts/package --arch arm64 installs them and uses this file. Qt's build tools
# (moc, rcc, uic, lrelease) are the build machine's own; tests run under qemu-user-static.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Debian's multiarch layout, which GNUInstallDirs gives only a native build.
set(CMAKE_INSTALL_LIBDIR lib/aarch64-linux-gnu CACHE PATH "")
# The build machine's pkg-config, told where the arm64 libraries' .pc files are.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
