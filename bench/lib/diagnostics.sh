# SPDX-License-Identifier: GPL-3.0-or-later
# Cyclic polling every 50 ms against the simulated sensor at 19200 baud with the real window
# offscreen: CPU use of the whole process with the diagnostics window closed (the floor), and open
# and following on its log and on its trend. Single runs, each as long as a polling run.

run_diagnostics() {
  local mode line cpu floor=""
  new_settings 19200
  for mode in closed log trend; do
    start_sim 19200
    line=$("$bin/hv-bench-diagnostics" "$mode" "$poll_seconds" 2>/dev/null)
    stop_sim
    cpu=$(field cpu_percent "$line")
    [[ $mode == closed ]] && floor=$cpu
    if [[ $mode == closed ]]; then
      row "diagnostics closed, polling 50 ms: CPU (floor)" "$cpu % ($(field rows "$line") rows logged)"
    else
      local over
      over=$(awk -v c="$cpu" -v f="$floor" 'BEGIN {printf "%.1f", c - f}')
      row "diagnostics open on its $mode, following: CPU" "$cpu % (+$over over the floor)" \
        "<= floor + 5" "$(verdict "$over" 5)"
    fi
  done
}
