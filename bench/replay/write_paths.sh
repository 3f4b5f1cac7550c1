#!/usr/bin/env bash
# What each write of a session costs, in instructions under callgrind, for one or more builds
# side by side (the same session files for all): recording one hanchan, the undo of the last
# one, and the whole rewrites (the correction of the first hanchan, its deletion), each as a
# start with the operation minus a start without, at two session lengths. The rewrites are
# also given per hanchan between the two lengths, beside the floor (vesk-floor: read the file
# and parse seven integers a line).
#
# The operations are run by the crash test's driver (tests/crash/night_driver), which starts
# on a folder as the program does and makes one Session operation, so that an older build
# is measured by the same program; recording by bench/replay/vesk-record-once.
#
#   bench/replay/write_paths.sh BUILD_DIR [BUILD_DIR …]
#   SMALL=1000 LARGE=30000 by default.
set -euo pipefail
(($# >= 1)) || { echo "usage: $0 BUILD_DIR [BUILD_DIR …]" >&2; exit 2; }
small=${SMALL:-1000}
large=${LARGE:-30000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The instructions of a run; "failed" when the program did not succeed, so that a refused
# operation is never taken for a cheap one.
instructions() { # program args…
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

# The instructions of one operation on a fresh copy of the session of n hanchans.
cost() { # build n operation
    local build=$1 n=$2 op=$3 base with
    rm -rf "$work/run" && cp -r "$work/s$n" "$work/run"
    if [[ $op == record ]]; then
        base=$(instructions "$build/bench/replay/vesk-record-once" "$work/run")
        rm -rf "$work/run" && cp -r "$work/s$n" "$work/run"
        with=$(instructions "$build/bench/replay/vesk-record-once" "$work/run" --record)
    else
        base=$(instructions "$build/tests/crash/night_driver" "$work/run" start)
        rm -rf "$work/run" && cp -r "$work/s$n" "$work/run"
        with=$(instructions "$build/tests/crash/night_driver" "$work/run" "$op")
    fi
    if [[ $base == failed || $with == failed ]]; then echo failed; else echo $((with - base)); fi
}

floor_small=$(instructions "$1/bench/replay/vesk-floor" "$work/s$small/veskten.qrl")
floor_large=$(instructions "$1/bench/replay/vesk-floor" "$work/s$large/veskten.qrl")
floor=$(((floor_large - floor_small) / (large - small)))
printf 'floor: %d instructions per hanchan between %d and %d hanchans\n\n' "$floor" "$small" "$large"

printf '%-34s' "instructions"
for build in "$@"; do printf '%26s' "$(basename "$(dirname "$(realpath "$build")")")"; done
printf '\n'
for op in record undo correct delete; do
    declare -A at=()
    for build in "$@"; do
        at[$build,s]=$(cost "$build" "$small" "$op")
        at[$build,l]=$(cost "$build" "$large" "$op")
    done
    for n in s l; do
        printf '%-34s' "$op at $([[ $n == s ]] && echo "$small" || echo "$large")"
        for build in "$@"; do printf '%26s' "${at[$build,$n]}"; done
        printf '\n'
    done
    if [[ $op == correct || $op == delete ]]; then
        printf '%-34s' "  per hanchan (× floor)"
        for build in "$@"; do
            if [[ ${at[$build,l]} == failed || ${at[$build,s]} == failed ]]; then
                printf '%26s' "-"
                continue
            fi
            per=$(((at[$build,l] - at[$build,s]) / (large - small)))
            printf '%26s' "$per ($(awk -v p="$per" -v f="$floor" 'BEGIN { printf "%.2f", p / f }')×)"
        done
        printf '\n'
    fi
done
