# SPDX-License-Identifier: GPL-3.0-or-later
# Resident memory of the window's exchange and diagnostics from start to a full traffic log of
# 100,000 rows (50,000 exchanges) and as many exchanges again, on a line that answers at once.
run_memory() {
  local line
  line=$("$bin/hv-bench-memory" 50000)
  local full budget
  full=$(field to_full_kib "$line")
  budget=$(field budget_kib "$line")
  row "memory: start, full log, again (KiB RSS)" \
    "$(field rss_start_kib "$line"), $(field rss_full_kib "$line"), $(field rss_end_kib "$line")"
  row "memory: growth to a full log of 100,000 rows" "${full} KiB" "<= ${budget} KiB" \
    "$(verdict "$full" "$budget")"
  row "memory: after the log is full, per exchange" \
    "$(field after_full_bytes_per_exchange "$line") bytes (the trend)" "report"
}
