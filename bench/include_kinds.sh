#!/usr/bin/env bash
# What the wider reading costs: whole runs of quorvane-extract over one corpus, exact and with
# each `--include` kind and `all`, against the addresses the generator planted for each kind.
#
#   bench/include_kinds.sh
#   FORMAT=ppt bench/include_kinds.sh
#   STYLE=realistic CORPUS=/tmp/qv-wider-realistic KEEP=1 bench/include_kinds.sh
#
# Builds the Release binaries, writes COUNT decks of FORMAT and STYLE into CORPUS (a temporary
# folder unless given; an existing CORPUS with its expected/all.txt is reused) with the
# generator's expectations: expected/exact.txt (`--expected`) and expected/KIND.txt
# (`--expected-include KIND=...`). For every J in JOBS: one warm-up round, then RUNS rounds, each
# round running every reading once in turn (so that other work on the machine weighs on all of
# them alike). Every output must equal its expectation byte for byte and every deck must be
# read; the script stops at the first that does not. Prints per reading the addresses found,
# those beyond the exact reading's, the median wall and CPU time and their ratios to the exact
# run, and the goal: `--include all` within 1.5 times the exact run's wall and CPU time. WordArt
# is planted in .ppt decks only (in .pptx it is a text frame like any other), and a .ppt deck's
# chart is an object of another program: its texts come with objects there.
#
# Settings (environment): COUNT=1000  FORMAT=pptx (or ppt)  STYLE=synthetic (or realistic,
#                         .pptx only)  JOBS="1 2"  RUNS=5  CORPUS=<folder>
#                         BUILD_DIR=<repo>/build-bench  KEEP=1 keeps a generated corpus
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
count=${COUNT:-1000}
format=${FORMAT:-pptx}
style=${STYLE:-synthetic}
jobs_list=${JOBS:-1 2}
runs=${RUNS:-5}
build=${BUILD_DIR:-$root/build-bench}
readings=(exact tables groups diagrams notes links masters charts objects comments wordart all)

source "$root/bench/bench_setup.sh"
require_tools include_kinds.sh /usr/bin/time cmake ninja

configure_bench_build
cmake --build "$build" -j2 --target quorvane-extract quorvane-make-corpus > /dev/null
extract=$build/bin/quorvane-extract

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-include.XXXXXX")
trap 'rm -rf "$work"' EXIT
corpus=${CORPUS:-$work/corpus}
if [ -z "${CORPUS:-}" ] && [ "${KEEP:-0}" = 1 ]; then
    corpus=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-corpus.XXXXXX")
    echo "corpus kept in $corpus"
fi
if [ ! -f "$corpus/expected/all.txt" ]; then
    mkdir -p "$corpus/expected"
    expectations=()
    for reading in "${readings[@]:1}"; do
        expectations+=(--expected-include "$reading=$corpus/expected/$reading.txt")
    done
    "$build/bin/quorvane-make-corpus" --count "$count" --format "$format" --style "$style" \
        --expected "$corpus/expected/exact.txt" "${expectations[@]}" "$corpus/decks"
    echo "$format $style" > "$corpus/made"
else
    # A reused corpus is what it was made as, whatever FORMAT and STYLE say now.
    read -r format style < "$corpus/made"
    echo "reusing the corpus in $corpus"
fi
decks=$(find "$corpus/decks" -type f | wc -l)

# One timed run of a reading; appends "wall cpu" to $work/timed/READING.jobsJ.
timed_run() {
    local reading=$1 jobs=$2 figures=$3
    local out=$work/$reading.out include=()
    [ "$reading" != exact ] && include=(--include "$reading")
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f '%U %S' -o "$work/time.txt" "$extract" --jobs "$jobs" "${include[@]}" \
        "$corpus/decks" > "$out" 2> "$out.err"
    end=$(date +%s%N)
    if ! grep -q " $decks files read, 0 failed, 0 skipped" "$out.err"; then
        echo "include_kinds.sh: $reading, --jobs $jobs: not every deck was read:" >&2
        cat "$out.err" >&2
        exit 1
    fi
    if ! cmp -s "$out" "$corpus/expected/$reading.txt"; then
        echo "include_kinds.sh: $reading, --jobs $jobs did not print the expected addresses" \
             "(< printed, > expected):" >&2
        diff "$out" "$corpus/expected/$reading.txt" | head -10 >&2
        exit 1
    fi
    awk -v ns=$((end - start)) '{ printf "%.4f %.2f\n", ns / 1e9, $1 + $2 }' "$work/time.txt" \
        >> "$figures"
}

