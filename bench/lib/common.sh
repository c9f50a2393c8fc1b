# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the parts of bench/run: the table, medians, and a settings folder of the run's own.

rows=()

# row NAME VALUE [GOAL] [VERDICT]
row() { rows+=("$1|$2|${3:-}|${4:-}"); }

print_table() {
  printf '%-50s %-36s %-16s %s\n' "measure" "value" "goal" "verdict"
  printf '%-50s %-36s %-16s %s\n' "-------" "-----" "----" "-------"
  local r name value goal verdict
  for r in "${rows[@]}"; do
    IFS='|' read -r name value goal verdict <<<"$r"
    printf '%-50s %-36s %-16s %s\n' "$name" "$value" "$goal" "$verdict"
  done
}

# median of the numbers given as arguments
median() { printf '%s\n' "$@" | sort -g | awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }

# ratio A B [DECIMALS]
ratio() { awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN {printf "%.*f", d, (b == 0) ? 0 : a / b}'; }

# verdict VALUE LIMIT: "met" when VALUE <= LIMIT
verdict() { awk -v v="$1" -v l="$2" 'BEGIN {print (v <= l) ? "met" : "MISSED"}'; }

# key=value from a line of output: field KEY LINE
field() { sed -n "s/.*\\b$1=\\([^ ]*\\).*/\\1/p" <<<"$2"; }

# A settings folder for the tool: XDG_CONFIG_HOME points at a fresh directory with comm.set
# naming COM4 at RATE. Its ports/COM4 link is made by whoever serves the line.
new_settings() {
  local rate=$1
  XDG_CONFIG_HOME=$(mktemp -d -p "$scratch" settings.XXXX)
  export XDG_CONFIG_HOME
  mkdir -p "$XDG_CONFIG_HOME/hv7140k-tool/ports"
  printf '4,%s\r\n' "$rate" >"$XDG_CONFIG_HOME/hv7140k-tool/comm.set"
}

# Starts the minimal peer; sets peer_pid and peer_line, and links it as COM4.
start_peer() {
  "$bin/hv-bench-peer" >"$scratch/peer.out" &
  peer_pid=$!
  peer_line=""
  for _ in $(seq 50); do
    peer_line=$(sed -n 's/^listening on //p' "$scratch/peer.out")
    [[ -n $peer_line ]] && break
    sleep 0.1
  done
  [[ -n $peer_line ]] || { echo "bench: the peer did not start" >&2; exit 1; }
  ln -sf "$peer_line" "$XDG_CONFIG_HOME/hv7140k-tool/ports/COM4"
}

stop_peer() { kill "$peer_pid" 2>/dev/null; wait "$peer_pid" 2>/dev/null || true; }

# Starts the simulated sensor as COM4 at RATE with any further options; sets sim_pid.
start_sim() {
  local rate=$1; shift
  "$bin/hv7140k-sim" --baud "$rate" --link COM4 "$@" >"$scratch/sim.log" 2>&1 &
  sim_pid=$!
  for _ in $(seq 50); do
    grep -q '^linked ' "$scratch/sim.log" && return
    sleep 0.1
  done
  echo "bench: the simulated sensor did not start" >&2
  exit 1
}

stop_sim() { kill "$sim_pid" 2>/dev/null; wait "$sim_pid" 2>/dev/null || true; }
