#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows downloads as a technician gets them, under Wine in a prefix and home of their own
# and on a virtual screen: the zip unpacked into a folder of another name runs its programs; the
# installer installs silently for the user, puts its Start-menu entry and uninstaller in place,
# and its programs run with nothing but the installed folder; the uninstaller then removes it
# all and leaves the user's folders and registry as they were.
#
#   tst_downloads.sh BUILD_DIR      (after scripts/package --windows)
set -euo pipefail

build=$(cd "$1" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="hv7140k-tool-$version-windows-x64"
work="$build/test-downloads"
rm -rf "$work"
mkdir -p "$work"
# No DLL folders of the build: the downloads bring their own.
: >"$work/no-dlls"
wine_run=("$root/tests/support/windows/wine-run" --prefix "$work/wine" --dlls "$work/no-dlls")
"${wine_run[@]}" --init >"$work/init.log" 2>&1 || { cat "$work/init.log"; exit 1; }
export WINEPREFIX=$work/wine
users=$WINEPREFIX/drive_c/users
# What every Windows user's profile has and a new Wine prefix lacks: the folder of per-user
# programs and the key of their uninstallers.
mkdir -p "$users/$(id -un)/AppData/Local/Programs"
"${wine_run[@]}" reg add 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' /f >/dev/null
# The user's settings name a port that is not there: no message box waits for a click.
settings="$users/$(id -un)/AppData/Roaming/hv7140k-tool"
mkdir -p "$settings"
printf '16,9600\r\n' >"$settings/comm.set"

# shellcheck source=../support/check.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/check.sh"
# What a user's profile holds, the temporary folders left out; and the user's registry keys.
profile() {
  find "$users" -path '*/Temp' -prune -o -print | sort
  grep -o '^\[Software\\\\[^]]*' "$WINEPREFIX/user.reg" | sort -u
}
version_of() { # folder
  local out
  out=$("${wine_run[@]}" "$1/bin/hv7140k.exe" --version | tr -d '\r')
  echo "$out"
  grep -qx "hv7140k $version" <<<"$out"
}
tcp_plugin_of() { # folder: a tcp:// line loads the TCP plugin, and Qt Network with it
  local out status=0
  out=$("${wine_run[@]}" "$1/bin/hv7140k.exe" measure --port tcp://127.0.0.1:1 2>&1) || status=$?
  echo "$out"
  [ "$status" -eq 4 ] && grep -q "^hv7140k: tcp://127.0.0.1:1: Connection refused" <<<"$out"
}
window_of() { # folder: the window to its first painted frame, Chinese and English
  local language
  # A wineserver left from a program without a screen would keep the window from its screen.
  wineserver --wait
  for language in zh en; do
    # Wine's own processes end with the program, before the screen goes.
    env -u QT_QPA_PLATFORM HV7140K_QUIT_WHEN_SHOWN=1 timeout 120 \
      xvfb-run -a -s '-screen 0 1280x1024x24' \
      sh -c '"$@"; status=$?; wineserver --wait; exit $status' sh \
      "${wine_run[@]}" "$1/bin/hv7140k-tool.exe" --lang "$language" >"$work/window-$language.log" 2>&1 ||
      { echo "exit status $?"; cat "$work/window-$language.log"; return 1; }
    if grep "missing" "$work/window-$language.log"; then return 1; fi
  done
}

unzip -q "$build/$name.zip" -d "$work/unzipped"
mv "$work/unzipped/$name" "$work/unzipped/any folder"
check "zip: hv7140k --version" version_of "$work/unzipped/any folder"
check "zip: the window shows, in Chinese and in English" window_of "$work/unzipped/any folder"
check "zip: hv7140k finds its TCP plugin" tcp_plugin_of "$work/unzipped/any folder"

wineserver --wait
before=$(profile)
check "installer runs silently" "${wine_run[@]}" "$build/$name-setup.exe" /S
wineserver --wait
installed=$(find "$users" -maxdepth 5 -type d -path '*/AppData/Local/Programs/hv7140k-tool')
check "installed for the user, in AppData\\Local\\Programs" test -n "$installed"
check "installer: hv7140k --version" version_of "$installed"
check "installer: the window shows, in Chinese and in English" window_of "$installed"
check "Start-menu entry" test -n "$(find "$users" -path '*/Start Menu/Programs/HV7140K 传感器工具.lnk')"
check "uninstaller in place" test -f "$installed/uninstall.exe"
check "Apps & features lists it" grep -q 'Uninstall\\\\hv7140k-tool' "$WINEPREFIX/user.reg"

wineserver --wait
check "uninstaller runs silently" "${wine_run[@]}" "$installed/uninstall.exe" /S
wineserver --wait
check "uninstaller leaves nothing behind" diff <(echo "$before") <(profile)

exit $fail
