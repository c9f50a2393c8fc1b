# SPDX-License-Identifier: GPL-3.0-or-later
# Cyclic polling at 50 ms with the real window against the simulated sensor: requests sent,
# replies the sensor sent, replies decoded. A reply lost is one the sensor sent and the tool did
# not decode. Requests the sensor did not answer are counted apart: on this shared machine a
# stall of the simulator lets two requests run together into one frame with a bad CRC, which it
# ignores as a sensor on a bus would.
poll_once() {
  local rate=$1 seconds=$2; shift 2
  new_settings "$rate"
  start_sim "$rate" "$@"
  local line
  line=$("$bin/hv-bench-poll" 50 "$seconds" "$seconds" 2>/dev/null | grep '^end ')
  stop_sim
  echo "$line answered=$(grep -c ' tx ' "$scratch/sim.log")" \
    "refused=$(grep -c -- '-- no reply' "$scratch/sim.log")"
}

run_polling() {
  local rate line sent answered decoded lost share
  for rate in 19200 4800; do
    line=$(poll_once "$rate" "$poll_seconds")
    sent=$(field sent "$line") answered=$(field answered "$line") decoded=$(field decoded "$line")
    lost=$((answered - decoded))
    share=$(awk -v l="$lost" -v s="$answered" 'BEGIN {printf "%.1f", s ? 100 * l / s : 0}')
    local goal="" result=""
    [[ $rate == 19200 ]] && goal="0 lost" result=$(verdict "$lost" 0)
    row "polling 50 ms at $rate baud, ${poll_seconds} s" \
      "$sent sent, $answered answered, $decoded decoded" "" ""
    row "  replies lost; frames the sensor refused" "$lost ($share%); $(field refused "$line")" \
      "$goal" "$result"
  done
}
