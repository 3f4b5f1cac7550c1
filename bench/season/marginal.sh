#!/usr/bin/env bash
# The marginal instructions per archived night of `vesk-report --season` and of opening
# 通算成績 (vesk-season-bench --open), between two archives of SMALL and LARGE nights of 30
# hanchans, beside the floor program that only reads each night's files (vesk-season-floor).
# With a second build folder (the code before a change), both builds are counted over the
# same archives, side by side. Instruction counts from callgrind, which do not depend on
# what else the machine is doing.
#
#   bench/season/marginal.sh BUILD_DIR [BEFORE_BUILD_DIR] [SMALL] [LARGE]  (default 100, 200)
set -euo pipefail
build=${1:?build folder}
before=${2:-}
small=${3:-100}
large=${4:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

instructions() { # program args…
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

for n in "$small" "$large"; do
    "$build/bench/season/vesk-season-bench" --write "$work/s$n" "$n"
done
per_night() { # program args… (the archive folder is appended)
    local a b
    a=$(instructions "$@" "$work/s$small")
    b=$(instructions "$@" "$work/s$large")
    echo $(((b - a) / (large - small)))
}

floor=$(per_night "$build/bench/season/vesk-season-floor")
printf 'instructions per night between %d and %d nights of 30 hanchans\n' "$small" "$large"
printf '  %-36s %9d\n' "floor (read and split each night's files)" "$floor"
line() { # label count
    awk -v l="$1" -v n="$2" -v f="$floor" 'BEGIN { printf "  %-36s %9d  %5.2f x floor\n", l, n, n / f }'
}
for road in report window; do
    for b in ${before:+"$before"} "$build"; do
        if [ "$road" = report ]; then
            count=$(per_night "$b/tools/report/vesk-report" --season)
        else
            count=$(per_night "$b/bench/season/vesk-season-bench" --open)
        fi
        which=$([ "$b" = "$build" ] && echo after || echo before)
        [ -z "$before" ] && which=""
        line "$([ "$road" = report ] && echo 'vesk-report --season' || echo '通算成績 opened') ${which:+($which)}" "$count"
    done
done
