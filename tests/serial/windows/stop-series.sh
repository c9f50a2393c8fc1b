#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows command line stopped as a person stops it: hv7140k.exe measure under Wine, a
# reading every 100 ms from COM5 into a rows file, gets Ctrl+C (Wine turns SIGINT into the
# console's CTRL_C_EVENT) once two rows are on the disk. It ends in order: its summary, exit
# status 0, and every row in the file whole.
#   stop-series.sh SIM-PORTS [SIM-PORTS-OPTION...] -- HV7140K.EXE
set -euo pipefail

sim_ports=("$1")
shift
while [ "$1" != -- ]; do
  sim_ports+=("$1")
  shift
done
exe=$2
work=$(mktemp -d)
trap 'kill "${runner:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
rows=$work/rows.csv

"${sim_ports[@]}" -- "$exe" measure --port COM5 --interval 100 --csv --output "Z:${rows//\//\\}" \
  >"$work/out" 2>"$work/err" &
runner=$!
lines() { [ -f "$rows" ] && wc -l <"$rows" || echo 0; }
for _ in $(seq 600); do
  [ "$(lines)" -ge 3 ] && break
  kill -0 "$runner" 2>/dev/null || break
  sleep 0.1
done
[ "$(lines)" -ge 3 ] || { echo "FAIL no two rows came:"; cat "$work/err"; exit 1; }
program=$(pgrep -f -n -- "$exe measure --port COM5") ||
  { echo "FAIL the program is not running"; exit 1; }
kill -INT "$program"
status=0
wait "$runner" || status=$?
runner=''

fail=0
check() {
  if eval "$2"; then echo "ok   $1"; else echo "FAIL $1"; fail=1; fi
}
check "it ends with status 0 (it ended with $status)" '[ "$status" -eq 0 ]'
check "it tells its summary" 'grep -q "sent, .* answered" "$work/err"'
check "every row is whole, the last one too" \
  '[ "$(tail -c1 "$rows" | od -An -c | tr -d " ")" = "\n" ] && ! grep -qv "^time,\|,1,.*,ok,$" "$rows"'
[ "$fail" -eq 0 ] || { echo "its standard error:"; cat "$work/err"; echo "its rows:"; cat "$rows"; }
exit "$fail"