median() {
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
        END { m = int((NR + 1) / 2); printf "%.4f\n", NR % 2 ? v[m] : (v[m] + v[m + 1]) / 2 }'
}

mkdir -p "$work/warmup" "$work/timed"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
exact_count=$(wc -l < "$corpus/expected/exact.txt")
echo "corpus: $decks $format decks ($style); every output equal to the generator's expectation"
echo "$runs rounds after a warm-up; load average before: $load_before"
printf '%-9s %4s %9s %7s %8s %9s %7s %10s %9s\n' reading jobs addresses beyond planted \
    "median s" "CPU s" "wall/exact" "CPU/exact"
declare -A all_ratio all_cpu_ratio
for jobs in $jobs_list; do
    for reading in "${readings[@]}"; do
        timed_run "$reading" "$jobs" "$work/warmup/$reading"
    done
    for _ in $(seq "$runs"); do
        for reading in "${readings[@]}"; do
            timed_run "$reading" "$jobs" "$work/timed/$reading.jobs$jobs"
        done
    done
    exact_wall=$(median "$work/timed/exact.jobs$jobs" 1)
    exact_cpu=$(median "$work/timed/exact.jobs$jobs" 2)
    for reading in "${readings[@]}"; do
        found=$(wc -l < "$corpus/expected/$reading.txt")
        # The generator plants on subdomains named after the kind.
        subdomains=$([ "$reading" = all ] &&
            echo "tables|groups|diagrams|notes|links|masters|charts|objects|comments|wordart" ||
            echo "$reading")
        planted=$(grep -cE "@($subdomains)\.example\." "$corpus/expected/$reading.txt" || true)
        awk -v r="$reading" -v j="$jobs" -v n="$found" -v e="$exact_count" -v p="$planted" \
            -v w="$(median "$work/timed/$reading.jobs$jobs" 1)" -v ew="$exact_wall" \
            -v c="$(median "$work/timed/$reading.jobs$jobs" 2)" -v ec="$exact_cpu" 'BEGIN {
                printf "%-9s %4d %9d %7d %8d %9.3f %7.2f %10.2f %9s\n", r, j, n, n - e, p, w, c,
                       w / ew,
                       (ec > 0 ? sprintf("%.2f", c / ec) : "-") }'
        if [ "$reading" = all ]; then
            all_ratio[$jobs]=$(awk -v w="$(median "$work/timed/all.jobs$jobs" 1)" -v ew="$exact_wall" \
                'BEGIN { printf "%.2f", w / ew }')
            all_cpu_ratio[$jobs]=$(awk -v c="$(median "$work/timed/all.jobs$jobs" 2)" \
                -v ec="$exact_cpu" 'BEGIN { printf "%.2f", (ec > 0 ? c / ec : 0) }')
        fi
    done
done
for jobs in $jobs_list; do
    verdict=$(awk -v r="${all_ratio[$jobs]}" 'BEGIN { print (r <= 1.5 ? "met" : "NOT met") }')
    echo "--include all / exact, wall time, --jobs $jobs: ${all_ratio[$jobs]} (goal: at most 1.5; $verdict)"
    verdict=$(awk -v r="${all_cpu_ratio[$jobs]}" 'BEGIN { print (r <= 1.5 ? "met" : "NOT met") }')
    echo "--include all / exact, CPU time, --jobs $jobs: ${all_cpu_ratio[$jobs]} (goal: at most 1.5; $verdict)"
done
echo "beyond: addresses the exact reading does not print; planted: of those, on the kind's own"
echo "subdomain (the rest are team addresses the decks put in table rows and groups only)"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//');" \
     "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
