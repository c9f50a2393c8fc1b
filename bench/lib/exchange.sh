# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end exchange against the minimal peer: instructions per transaction under callgrind
# (only the measured transactions are instrumented), wake-ups and voluntary context switches per
# transaction natively, system calls per transaction with strace (a run of N minus a run of 0).
# window-paced is the window with each request a few milliseconds after the last reply, as between
# two polling ticks, so that it paints every reply.
modes=(libmodbus qserialport headless window window-paced)

callgrind_per_transaction() {
  local mode=$1 n=$2 out=$scratch/callgrind.$1.$RANDOM
  nice valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
    "$bin/hv-bench-exchange" "$mode" "$peer_line" "$n" "$warmup" >/dev/null 2>&1 || return 1
  awk -v n="$n" '/^totals:/ {printf "%d", $2 / n}' "$out"
}

syscalls_of() {
  local mode=$1 n=$2 out=$scratch/strace.$1
  strace -f -c -o "$out" "$bin/hv-bench-exchange" "$mode" "$peer_line" "$n" "$warmup" \
    >/dev/null 2>&1 || return 1
  awk '/ total$/ {print $(NF-2)}' "$out"
}

run_exchange() {
  new_settings 19200
  start_peer
  local mode i ir=() wake=() sw=() line
  declare -A instructions
  for mode in "${modes[@]}"; do
    ir=() wake=() sw=()
    for ((i = 0; i < repeats; i++)); do
      ir+=("$(callgrind_per_transaction "$mode" "$transactions")")
      line=$("$bin/hv-bench-exchange" "$mode" "$peer_line" "$native_transactions" "$warmup" 2>/dev/null)
      wake+=("$(ratio "$(field wakeups "$line")" "$native_transactions")")
      sw+=("$(ratio "$(field switches "$line")" "$native_transactions")")
    done
    instructions[$mode]=$(median "${ir[@]}")
    local calls="n/a (no strace)"
    if command -v strace >/dev/null; then
      calls=$(ratio $(($(syscalls_of "$mode" "$native_transactions") - $(syscalls_of "$mode" 0))) \
        "$native_transactions" 1)
    fi
    local wakeups="$(median "${wake[@]}")"
    [[ $mode == libmodbus ]] && wakeups="-"
    row "exchange $mode: instructions/transaction" "${instructions[$mode]}"
    row "exchange $mode: wake-ups, switches, syscalls" "$wakeups, $(median "${sw[@]}"), $calls"
  done
  stop_peer
  local headless window
  headless=$(ratio "${instructions[headless]}" "${instructions[qserialport]}")
  window=$(ratio "${instructions[window]}" "${instructions[qserialport]}")
  row "exchange headless / QSerialPort floor" "${headless}x" "<= 1.4x" "$(verdict "$headless" 1.4)"
  row "exchange window / QSerialPort floor" "${window}x" "<= 10x" "$(verdict "$window" 10)"
  row "exchange window-paced / QSerialPort floor" \
    "$(ratio "${instructions[window-paced]}" "${instructions[qserialport]}")x" "report"
  row "exchange headless / libmodbus" "$(ratio "${instructions[headless]}" "${instructions[libmodbus]}")x" "report"
}
