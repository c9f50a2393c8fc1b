# SPDX-License-Identifier: GPL-3.0-or-later
# The tool idle with its port open and nothing polling: CPU time (clock ticks) and context
# switches of all its threads over IDLE_SECONDS, from /proc.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches:/ {n += $2} END {print n + 0}'
}

run_idle() {
  new_settings 19200
  start_peer
  "$bin/hv7140k-tool" >/dev/null 2>&1 &
  local tool=$!
  sleep 3 # start-up, first paint
  local ticks0 sw0 ticks1 sw1
  ticks0=$(cpu_ticks "$tool") sw0=$(switches "$tool")
  sleep "$idle_seconds"
  ticks1=$(cpu_ticks "$tool") sw1=$(switches "$tool")
  kill "$tool"
  wait "$tool" 2>/dev/null || true
  stop_peer
  local cpu=$((ticks1 - ticks0)) sw=$((sw1 - sw0))
  row "idle ${idle_seconds} s, port open: CPU ticks" "$cpu" "0" "$(verdict "$cpu" 0)"
  row "idle ${idle_seconds} s, port open: context switches" "$sw" "0" "$(verdict "$sw" 0)"
}
