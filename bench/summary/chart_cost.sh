#!/usr/bin/env bash
# What one paint of the balance chart costs as the night grows: instructions of
# BalanceChart::paint alone (callgrind, offscreen) at each number of hanchans, for one or
# more builds side by side, at a window size (default 760 × 460, the chart window's). Where
# a build draws the lines and markers in BalanceChart::paintSeries, the part they take is
# shown after a slash: the axes' labels thin out as hanchans grow (every hanchan, every
# second, every fifth …), so the whole paint can dip a little where they do.
#
#   bench/summary/chart_cost.sh [-s WIDTHxHEIGHT] BUILD_DIR [OTHER_BUILD_DIR ...] [-- N ...]
set -euo pipefail
size=760x460
if [[ ${1:-} == -s ]]; then
    size=$2
    shift 2
fi
builds=()
while [[ $# -gt 0 && $1 != -- ]]; do
    builds+=("$1")
    shift
done
[[ ${1:-} == -- ]] && shift
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(10 50 100 200 500 1000 2000 5000 10000 30000)
[[ ${#builds[@]} -gt 0 ]] || { echo "usage: $0 [-s WxH] BUILD_DIR ... [-- N ...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

paint() { # build hanchans
    valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        --toggle-collect='vesk::ui::BalanceChart::paint(*' \
        "$1/bench/summary/vesk-chart-once" "$2" "${size%x*}" "${size#*x}" >/dev/null 2>"$work/log"
    local whole series
    whole=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log")
    series=$(callgrind_annotate --inclusive=yes "$work/out" 2>/dev/null |
        sed -n 's/^ *\([0-9,]*\) .*BalanceChart::paintSeries(.*/\1/p' | head -1 | tr -d ,)
    if [[ -n $series ]]; then echo "$whole/$series"; else echo "$whole"; fi
}

printf 'instructions of one paint of the chart at %s\n%8s' "$size" hanchans
for build in "${builds[@]}"; do printf ' %24s' "$(basename "$(dirname "$build")")/$(basename "$build")"; done
printf '\n'
for n in "${counts[@]}"; do
    printf '%8d' "$n"
    for build in "${builds[@]}"; do printf ' %24s' "$(paint "$build" "$n")"; done
    printf '\n'
done
