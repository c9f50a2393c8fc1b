# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line program hv7140k, each figure from the real program:
# - instructions per measure transaction against the minimal peer, whole program under callgrind,
#   a run of 220 readings minus a run of 20, against the QSerialPort floor of the exchange part;
# - scan of one port at the window's four rates, nobody answering: the time it reports, from the
#   first probe to the last time-out, against the sum of the time-outs derived by the formula
#   its --help states (and the whole program's time beside);
# - measure --interval 50 at 19200 baud against the simulated sensor for the polling duration:
#   replies the sensor sent and rows that are not "ok";
# - start of the program to its first request on the line, from strace's time stamps of the
#   execve and of the request's write, and the instructions of a whole single reading against
#   those of the least Qt Core and Qt SerialPort program that makes the same reading;
# - one-shot measure against mbpoll reading the same two registers from the same peer, 20 runs
#   each: wall time, CPU time and peak resident size per call, medians.
cli_instructions() {
  local n=$1 out=$scratch/callgrind.cli.$RANDOM
  nice valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$bin/hv7140k" measure --port "$peer_line" --baud 19200 --station 2 --count "$n" \
    >/dev/null 2>&1 || return 1
  awk '/^totals:/ {print $2}' "$out"
}

# The floor of one whole reading: hv-bench-oneshot, the same reading from the same peer.
oneshot_instructions() {
  local out=$scratch/callgrind.oneshot.$RANDOM
  nice valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$bin/hv-bench-oneshot" "$peer_line" 19200 2 >/dev/null 2>&1 || return 1
  awk '/^totals:/ {print $2}' "$out"
}

# The time-out of the address query (8 bytes out, 7 back) at a rate, in whole milliseconds:
# (8 + 7) characters of 10 bits, 3.5 characters of silence (1.75 ms above 19200), 100 ms.
query_timeout_ms() {
  awk -v b="$1" 'BEGIN {
    c = int(10000000 / b); s = (b > 19200) ? 1750 : int(c * 7 / 2)
    us = 15 * c + s; ms = int(us / 1000); if (ms * 1000 < us) ms++
    print ms + 100 }'
}

# One call of a program, as /usr/bin/time sees it: "wall_ms cpu_ms max_rss_kb".
one_call() {
  /usr/bin/time -f '%e %U %S %M' -o "$scratch/time.out" "$@" >/dev/null 2>&1 || true
  awk '{printf "%d %d %d\n", $1 * 1000, ($2 + $3) * 1000, $4}' "$scratch/time.out"
}

# 20 one-shot readings by each program from the peer: medians of wall time, CPU and memory.
run_oneshot() {
  command -v mbpoll >/dev/null || { row "one-shot against mbpoll" "mbpoll missing"; return; }
  local program i walls cpus rss
  for program in hv7140k mbpoll; do
    walls=() cpus=() rss=()
    for ((i = 0; i < 20; i++)); do
      if [[ $program == hv7140k ]]; then
        read -r w c m < <(one_call "$bin/hv7140k" measure --port "$peer_line" --baud 19200 --station 2)
      else
        read -r w c m < <(one_call mbpoll -m rtu -a 2 -b 19200 -P none -t 4 -r 1 -c 2 -1 "$peer_line")
      fi
      walls+=("$w") cpus+=("$c") rss+=("$m")
    done
    row "one-shot $program: wall, CPU, peak RSS, medians of 20" \
      "$(median "${walls[@]}") ms, $(median "${cpus[@]}") ms, $(($(median "${rss[@]}") / 1024)) MB"
  done
}

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

