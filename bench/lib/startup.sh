# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the window shown and exited, the tool against the plain window with the same
# controls: instructions (callgrind, whole program) and peak RSS (/usr/bin/time), medians. The
# tool in English too, against the plain window and the tool in Chinese. On two screens: a
# desktop's, which holds the window, and a laptop's, on which it scrolls its client area.
startup_instructions() {
  local out=$scratch/callgrind.startup.$RANDOM
  nice valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 || return 1
  awk '/^totals:/ {print $2}' "$out"
}

startup_peak_kib() { /usr/bin/time -f '%M' "$@" 2>&1 >/dev/null | tail -n 1; }

# startup_on SCREEN: the rows of one screen (tests/support/screens/SCREEN.json)
startup_on() {
  local screen=$1 program i ir=() rss=()
  local QT_QPA_PLATFORM=offscreen:configfile=$PWD/tests/support/screens/$screen.json
  export QT_QPA_PLATFORM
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
    row "start-up $program, $screen" "$(ratio "${instructions[$program]}" 1000000 1) M instr, $(ratio "${peak[$program]}" 1024 1) MiB"
  done
  local ir_ratio en_ratio rss_ratio
  ir_ratio=$(ratio "${instructions[hv7140k-tool]}" "${instructions[hv-bench-plainwindow]}")
  en_ratio=$(ratio "${instructions[hv7140k-tool --lang en]}" "${instructions[hv-bench-plainwindow]}")
  rss_ratio=$(ratio "${peak[hv7140k-tool]}" "${peak[hv-bench-plainwindow]}")
  row "start-up instructions / plain window, $screen" "${ir_ratio}x" "<= 1.2x" "$(verdict "$ir_ratio" 1.2)"
  row "start-up in English / plain window, $screen" "${en_ratio}x" "<= 1.2x" "$(verdict "$en_ratio" 1.2)"
  row "start-up peak RSS / plain window, $screen" "${rss_ratio}x" "<= 1.3x" "$(verdict "$rss_ratio" 1.3)"
  row "start-up in English / in Chinese, instructions, $screen" \
    "$(ratio "${instructions[hv7140k-tool --lang en]}" "${instructions[hv7140k-tool]}" 3)x"
}

run_startup() {
  new_settings 19200
  start_peer
  local screen
  for screen in desktop laptop-1366x768; do
    startup_on "$screen"
  done
  stop_peer
}
