#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# soil fit --plot on Windows, whose build has no plot: the calibration is written, the plot is
# not, and the command says why in one line and ends as a failed step after the sensor does.
#   soil-fit-without-plot.sh SAMPLES.CSV WINE-RUN [WINE-RUN-OPTION...] HV7140K.EXE
set -euo pipefail

samples=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

status=0
out=$("$@" soil fit "$(windows_path "$samples")" --out "$(windows_path "$work/cal.json")" \
  --plot "$(windows_path "$work/cal.png")" 2>&1) || status=$?
out=$(tr -d '\r' <<<"$out")
echo "$out"
[ "$status" -eq 4 ] || { echo "FAIL: exit status $status, not 4"; exit 1; }
[ -s "$work/cal.json" ] || { echo "FAIL: no calibration written"; exit 1; }
[ ! -e "$work/cal.png" ] || { echo "FAIL: a plot file was made"; exit 1; }
grep -qx 'hv7140k: the plot is not drawn: this build has no plot; soil fit --plot needs the build for Linux' \
  <<<"$out" || { echo "FAIL: not told why the plot is not drawn"; exit 1; }
echo "ok   calibration written, plot told as not drawn, exit 4"