run_cli() {
  new_settings 19200
  start_peer
  local i per=() floor=()
  for ((i = 0; i < repeats; i++)); do
    per+=($(($(cli_instructions 220) - $(cli_instructions 20))))
    floor+=("$(callgrind_per_transaction qserialport "$transactions")")
  done
  local instructions floor_median cli_ratio
  instructions=$(($(median "${per[@]}") / 200))
  floor_median=$(median "${floor[@]}")
  cli_ratio=$(ratio "$instructions" "$floor_median")
  row "cli measure: instructions/transaction" "$instructions (floor $floor_median)"
  row "cli measure / QSerialPort floor" "${cli_ratio}x" "<= 1.3x" "$(verdict "$cli_ratio" 1.3)"

  # Start to the first request: strace's clock at the execve and at the write of the request.
  local first=() out
  if command -v strace >/dev/null; then
    for ((i = 0; i < 10; i++)); do
      out=$scratch/strace.cli
      strace --seccomp-bpf -f -ttt -e trace=execve,write -o "$out" \
        "$bin/hv7140k" measure --port "$peer_line" --baud 19200 --station 2 >/dev/null 2>&1
      first+=("$(awk '/execve\(/ && !t0 {t0 = $2} /write\([0-9]+, "\\2\\3/ && !t1 {t1 = $2}
        END {printf "%.1f", (t1 - t0) * 1000}' "$out")")
    done
    row "cli start to first request, median of 10" "$(median "${first[@]}") ms"
  fi
  local one=() one_floor=()
  for ((i = 0; i < repeats; i++)); do
    one+=("$(cli_instructions 1)")
    one_floor+=("$(oneshot_instructions)")
  done
  local one_median one_floor_median one_ratio
  one_median=$(median "${one[@]}")
  one_floor_median=$(median "${one_floor[@]}")
  one_ratio=$(ratio "$one_median" "$one_floor_median")
  row "cli measure, one reading, whole program" \
    "$(ratio "$one_median" 1000000 1) M instr (floor $(ratio "$one_floor_median" 1000000 1) M)"
  row "cli one reading / Qt Core + SerialPort floor" "${one_ratio}x" "<= 1.3x" \
    "$(verdict "$one_ratio" 1.3)"
  run_oneshot
  stop_peer

  # Scan of one port that nothing answers, at the four rates.
  new_settings 9600
  start_sim 9600 --fault silent
  local sim_line budget=0 rate started elapsed
  sim_line=$(readlink -f "$XDG_CONFIG_HOME/hv7140k-tool/ports/COM4")
  # Three probes a rate, each its time-out and as long again listening for a late reply.
  for rate in 4800 9600 14400 19200; do budget=$((budget + 6 * $(query_timeout_ms "$rate"))); done
  local walls=() scans=()
  for ((i = 0; i < repeats; i++)); do
    started=$(now_ms)
    "$bin/hv7140k" scan --ports "$sim_line" >/dev/null 2>"$scratch/scan.err" || true
    walls+=($(($(now_ms) - started)))
    # "... in 0.291 s": from the first probe to the last answer or time-out.
    scans+=("$(sed -n 's/.* in \([0-9.]*\) s$/\1/p' "$scratch/scan.err" | awk '{print $1 * 1000}')")
  done
  stop_sim
  elapsed=$(median "${scans[@]}")
  local scan_ratio
  scan_ratio=$(ratio "$elapsed" "$budget")
  row "cli scan, 1 port x 4 rates: scan; whole program" \
    "$elapsed ms; $(median "${walls[@]}") ms (time-outs $budget ms)"
  row "cli scan / sum of derived time-outs" "${scan_ratio}x" "<= 1.2x" "$(verdict "$scan_ratio" 1.2)"

  # Polling at 50 ms at 19200 baud for the polling duration.
  new_settings 19200
  start_sim 19200
  sim_line=$(readlink -f "$XDG_CONFIG_HOME/hv7140k-tool/ports/COM4")
  local readings ok replies lost
  "$bin/hv7140k" measure --port "$sim_line" --baud 19200 --interval 50 \
    --count $((poll_seconds * 20)) --csv >"$scratch/cli.csv" 2>"$scratch/cli.err" || true
  stop_sim
  readings=$(($(wc -l <"$scratch/cli.csv") - 1))
  ok=$(grep -c ',ok,$' "$scratch/cli.csv" || true)
  replies=$(grep -c ' tx ' "$scratch/sim.log" || true)
  lost=$((replies - ok))
  row "cli measure --interval 50 at 19200, ${poll_seconds} s" "$readings sent, $replies answered, $ok ok"
  row "  cli replies lost" "$lost" "0 lost" "$(verdict "$lost" 0)"
}
