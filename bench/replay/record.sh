#!/usr/bin/env bash
# What recording one hanchan costs in sessions of SMALL and LARGE hanchans (default 1000 and
# 30000), in instructions under callgrind: a start with a recorded hanchan minus a start
# without. Several builds are measured side by side on the same files (before and after a
# change); the cost should not grow with the session.
#
#   bench/replay/record.sh BUILD_DIR [BUILD_DIR …]
set -euo pipefail
(($# >= 1)) || { echo "usage: $0 BUILD_DIR [BUILD_DIR …]" >&2; exit 2; }
small=${SMALL:-1000}
large=${LARGE:-30000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The instructions of a run; "failed" when the program did not succeed, so that a refused
# operation is never taken for a cheap one.
instructions() {
    if valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/log"; then
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
    else
        echo failed
    fi
}
for n in "$small" "$large"; do
    mkdir -p "$work/s$n"
    "$1/bench/replay/vesk-make-session" "$work/s$n" "$n"
done
printf '%-40s' "recording one hanchan, instructions"
for build in "$@"; do printf '%16s' "$(basename "$(dirname "$(realpath "$build")")")"; done
printf '\n'
for n in "$small" "$large"; do
    printf '%-40s' "into a session of $n hanchans"
    for build in "$@"; do
        rm -rf "$work/t" && cp -r "$work/s$n" "$work/t"
        open=$(instructions "$build/bench/replay/vesk-record-once" "$work/t")
        rm -rf "$work/t" && cp -r "$work/s$n" "$work/t"
        record=$(instructions "$build/bench/replay/vesk-record-once" "$work/t" --record)
        if [[ $open == failed || $record == failed ]]; then
            printf '%16s' failed
        else
            printf '%16d' "$((record - open))"
        fi
    done
    printf '\n'
done
