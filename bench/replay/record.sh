#!/usr/bin/env bash
# What recording one hanchan costs in a session of N hanchans (default 30000), in
# instructions under callgrind: a start with a recorded hanchan minus a start without.
#
#   bench/replay/record.sh BUILD_DIR [N]
set -euo pipefail
build=${1:?build folder}
n=${2:-30000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/s"
"$build/bench/replay/vesk-make-session" "$work/s" "$n"
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}
cp -r "$work/s" "$work/t"
open=$(instructions "$build/bench/replay/vesk-record-once" "$work/s")
record=$(instructions "$build/bench/replay/vesk-record-once" "$work/t" --record)
printf 'recording one hanchan into a session of %d hanchans: %d instructions (%.1f per hanchan held)\n' \
    "$n" "$((record - open))" "$(awk -v d=$((record - open)) -v n="$n" 'BEGIN { print d / n }')"
