#!/usr/bin/env bash
# Runs the same operations with two builds on copies of the same sessions and compares every
# session file they leave, byte for byte: the current files and the copies the archive
# keeps (vesknight.ini, with its random id and times, left out). Sessions as the program
# writes them, and as an editor may leave them: LF line ends, a blank line at the end,
# leading zeros.
#
#   bench/replay/same_writes.sh BEFORE_BUILD AFTER_BUILD [HANCHANS]      (default 300)
set -euo pipefail
before=${1:?build folder before}
after=${2:?build folder after}
n=${3:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/made"
"$after/bench/replay/vesk-make-session" "$work/made" "$n"
variant() { # name, then a command that edits $1/veskten.qrl
    local name=$1
    shift
    cp -r "$work/made" "$work/v-$name"
    "$@" "$work/v-$name/veskten.qrl"
}
variant canonical true
variant lf sed -i 's/\r$//'
blank_line() { printf '\r\n' >>"$1"; }
variant blank-line blank_line
variant leading-zero sed -i '2s/,\([1-9]\)/,0\1/'

run() { # build folder operation
    local build=$1 folder=$2 op=$3
    case $op in
    record) "$build/bench/replay/vesk-record-once" "$folder" --record >/dev/null ;;
    restore)
        local version
        version=$(ls "$folder/archive" | sort | tail -1)
        "$build/tests/crash/night_driver" "$folder" restore "archive/$version"
        ;;
    *) "$build/tests/crash/night_driver" "$folder" "$op" ;;
    esac
}

# The session files of a folder and of its kept copies in the order they were kept.
contents() {
    local folder=$1 copy
    for f in veskini.qrl veskten.qrl veskrule.ini; do
        [[ -e $folder/$f ]] && { echo "== $f"; cat "$folder/$f"; }
    done
    if [[ -d $folder/archive ]]; then
        for copy in $(ls "$folder/archive" | sort); do
            for f in veskini.qrl veskten.qrl veskrule.ini; do
                [[ -e $folder/archive/$copy/$f ]] && { echo "== copy $f"; cat "$folder/archive/$copy/$f"; }
            done
        done
    fi
}

status=0
ops=(record record undo correct record undo delete undo restore new-session record)
for v in "$work"/v-*; do
    name=${v##*/v-}
    cp -r "$v" "$work/before" && cp -r "$v" "$work/after"
    for op in "${ops[@]}"; do
        run "$before" "$work/before" "$op"
        run "$after" "$work/after" "$op"
        sleep 1 # a new second for each kept copy, so that both archives sort alike
        if cmp -s <(contents "$work/before") <(contents "$work/after"); then
            printf '%-13s %-12s same bytes\n' "$name" "$op"
        else
            printf '%-13s %-12s DIFFERENT\n' "$name" "$op"
            status=1
        fi
    done
    rm -rf "$work/before" "$work/after"
done
exit $status
