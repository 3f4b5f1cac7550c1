#!/usr/bin/env bash
# What a longer session adds to the program's start, in instructions under callgrind: the
# program's own start (vesk-startup-bench --child vesk, which quits after the first paint of
# the main window) on a session of SMALL and of LARGE hanchans, offscreen. Each start gets a
# fresh copy of its folder, so neither finds a lock or anything else the one before left.
# Given a second build folder, both builds are counted side by side.
#
#   bench/startup/growth.sh BUILD_DIR [OTHER_BUILD_DIR] [SMALL] [LARGE]   (100 and 10000)
set -euo pipefail
builds=("${1:?build folder}")
shift
if [[ $# -gt 0 && -d $1 ]]; then
    builds+=("$1")
    shift
fi
small=${1:-100}
large=${2:-10000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

for n in "$small" "$large"; do
    mkdir -p "$work/s$n"
    "${builds[0]}/bench/replay/vesk-make-session" "$work/s$n" "$n"
done

start() { # build hanchans
    rm -rf "$work/run"
    cp -r "$work/s$2" "$work/run"
    valgrind --tool=callgrind --callgrind-out-file="$work/out" \
        "$1/bench/startup/vesk-startup-bench" --child vesk "$work/run" >/dev/null 2>"$work/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

printf 'the program'"'"'s start to its first paint, instructions (callgrind, offscreen)\n'
printf '%-28s %14s %14s %14s\n' build "$small" "$large" growth
for build in "${builds[@]}"; do
    a=$(start "$build" "$small")
    b=$(start "$build" "$large")
    printf '%-28s %14d %14d %14d\n' "$build" "$a" "$b" "$((b - a))"
done
