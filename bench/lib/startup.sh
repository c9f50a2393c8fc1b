# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the window shown and exited, the tool against the plain window with the same
# controls: instructions (callgrind, whole program) and peak RSS (/usr/bin/time), medians. The
# tool in English too, against the tool in Chinese.
startup_instructions() {
  local out=$scratch/callgrind.startup.$RANDOM
  nice valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 || return 1
  awk '/^totals:/ {print $2}' "$out"
}

startup_peak_kib() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }

run_startup() {
  new_settings 19200
  start_peer
  local program i ir=() rss=()
  declare -A instructions peak
  for program in hv7140k-tool hv-bench-plainwindow "hv7140k-tool --lang en"; do
    ir=() rss=()
    for ((i = 0; i < repeats; i++)); do
      # shellcheck disable=SC2086 # the program's name and its options
      ir+=("$(HV7140K_QUIT_WHEN_SHOWN=1 startup_instructions $bin/$program)")
      # shellcheck disable=SC2086
      rss+=("$(HV7140K_QUIT_WHEN_SHOWN=1 startup_peak_kib $bin/$program)")
    done
    instructions[$program]=$(median "${ir[@]}")
    peak[$program]=$(median "${rss[@]}")
    row "start-up $program" "$(ratio "${instructions[$program]}" 1000000 1) M instr, $(ratio "${peak[$program]}" 1024 1) MiB"
  done
  stop_peer
  local ir_ratio rss_ratio
  ir_ratio=$(ratio "${instructions[hv7140k-tool]}" "${instructions[hv-bench-plainwindow]}")
  rss_ratio=$(ratio "${peak[hv7140k-tool]}" "${peak[hv-bench-plainwindow]}")
  row "start-up instructions / plain window" "${ir_ratio}x" "<= 1.2x" "$(verdict "$ir_ratio" 1.2)"
  row "start-up peak RSS / plain window" "${rss_ratio}x" "<= 1.3x" "$(verdict "$rss_ratio" 1.3)"
  row "start-up in English / in Chinese, instructions" \
    "$(ratio "${instructions[hv7140k-tool --lang en]}" "${instructions[hv7140k-tool]}" 3)x"
}
