# SPDX-License-Identifier: GPL-3.0-or-later
# hv7140k publish, each figure from the real program against a mosquitto broker on loopback:
# - the replay of a spool after an outage: 20,000 readings an earlier run left in --spool, sent
#   to the broker and acknowledged, per second (the time until the spool's file is empty);
# - instructions per published reading against those of measure --interval --json per reading
#   (the same row), both
#   under callgrind against the simulated sensor at 19200 baud, a run of 220 rounds minus one of
#   20, each reading published to the broker;
# - the growth of the gateway's resident size while it polls 4 stations as fast as the line
#   allows (about 17 rounds a second at 19200 baud) for the polling duration of bench/run, with
#   the spool on disk as the service has it, taken as a growth rate and scaled to the 345,600
#   readings of a day of 1-second polling.
publish_instructions() { # command, rounds
  local out=$scratch/callgrind.publish.$RANDOM
  timeout 120 nice valgrind --tool=callgrind --callgrind-out-file="$out" \
    "$bin/hv7140k" "$1" --port "$sim_line" --baud 19200 --interval 1 --count "$2" \
    ${3:+--broker "$3"} ${4:-} >/dev/null 2>&1 || true
  awk '/^totals:/ {print $2}' "$out"
}

run_publish() {
  command -v mosquitto >/dev/null || { row "publish" "mosquitto missing"; return; }
  local port conf
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  conf=$scratch/mosquitto.conf
  printf 'listener %s 127.0.0.1\nallow_anonymous true\npersistence false\nuser %s\n' \
    "$port" "$(id -un)" >"$conf"
  mosquitto -c "$conf" >"$scratch/mosquitto.log" 2>&1 &
  local broker_pid=$!
  sleep 0.5

  # The spool an outage left: 20,000 readings, each with its sequence as the spool's file holds
  # it, replayed once the gateway starts.
  new_settings 19200
  start_sim 19200
  sim_line=$(readlink -f "$XDG_CONFIG_HOME/hv7140k-tool/ports/COM4")
  local spool=$scratch/spool readings=20000 rates=() i started elapsed
  for ((i = 0; i < 3; i++)); do
    rm -rf "$spool"; mkdir -p "$spool"
    awk -v n="$readings" 'BEGIN { for (i = 0; i < n; i++)
      printf "%d\thv7140k/bench_1/state\t{\"time\":\"2026-12-16T08:30:00.%03d+01:00\",\"station\":1,\"status\":\"ok\"}\n", i, i % 1000 }' \
      >"$spool/spool"
    started=$(date +%s%N)
    "$bin/hv7140k" publish --port "$sim_line" --baud 19200 --broker "mqtt://127.0.0.1:$port" \
      --interval 86400000 --no-discovery --spool "$spool" >/dev/null 2>&1 &
    local gateway=$!
    while [[ -s $spool/spool ]]; do sleep 0.01; done
    elapsed=$(($(date +%s%N) - started))
    kill -TERM "$gateway"; wait "$gateway" 2>/dev/null || true
    rates+=("$(awk -v n="$readings" -v t="$elapsed" 'BEGIN {printf "%d", n / (t / 1e9)}')")
  done
  local rate
  rate=$(median "${rates[@]}")
  row "publish: spool of $readings replayed, readings/s, median of 3" "$rate" ">= 5000" \
    "$(awk -v r="$rate" 'BEGIN {print (r >= 5000) ? "met" : "MISSED"}')"

  # A published reading against a measured one, whole programs under callgrind.
  local broker="mqtt://127.0.0.1:$port" published measured
  published=$(($(publish_instructions publish 220 "$broker") - $(publish_instructions publish 20 "$broker")))
  measured=$(($(publish_instructions measure 220 "" --json) - $(publish_instructions measure 20 "" --json)))
  local ratio_
  ratio_=$(ratio "$published" "$measured")
  row "publish / measure --interval, instructions per reading" \
    "$((published / 200)) / $((measured / 200)) = ${ratio_}x" "<= 1.3x" "$(verdict "$ratio_" 1.3)"
  stop_sim

  publish_growth "mqtt://127.0.0.1:$port"
  kill "$broker_pid" 2>/dev/null; wait "$broker_pid" 2>/dev/null || true
}

rss_kib() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }

publish_growth() { # broker
  new_settings 19200
  start_sim 19200 --station 1-4
  local line spool=$scratch/growth-spool settled=$((poll_seconds / 4 + 5)) gateway first last
  line=$(readlink -f "$XDG_CONFIG_HOME/hv7140k-tool/ports/COM4")
  mkdir -p "$spool"
  "$bin/hv7140k" publish --port "$line" --baud 19200 --station 1-4 --interval 1 --broker "$1" \
    --spool "$spool" 2>"$scratch/growth.err" >/dev/null &
  gateway=$!
  sleep "$settled"
  first=$(rss_kib "$gateway")
  sleep "$poll_seconds"
  last=$(rss_kib "$gateway")
  kill -TERM "$gateway"; wait "$gateway" 2>/dev/null || true
  stop_sim
  local published per_day
  published=$(sed -n 's/.* \([0-9]*\) published,.*/\1/p' "$scratch/growth.err")
  # Readings published between the two looks, at the run's own rate.
  per_day=$(awk -v g=$((last - first)) -v n="$published" -v a="$settled" -v b="$poll_seconds" \
    'BEGIN { between = n * b / (a + b); printf "%d", (between > 0) ? g * 345600 / between : 0 }')
  row "publish: resident size of 4 stations polled, KiB" \
    "$first -> $last over $published readings" "flat"
  row "publish: growth scaled to a day of 1-s polling, KiB" "$per_day" "<= 1024" \
    "$(verdict "$per_day" 1024)"
}
