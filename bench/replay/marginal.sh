#!/usr/bin/env bash
# The marginal instructions per hanchan of building a night from the score file (read,
# parse, settle, balances), between two session lengths, beside the floor program that only
# reads the file and parses seven integers a line. Instruction counts from callgrind, which
# do not depend on what else the machine is doing.
#
#   bench/replay/marginal.sh BUILD_DIR [SMALL] [LARGE]      (default 1000 and 30000)
set -euo pipefail
build=${1:?build folder}
small=${2:-1000}
large=${3:-30000}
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
declare -A count
for n in "$small" "$large"; do
    count[floor$n]=$(instructions "$build/bench/replay/vesk-floor" "$work/s$n/veskten.qrl")
    count[night$n]=$(instructions "$build/bench/replay/vesk-replay-once" "$work/s$n")
done
span=$((large - small))
floor=$(((count[floor$large] - count[floor$small]) / span))
night=$(((count[night$large] - count[night$small]) / span))
printf 'instructions per hanchan between %d and %d hanchans\n' "$small" "$large"
printf '  floor (read, split, parse)             %6d\n' "$floor"
printf '  night (read, parse, settle, balances)  %6d\n' "$night"
awk -v n="$night" -v f="$floor" 'BEGIN { printf "  ratio                                  %6.2f\n", n / f }'
