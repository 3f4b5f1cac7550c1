#!/usr/bin/env bash
# Peak memory of reading a score file of 32 MiB, the largest the store reads, that is
# refused: the 32,767 hanchans a file can hold, then lines numbered past the last one the
# file can hold, the last of them cut at exactly 32 MiB. Measured on vesk-report (a plain
# report of the folder), which names the fault and exits, as the maximum resident set from
# /usr/bin/time. Given several build folders, each is measured in turn on the same file.
#
#   bench/refused/peak.sh BUILD_DIR [OTHER_BUILD_DIR ...]
set -euo pipefail
[[ $# -ge 1 ]] || { echo "usage: $0 BUILD_DIR [OTHER_BUILD_DIR ...]" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/s"
"$1/bench/replay/vesk-make-session" "$work/s" 32767
/usr/bin/python3 - "$work/s/veskten.qrl" <<'PY'
import sys
path = sys.argv[1]
size = 32 * 1024 * 1024
with open(path, "ab") as f:
    n = 32768
    written = f.tell()
    lines = []
    while written < size:
        line = b"%d,25000,31000,999,999,24000,20000\r\n" % n
        lines.append(line)
        written += len(line)
        n += 1
    f.write(b"".join(lines))
    f.truncate(size)
PY

printf '%-28s %16s   %s\n' build "peak RSS (KiB)" "what vesk-report said"
for build in "$@"; do
    set +e
    /usr/bin/time -f '%M' -o "$work/time" "$build/tools/report/vesk-report" "$work/s" \
        >/dev/null 2>"$work/err"
    set -e
    printf '%-28s %16s   %s\n' "$build" "$(tail -n 1 "$work/time")" "$(head -n 1 "$work/err")"
done
