#!/usr/bin/env bash
# The marginal instructions per hanchan of vesk-report's CSV forms (the night built, then
# written out), between two session lengths, beside the floor program that only reads the
# score file (vesk-floor). With a second build folder (the code before a change), both
# builds are counted over the same sessions, side by side, and their outputs compared byte
# for byte. Instruction counts from callgrind, which do not depend on what else the machine
# is doing.
#
#   bench/replay/report.sh BUILD_DIR [BEFORE_BUILD_DIR] [SMALL] [LARGE]  (default 1000, 30000)
set -euo pipefail
build=${1:?build folder}
before=${2:-}
small=${3:-1000}
large=${4:-30000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instructions() { # program args…
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/log"
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log"
}

for n in "$small" "$large"; do
    mkdir -p "$work/s$n"
    "$build/bench/replay/vesk-make-session" "$work/s$n" "$n"
done
span=$((large - small))
per_hanchan() { # program args… (the session folder is appended)
    local a b
    a=$(instructions "$@" "$work/s$small")
    b=$(instructions "$@" "$work/s$large")
    echo $(((b - a) / span))
}

a=$(instructions "$build/bench/replay/vesk-floor" "$work/s$small/veskten.qrl")
b=$(instructions "$build/bench/replay/vesk-floor" "$work/s$large/veskten.qrl")
floor=$(((b - a) / span))
printf 'instructions per hanchan between %d and %d hanchans\n' "$small" "$large"
printf '  %-32s %7d\n' "floor (read, split, parse)" "$floor"
for form in "--csv" "--csv --excel" "--amounts"; do
    for b in ${before:+"$before"} "$build"; do
        # shellcheck disable=SC2086 # the form is two words for --excel
        count=$(per_hanchan "$b/tools/report/vesk-report" $form)
        which=""
        [ -n "$before" ] && which=$([ "$b" = "$build" ] && echo "(after)" || echo "(before)")
        awk -v l="vesk-report $form $which" -v n="$count" -v f="$floor" \
            'BEGIN { printf "  %-32s %7d  %5.2f x floor\n", l, n, n / f }'
    done
    if [ -n "$before" ]; then
        for n in "$small" "$large"; do
            # shellcheck disable=SC2086
            cmp <("$before/tools/report/vesk-report" $form "$work/s$n") \
                <("$build/tools/report/vesk-report" $form "$work/s$n") ||
                echo "  vesk-report $form: the outputs differ on $n hanchans"
        done
    fi
done
