#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where hv7140k.exe finds comm.set under Wine: in the program's own folder where one is there
# (the portable zip), else in %APPDATA%\hv7140k-tool. Each names a port: COM5, where the
# simulator answers, or COM9, which is not there; a reading without --port tells which was read.
#   settings-folder.sh SIM-PORTS [SIM-PORTS-OPTION...] -- HV7140K.EXE
set -euo pipefail

sim_ports=("$1")
shift
prefix=''
while [ "$1" != -- ]; do
  [ "$1" = --prefix ] && prefix=$2
  sim_ports+=("$1")
  shift
done
exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A folder of its own for the program, as the zip unpacks it; Wine finds the DLLs on its path.
cp "$exe" "$work/"
portable=$work/$(basename "$exe")
roaming="$prefix/drive_c/users/$(id -un)/AppData/Roaming/hv7140k-tool"
mkdir -p "$roaming"
trap 'rm -rf "$work" "$roaming/comm.set"' EXIT

fail=0
# expect WHAT SUBSTRING: a reading without --port, its output holding SUBSTRING.
expect() {
  local output
  output=$("${sim_ports[@]}" -- "$portable" measure 2>&1 || true)
  if grep -q -- "$2" <<<"$output"; then
    echo "ok   $1"
  else
    echo "FAIL $1:"
    sed 's/^/     /' <<<"$output" | head -5
    fail=1
  fi
}

printf '9,9600\r\n' >"$roaming/comm.set"
printf '5,9600\r\n' >"$work/comm.set"
expect "the comm.set beside the program comes first" "moisture"
rm "$work/comm.set"
expect "without one there, the one in %APPDATA% is read" "COM9"
exit "$fail"
