# SPDX-License-Identifier: GPL-3.0-or-later
# The soak run: cyclic polling at 50 ms with the real window against the simulated sensor at
# 19200 baud, with a fault in every few replies, for SOAK_SECONDS. Reports what was sent and
# decoded, the faults the sensor injected and the tool came through, and resident memory a minute
# in against the end.
soak_faults=(--fault bad-crc/7 --fault noise=5/11 --fault split=10/13 --fault silent/17
  --fault late=80/19)

run_soak() {
  new_settings 19200
  start_sim 19200 --seed 7 "${soak_faults[@]}"
  local log=$scratch/soak.log
  local status=0
  nice "$bin/hv-bench-poll" 50 "$soak_seconds" 60 >"$log" 2>/dev/null || status=$?
  stop_sim
  local first end
  first=$(grep -m1 '^progress ' "$log")
  end=$(grep '^end ' "$log")
  [[ $status -eq 0 && -n $end ]] || { row "soak" "the driver failed (status $status)" "" "MISSED"; return; }
  local faults silent
  faults=$(grep -c -- '-- fault:' "$scratch/sim.log")
  silent=$(grep -c -- '-- fault: .*silent' "$scratch/sim.log")
  row "soak ${soak_seconds} s: requests sent" "$(field sent "$end")"
  row "soak: replies decoded whole" "$(field decoded "$end")"
  row "soak: faults injected (of them silent)" "$faults ($silent)"
  row "soak: malformed receive events shown" "$(field malformed "$end")"
  row "soak: line events, message boxes" "$(field line_events "$end"), $(field messages "$end")" "0, 0" \
    "$(verdict $(($(field line_events "$end") + $(field messages "$end"))) 0)"
  local grew=$(($(field rss_kib "$end") - $(field rss_kib "$first")))
  row "soak: RSS at 1 min / end" "$(field rss_kib "$first") / $(field rss_kib "$end") KiB" \
    "no growth" "$(verdict "$grew" 0)"
  row "soak: peak RSS at 1 min / end" "$(field peak_kib "$first") / $(field peak_kib "$end") KiB"
}
