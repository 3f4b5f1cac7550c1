#!/usr/bin/env bash
# What recording one hanchan through the program's windows costs, in instructions under
# callgrind (offscreen): from pressing "OK" in the score-entry dialog to the main window's
# painted frame (recordThroughWindow in vesk-record-window), in sessions of each given
# number of hanchans (default 1000 and 30000), for several builds side by side on the same
# files. With -p, the widgets each build repainted are listed after the figures.
#
#   bench/window/record_window.sh [-p] BUILD_DIR [BUILD_DIR …] [-- N …]
set -euo pipefail
paints=0
if [[ ${1:-} == -p ]]; then
    paints=1
    shift
fi
builds=()
while [[ $# -gt 0 && $1 != -- ]]; do
    builds+=("$1")
    shift
done
[[ ${1:-} == -- ]] && shift
counts=("$@")
[[ ${#counts[@]} -gt 0 ]] || counts=(1000 30000)
[[ ${#builds[@]} -gt 0 ]] || { echo "usage: $0 [-p] BUILD_DIR ... [-- N ...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

for n in "${counts[@]}"; do
    mkdir -p "$work/s$n"
    "${builds[0]}/bench/replay/vesk-make-session" "$work/s$n" "$n"
done
# The instructions of one recording; "failed" when the hanchan was not recorded.
record() { # build hanchans
    rm -rf "$work/t" && cp -r "$work/s$2" "$work/t"
    if valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        --toggle-collect='recordThroughWindow(*' \
        "$1/bench/window/vesk-record-window" "$work/t" >/dev/null 2>"$work/log"; then
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
    else
        echo failed
    fi
}

printf '%-44s' "recording one hanchan through the window"
for build in "${builds[@]}"; do printf ' %16s' "$(basename "$(dirname "$(realpath "$build")")")"; done
printf '\n'
for n in "${counts[@]}"; do
    printf '%-44s' "into a session of $n hanchans"
    for build in "${builds[@]}"; do printf ' %16s' "$(record "$build" "$n")"; done
    printf '\n'
done
if ((paints)); then
    for build in "${builds[@]}"; do
        echo "painted by $build, at ${counts[-1]} hanchans:"
        rm -rf "$work/t" && cp -r "$work/s${counts[-1]}" "$work/t"
        "$build/bench/window/vesk-record-window" "$work/t" --paints 2>/dev/null
    done
fi
