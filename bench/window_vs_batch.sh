#!/usr/bin/env bash
# The window's "Start Extracting" against the batch command on the same files: whole runs of
# quorvane-window-run (Form1 shown offscreen, the Input list filled, the run, the Results rows
# printed) and quorvane-extract over one list of decks, in the same order, on one core
# (taskset -c 0 for both) and on all cores. Both use their default reading threads (every core,
# at least two for the window), so the comparison is of what a user gets.
#
#   bench/window_vs_batch.sh
#   STYLE=realistic CORPUS=/tmp/qv-realistic bench/window_vs_batch.sh
#
# Builds the Release binaries, writes COUNT decks of STYLE into CORPUS (a temporary folder
# unless given; an existing CORPUS with its expected.txt is reused), then runs RUNS rounds after
# one warm-up round, each round: window on core 0, batch on core 0, window on all cores, batch on
# all cores. Prints per command the median and least wall time, median CPU time and the largest
# peak resident memory, the window's own figures (the run's wall time, the longest time its
# event loop went without a pass, the passes), and the ratios against the goals: window wall
# time within 1.2 times the batch command's, and no gap of 100 ms or more. Every run's output
# must be byte-identical to the batch command's and to the generator's expectation.
#
# Settings (environment): COUNT=1000  STYLE=synthetic (or realistic)  RUNS=5
#                         CORPUS=<folder>  BUILD_DIR=<repo>/build-bench  KEEP=1
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
count=${COUNT:-1000}
style=${STYLE:-synthetic}
runs=${RUNS:-5}
build=${BUILD_DIR:-$root/build-bench}

source "$root/bench/bench_setup.sh"
require_tools window_vs_batch.sh /usr/bin/time taskset cmake ninja

configure_bench_build
cmake --build "$build" -j2 --target quorvane-make-corpus quorvane-extract quorvane-window-run \
    > /dev/null
extract=$build/bin/quorvane-extract
window=$build/bin/quorvane-window-run
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-window.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$root/bench/corpus_setup.sh"
# The folder's walk order, which the generator's expectation follows.
find "$corpus/decks" -type f -name '*.pptx' | LC_ALL=C sort > "$work/list.txt"
decks=$(wc -l < "$work/list.txt")

# One timed run; appends "wall cpu peak_kb" to $1, and the window's own report line to $1.run.
timed_run() {
    local figures=$1 out=$2
    shift 2
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S %M' -o "$work/time.txt" "$@" > "$out" 2> "$out.err"
    end=$(date +%s%N)
    awk -v ns=$((end - start)) '{ printf "%.4f %.2f %d\n", ns / 1e9, $1 + $2, $3 }' \
        "$work/time.txt" >> "$figures"
    if grep -q '^window-run:' "$out.err"; then
        grep '^window-run:' "$out.err" >> "$figures.run"
    fi
}

names=(window1 batch1 window2 batch2)
run_round() {
    local dir=$1
    timed_run "$dir/window1" "$work/window1.out" taskset -c 0 "$window" --files-from "$work/list.txt"
    timed_run "$dir/batch1" "$work/batch1.out" taskset -c 0 "$extract" --files-from "$work/list.txt"
    timed_run "$dir/window2" "$work/window2.out" "$window" --files-from "$work/list.txt"
    timed_run "$dir/batch2" "$work/batch2.out" "$extract" --files-from "$work/list.txt"
    for name in "${names[@]}"; do
        if ! cmp -s "$work/$name.out" "$corpus/expected.txt"; then
            echo "window_vs_batch.sh: $name did not print the expected addresses" >&2
            diff "$work/$name.out" "$corpus/expected.txt" | head -5 >&2
            exit 1
        fi
    done
}

mkdir -p "$work/warmup" "$work/timed"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
run_round "$work/warmup"
for _ in $(seq "$runs"); do
    run_round "$work/timed"
done

median() {
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
        END { m = int((NR + 1) / 2); printf "%.4f\n", NR % 2 ? v[m] : (v[m] + v[m + 1]) / 2 }'
}
# A field (name=value) of the window's report lines, one value a line.
field() {
    sed -n "s/.* $2=\([^ ]*\).*/\1/p" "$1"
}

echo "corpus: $decks $style .pptx decks; $(wc -l < "$corpus/expected.txt") addresses, every run's output identical"
echo "$runs rounds after a warm-up; load average before: $load_before"
printf '%-34s %9s %9s %7s %8s\n' command "median s" "least s" "CPU s" "peak MB"
labels=("window, core 0" "quorvane-extract, core 0" "window, all cores" "quorvane-extract, all cores")
declare -A wall
for i in 0 1 2 3; do
    f=$work/timed/${names[$i]}
    wall[${names[$i]}]=$(median "$f" 1)
    awk -v l="${labels[$i]}" -v wm="${wall[${names[$i]}]}" -v wl="$(sort -g -k1,1 "$f" | head -1 | cut -d' ' -f1)" \
        -v cm="$(median "$f" 2)" -v p="$(sort -g -k3,3 "$f" | tail -1 | cut -d' ' -f3)" \
        'BEGIN { printf "%-34s %9.3f %9.3f %7.2f %8.1f\n", l, wm, wl, cm, p / 1024 }'
done
for i in 0 2; do
    f=$work/timed/${names[$i]}.run
    field "$f" run_s > "$work/run_s"
    field "$f" gap_ms > "$work/gap_ms"
    field "$f" passes > "$work/passes"
    printf '%-34s run %.3f s (median); longest gap %.1f ms (median), %.1f ms (largest); %d passes\n' \
        "${labels[$i]}" "$(median "$work/run_s" 1)" "$(median "$work/gap_ms" 1)" \
        "$(sort -g "$work/gap_ms" | tail -1)" "$(median "$work/passes" 1 | cut -d. -f1)"
done
gap_max=$(cat "$work"/timed/window*.run | sed -n 's/.* gap_ms=\([^ ]*\).*/\1/p' | sort -g | tail -1)
awk -v w1="${wall[window1]}" -v b1="${wall[batch1]}" -v w2="${wall[window2]}" -v b2="${wall[batch2]}" \
    -v g="$gap_max" 'BEGIN {
        printf "window / batch, wall time: core 0 %.2f, all cores %.2f (goal: at most 1.2)\n", w1 / b1, w2 / b2
        printf "longest event-loop gap of all window runs: %.1f ms (goal: under 100)\n", g
    }'
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//');" \
     "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
