# SPDX-License-Identifier: GPL-3.0-or-later
# Google Benchmark micro-benchmarks: median CPU time per operation over repetitions.
run_micro() {
  local out=$scratch/micro.txt
  nice "$bin/hv-bench-micro" --benchmark_repetitions="$repeats" \
    --benchmark_report_aggregates_only=true >"$out" 2>/dev/null
  local name cpu unit
  while read -r name _ _ cpu unit _; do
    row "micro: ${name%_median}" "$cpu $unit"
  done < <(grep '_median ' "$out")
}
