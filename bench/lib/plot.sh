# SPDX-License-Identifier: GPL-3.0-or-later
# The two plotting libraries on the trend's worst case, 1.7 million points in each of two series
# drawn 1000 pixels wide offscreen: a frame from the points decimated to the plot's width, and one
# from all points handed over as they are. Medians of 20 frames (5 with all points; Qt Charts 1).
run_plot() {
  local line
  while read -r line; do
    row "plot $(field library "$line"): $(field measure "$line")" "$(field ms "$line") ms"
  done < <(nice "$bin/hv-bench-plot" 1728000 20 2>/dev/null)
}
