#!/usr/bin/env bash
# What the balance chart costs on screen as the night grows, for one or more builds side by
# side: its first paint as a shown window, and a paint of the whole window again with
# nothing changed (an expose, as when another window uncovers it), each in instructions
# (callgrind, offscreen, the functions firstPaint and exposeAgain of vesk-chart-once
# --shown, each counted alone), at a window size (default 760 × 460, the chart window's).
#
#   bench/summary/chart_expose.sh [-s WIDTHxHEIGHT] BUILD_DIR [OTHER_BUILD_DIR ...] [-- N ...]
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
[[ ${#counts[@]} -gt 0 ]] || counts=(30 1000 30000)
[[ ${#builds[@]} -gt 0 ]] || { echo "usage: $0 [-s WxH] BUILD_DIR ... [-- N ...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

count() { # build hanchans function
    valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$3(*" \
        "$1/bench/summary/vesk-chart-once" --shown "$2" "${size%x*}" "${size#*x}" \
        >/dev/null 2>"$work/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

printf 'instructions of the chart window at %s: first paint / expose without a change\n%8s' \
    "$size" hanchans
for build in "${builds[@]}"; do printf ' %24s' "$(basename "$(dirname "$build")")/$(basename "$build")"; done
printf '\n'
for n in "${counts[@]}"; do
    printf '%8d' "$n"
    for build in "${builds[@]}"; do
        printf ' %24s' "$(count "$build" "$n" firstPaint)/$(count "$build" "$n" exposeAgain)"
    done
    printf '\n'
done
