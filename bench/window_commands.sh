#!/usr/bin/env bash
# The window's Input and Results commands at scale, each in a process of its own: "Add All
# PowerPnt File(s) In Folder" over a generated tree of FOLDERS folders and ten times as many files
# (bench/make_tree.py), with the extension "*" and with "pptx", then the three ways out of a
# Results list of SAVE rows (save as text, save comma-delimited, copy to the clipboard).
#
#   bench/window_commands.sh
#   RUNS=5 SAVE=100000 WORK=/tmp/qv-commands KEEP=1 bench/window_commands.sh
#
# Every scan's rows must equal the generator's list line for line (the count and the
# breadth-first order: the top folder's files first); every save is checked by
# quorvane-window-commands against the sizes its rows must give. Prints per command the median
# wall time of the command (click to return) and of its whole process (start-up, filling the
# list, the command), the median and largest longest-gap (the longest time the event loop went
# without a pass), the median passes and the median peak resident memory of the process
# (/usr/bin/time), against the goal of no gap of 100 ms. Each save and the copy run in a process of their own,
# which fills the Results list first. The tree is written under WORK (a temporary folder unless
# given) and removed at the end unless KEEP=1. CLIPBOARD=system hands the copy to the platform's
# clipboard (QClipboard::setText) as the window does, instead of only building its text.
#
# Settings (environment): FOLDERS=10000  SAVE=1000000  RUNS=3  WORK=<folder>
#                         BUILD_DIR=<repo>/build-bench  KEEP=1  CLIPBOARD=system
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
folders=${FOLDERS:-10000}
save=${SAVE:-1000000}
runs=${RUNS:-3}
build=${BUILD_DIR:-$root/build-bench}

source "$root/bench/bench_setup.sh"
require_tools window_commands.sh /usr/bin/time python3 cmake ninja

configure_bench_build
cmake --build "$build" -j2 --target quorvane-window-commands > /dev/null
commands=$build/bin/quorvane-window-commands
clipboard=()
if [[ ${CLIPBOARD:-} == system ]]; then
    clipboard=(--system-clipboard)
fi

work=${WORK:-$(mktemp -d /tmp/qv-commands.XXXXXX)}
mkdir -p "$work"
if [[ -z ${KEEP:-} ]]; then
    trap 'rm -rf "$work/tree" "$work/out" "$work"/expected-*.txt "$work/rows.txt" "$work"/*.log;
          rmdir "$work" 2> /dev/null || true' EXIT
fi
if [[ ! -d $work/tree ]]; then
    python3 "$root/bench/make_tree.py" "$work/tree" --folders "$folders" \
        --files $((folders * 10)) --lists "$work" >&2
fi

# The value of key=value on the lines of one command in a log.
field() { # log command key
    sed -n "s/.*command=$2 .*\\b$3=\\([0-9.]*\\).*/\\1/p" "$1"
}
median() { sort -g | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }
largest() { sort -g | tail -1; }

report() { # label command logs...
    local label=$1 command=$2
    shift 2
    local wall process gap worst passes peak
    wall=$(for log; do field "$log" "$command" wall_s; done | median)
    gap=$(for log; do field "$log" "$command" gap_ms; done | median)
    worst=$(for log; do field "$log" "$command" gap_ms; done | largest)
    passes=$(for log; do field "$log" "$command" passes; done | median)
    process=$(for log; do sed -n 's/^time: \([0-9.]*\) s [0-9]* KB$/\1/p' "$log"; done | median)
    peak=$(for log; do sed -n 's/^time: [0-9.]* s \([0-9]*\) KB$/\1/p' "$log"; done | median)
    printf '%-24s command %6.3f s (process %5.2f s)  gap median %6.1f ms, largest %6.1f ms  passes %5s  peak %6.1f MB\n' \
        "$label" "$wall" "$process" "$gap" "$worst" "$passes" \
        "$(awk -v kb="$peak" 'BEGIN { print kb / 1024 }')"
    awk -v g="$worst" 'BEGIN { exit !(g >= 100) }' &&
        echo "    goal missed: a gap of ${worst} ms (goal: under 100 ms)"
    return 0
}

for extension in '*' pptx; do
    expected=$work/expected-all.txt
    [[ $extension == pptx ]] && expected=$work/expected-pptx.txt
    logs=()
    for ((run = 1; run <= runs; ++run)); do
        log=$work/scan-${extension/\*/all}-$run.log
        /usr/bin/time -f "time: %e s %M KB" "$commands" "${clipboard[@]}" --scan "$work/tree" \
            --extension "$extension" --print > "$work/rows.txt" 2> "$log"
        if ! cmp -s "$work/rows.txt" "$expected"; then
            echo "window_commands.sh: the scan with \"$extension\" differs from $expected" >&2
            exit 1
        fi
        logs+=("$log")
    done
    report "scan \"$extension\" ($(wc -l < "$expected") rows)" scan "${logs[@]}"
done

for form in text csv copy; do
    logs=()
    for ((run = 1; run <= runs; ++run)); do
        log=$work/save-$form-$run.log
        if ! /usr/bin/time -f "time: %e s %M KB" "$commands" "${clipboard[@]}" --save "$save" \
            "$work/out" --only "$form" 2> "$log"; then
            cat "$log" >&2
            exit 1
        fi
        logs+=("$log")
    done
    command=save_$form
    [[ $form == copy ]] && command=copy
    report "$command ($save rows)" "$command" "${logs[@]}"
done
