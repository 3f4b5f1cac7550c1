#!/usr/bin/env bash
# An empty session's start to the first paint of the main window, in instructions under
# callgrind (offscreen), against a bare window showing one Japanese label, whose font
# database is a cost no window showing Japanese avoids; for one or more builds side by side.
# Within the start, the main window's constructor and its first paint (the first
# paint-and-flush of its window) are shown apart.
#
#   bench/startup/first_paint.sh BUILD_DIR [OTHER_BUILD_DIR ...]
set -euo pipefail
(($# >= 1)) || { echo "usage: $0 BUILD_DIR [OTHER_BUILD_DIR ...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

run() { # build mode
    rm -rf "$work/run" && mkdir "$work/run"
    valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        "$1/bench/startup/vesk-startup-bench" --child "$2" "$work/run" >/dev/null 2>"$work/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}
inclusive() { # pattern: the first function matching it, inclusive of what it calls
    callgrind_annotate --inclusive=yes --threshold=100 "$work/out" 2>/dev/null |
        grep -F "$1" | head -1 | sed 's/^ *\([0-9,]*\) .*/\1/' | tr -d ,
}

printf 'instructions, callgrind, offscreen\n'
printf '%-30s %14s %14s %14s %14s %8s\n' build 'label window' 'vesk start' constructor \
    'first paint' ratio
for build in "$@"; do
    label=$(run "$build" label)
    start=$(run "$build" vesk)
    constructor=$(inclusive 'vesk::ui::MainWindow::MainWindow(')
    paint=$(inclusive 'QWidgetRepaintManager::paintAndFlush()')
    printf '%-30s %14d %14d %14s %14s %8s\n' "$build" "$label" "$start" "$constructor" "$paint" \
        "$(awk -v a="$start" -v b="$label" 'BEGIN { printf "%.3f", a / b }')"
done
