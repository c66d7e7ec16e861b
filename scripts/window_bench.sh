#!/usr/bin/env bash
# The window benchmarks in one run: 20,000 rows, the whole 22 x 5 x 50 ms search, 1,000
# link verdicts arriving (then 1,000 with 50 files each) and 排序 at scale, each on the
# offscreen platform, which paints nothing a person would see, and on a real X server (Xvfb,
# the xcb platform), where painting costs what it costs on a desktop.
# Usage: scripts/window_bench.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
bench=${1:-build}/bench/shareseek_window_bench
for run in rows search checks; do
    QT_QPA_PLATFORM=offscreen "$bench" "$run" 2>/dev/null
    xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb "$bench" "$run" 2>/dev/null
done
# 1,000 verdicts with 50 files each arriving, and the memory each row's details take.
details_bench=${1:-build}/bench/shareseek_window_details_bench
QT_QPA_PLATFORM=offscreen "$details_bench" verdicts 2>/dev/null
xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb "$details_bench" verdicts 2>/dev/null
# 排序 at scale: 20,000 rows arriving with 最新 chosen, and 100,000 rows sorted again.
sort_bench=${1:-build}/bench/shareseek_window_sort_bench
for run in arriving resort; do
    QT_QPA_PLATFORM=offscreen "$sort_bench" "$run" 2>/dev/null
    xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb "$sort_bench" "$run" 2>/dev/null
done
