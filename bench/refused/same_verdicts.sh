#!/usr/bin/env bash
# Two builds give every score file the same verdict: vesk-report of each build reads the same
# damaged and sound files (a long session cut, blanked, with CRs, digits and line ends put in
# or taken out at random places) and what each prints, on both streams, and its exit status
# must be byte for byte the same. Prints the number of files and of differences.
#
#   bench/refused/same_verdicts.sh BUILD_DIR OTHER_BUILD_DIR [FILES] [SEED]  (300 files, seed 1)
set -euo pipefail
a=${1:?build folder}
b=${2:?other build folder}
files=${3:-300}
seed=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/base"
"$a/bench/replay/vesk-make-session" "$work/base" 12000
/usr/bin/python3 - "$work" "$files" "$seed" <<'PY'
import os, random, shutil, sys
work, files, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
rng = random.Random(seed)
whole = open(os.path.join(work, "base", "veskten.qrl"), "rb").read()
edits = [b"\r", b"\n", b"\r\n", b"\r\n\r\n", b",", b"-", b"x", b"0", b"9" * 12, b" ", b"\xef\xbb\xbf"]
for i in range(files):
    data = bytearray(whole)
    for _ in range(rng.choice([0, 1, 1, 2, 3])):
        at = rng.randrange(len(data) + 1)
        kind = rng.randrange(4)
        if kind == 0:
            data[at:at] = rng.choice(edits)
        elif kind == 1:
            del data[at:at + rng.randrange(1, 40)]
        elif kind == 2:
            data = data[:at]
        else:
            data += rng.choice([b"\r\n", b"\r\n\r\n", b"\r\n\r", b"\n\n", b"\r\r", b"40000,1"])
    folder = os.path.join(work, "f%d" % i)
    os.mkdir(folder)
    shutil.copy(os.path.join(work, "base", "veskini.qrl"), folder)
    open(os.path.join(folder, "veskten.qrl"), "wb").write(bytes(data))
PY

differences=0
refused=0
for ((i = 0; i < files; i++)); do
    for build in "$a" "$b"; do
        set +e
        (cd "$work" && "$build/tools/report/vesk-report" "f$i" >"$work/out" 2>&1)
        echo "exit $?" >>"$work/out"
        set -e
        mv "$work/out" "$work/out-$(basename "$(dirname "$build")")-$(basename "$build")"
    done
    grep -q '^exit 0$' "$work/out-$(basename "$(dirname "$b")")-$(basename "$b")" || refused=$((refused + 1))
    if ! cmp -s "$work"/out-*; then
        differences=$((differences + 1))
        echo "f$i differs:"; diff "$work"/out-* | head -5
    fi
    rm -f "$work"/out-*
done
echo "$files files ($refused refused, $((files - refused)) read), $differences with different verdicts"
