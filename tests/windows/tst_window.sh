#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows window on a COM port, as a technician's laptop has it: hv-screenshot.exe (the real
# window, as the program shows it) under Wine on a virtual screen, its COM1 a pseudo-terminal with
# the Linux simulator on the other end, takes one measurement in Chinese and one in English and
# saves the window's picture of each. The port is named in HKLM\Software\Wine\Ports before the
# wineserver starts, as Windows lists it (SERIALCOMM); the Linux build's ptymodemlines shim
# answers the modem-line questions that Wine asks of a pseudo-terminal.
#
#   tst_window.sh LINUX_BUILD WINDOWS_BUILD OUT_DIR
set -euo pipefail

linux=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
mkdir -p "$3"
out=$(cd "$3" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
shim=$(find "$linux/tests/support" -name '*ptymodemlines.so' | head -n1)
[ -n "$shim" ] || { echo "tst_window: $linux has no ptymodemlines shim: build it first" >&2; exit 1; }

work="$build/test-window"
rm -rf "$work"
mkdir -p "$work/linux-config"
wine_run=("$root/tests/support/windows/wine-run" --prefix "$work/wine"
  --dlls "$build/windows-dll-folders.txt")
"${wine_run[@]}" --init
export WINEPREFIX=$work/wine

XDG_CONFIG_HOME=$work/linux-config "$linux/bin/hv7140k-sim" --link COM1 --seed 7 \
  >"$work/sim.log" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q '^linked ' "$work/sim.log" && break
  sleep 0.1
done
pty=$(readlink "$work/linux-config/hv7140k-tool/ports/COM1") ||
  { echo "tst_window: the simulator did not start:"; cat "$work/sim.log"; exit 1; } >&2

"${wine_run[@]}" reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$pty" /f >/dev/null
wineserver --kill || true
wineserver --wait
settings="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/hv7140k-tool"
mkdir -p "$settings"
printf '1,9600\r\n' >"$settings/comm.set"

fail=0
for language in zh en; do
  case "$language" in
    zh) picture=screenshot-windows.png ;;
    en) picture=screenshot-windows-en.png ;;
  esac
  rm -f "$out/$picture"
  # The window on Windows' own platform: offscreen draws no text under Wine.
  if env -u QT_QPA_PLATFORM LD_PRELOAD="$shim" timeout 120 \
    xvfb-run -a -s '-screen 0 1280x1024x24' sh -c '"$@"; status=$?; wineserver --wait; exit $status' \
    sh "${wine_run[@]}" "$build/bin/hv-screenshot.exe" "Z:${out//\//\\}\\$picture" "$language" \
    >"$work/window-$language.log" 2>&1 && [ -s "$out/$picture" ]; then
    echo "ok   the window in $language shows a measurement from COM1: $out/$picture"
  else
    echo "FAIL the window in $language shows a measurement from COM1"
    sed 's/^/     /' "$work/window-$language.log"
    fail=1
  fi
done
exit $fail
