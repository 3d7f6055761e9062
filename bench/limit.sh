#!/usr/bin/env bash
# How close quorvane-extract comes to the limit on .pptx: whole runs over a generated corpus
# against quorvane-inflate-limit, which only reads the zip directories and inflates the slide
# parts with libdeflate on one thread (no XML, no addresses).
#
#   bench/limit.sh
#   EXTRACT=/path/to/other/quorvane-extract CORPUS=/tmp/realistic bench/limit.sh
#
# Builds the Release binaries, writes COUNT decks of STYLE into CORPUS (a temporary folder
# unless given; an existing CORPUS with its expected.txt is reused, so two builds of
# quorvane-extract can be compared on the same decks), then runs RUNS rounds of: the limit
# program, `quorvane-extract --jobs 1`, `quorvane-extract --jobs 2`, in turn, after one
# warm-up round. Taking the commands in turn within each round spreads what other work on the
# machine does over all three. Prints for each the median and least wall time, the median CPU
# time (user + system) and the peak resident memory, then the ratios to the limit. Both job
# counts must print exactly the addresses the generator expects.
#
# Settings (environment): COUNT=1000  STYLE=realistic (or synthetic)  RUNS=5
#                         EXTRACT=<build>/bin/quorvane-extract  CORPUS=<folder>
#                         BUILD_DIR=<repo>/build-bench  KEEP=1 keeps a temporary corpus
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
count=${COUNT:-1000}
style=${STYLE:-realistic}
runs=${RUNS:-5}
build=${BUILD_DIR:-$root/build-bench}

source "$root/bench/bench_setup.sh"
require_tools limit.sh /usr/bin/time cmake ninja

targets="quorvane-make-corpus quorvane-inflate-limit"
[ -z "${EXTRACT:-}" ] && targets="$targets quorvane-extract"
configure_bench_build
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets > /dev/null
extract=${EXTRACT:-$build/bin/quorvane-extract}
limit=$build/bin/quorvane-inflate-limit

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-limit.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$root/bench/corpus_setup.sh"
decks=$(find "$corpus/decks" -type f -name '*.pptx' | wc -l)
bytes=$(find "$corpus/decks" -type f -name '*.pptx' -printf '%s\n' | awk '{s += $1} END {print s}')

# One timed run of a command; appends "wall_seconds cpu_seconds peak_rss_kb" to $1.
timed_run() {
    local figures=$1 out=$2
    shift 2
    local start end
    start=$(date +%s%N)
    /usr/bin/time -v -o "$work/time.txt" "$@" > "$out" 2> "$out.err"
    end=$(date +%s%N)
    awk -F': ' -v ns=$((end - start)) '
        /User time \(seconds\)/ { cpu += $2 }
        /System time \(seconds\)/ { cpu += $2 }
        /Maximum resident set size/ { rss = $2 }
        END { printf "%.4f %.2f %d\n", ns / 1e9, cpu, rss }' "$work/time.txt" >> "$figures"
}

names=(limit extract1 extract2)
run_round() {
    local figures_dir=$1
    timed_run "$figures_dir/limit" "$work/limit.out" "$limit" "$corpus/decks"
    timed_run "$figures_dir/extract1" "$work/extract1.out" "$extract" --jobs 1 "$corpus/decks"
    timed_run "$figures_dir/extract2" "$work/extract2.out" "$extract" --jobs 2 "$corpus/decks"
}

mkdir -p "$work/warmup" "$work/timed"
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
run_round "$work/warmup"
for _ in $(seq "$runs"); do
    run_round "$work/timed"
done

for jobs in 1 2; do
    out=$work/extract$jobs.out
    if ! grep -q " $decks files read, 0 failed, 0 skipped" "$out.err"; then
        echo "limit.sh: quorvane-extract --jobs $jobs did not read every deck:" >&2
        cat "$out.err" >&2
        exit 1
    fi
    if ! cmp -s "$out" "$corpus/expected.txt"; then
        echo "limit.sh: quorvane-extract --jobs $jobs did not print the expected addresses" >&2
        exit 1
    fi
done

# The median of column $2 of file $1.
median() {
    sort -g -k"$2","$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
        END { m = int((NR + 1) / 2); printf "%.4f\n", NR % 2 ? v[m] : (v[m] + v[m + 1]) / 2 }'
}
# "median_wall least_wall median_cpu peak_kb" of a command's timed runs.
summary() {
    echo "$(median "$1" 1) $(sort -g -k1,1 "$1" | head -1 | cut -d' ' -f1) $(median "$1" 2)" \
         "$(sort -g -k3,3 "$1" | tail -1 | cut -d' ' -f3)"
}

echo "corpus: $decks $style .pptx decks, $((bytes / 1000000)) MB; limit: $(cat "$work/limit.out")"
echo "quorvane-extract: $extract"
echo "$runs rounds after a warm-up; load average before: $load_before"
printf '%-26s %10s %10s %8s %8s %8s\n' command "median s" "least s" "CPU s" decks/s "peak MB"
declare -A median_wall median_cpu
labels=("quorvane-inflate-limit" "quorvane-extract --jobs 1" "quorvane-extract --jobs 2")
for i in 0 1 2; do
    read -r wm wl cm peak < <(summary "$work/timed/${names[$i]}")
    median_wall[${names[$i]}]=$wm
    median_cpu[${names[$i]}]=$cm
    awk -v l="${labels[$i]}" -v wm="$wm" -v wl="$wl" -v cm="$cm" -v p="$peak" -v n="$decks" \
        'BEGIN { printf "%-26s %10.3f %10.3f %8.2f %8.0f %8.1f\n", l, wm, wl, cm, n / wm, p / 1024 }'
done
awk -v l="${median_wall[limit]}" -v e1="${median_wall[extract1]}" -v e2="${median_wall[extract2]}" \
    -v lc="${median_cpu[limit]}" -v c1="${median_cpu[extract1]}" -v c2="${median_cpu[extract2]}" \
    'BEGIN {
        printf "wall time to the limit: extract --jobs 2 / limit = %.2f, --jobs 1 / limit = %.2f\n", e2 / l, e1 / l
        if (lc > 0) printf "CPU time to the limit:  extract --jobs 2 / limit = %.2f, --jobs 1 / limit = %.2f\n", c2 / lc, c1 / lc
    }'
echo "both job counts printed the $(wc -l < "$corpus/expected.txt") expected addresses"
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//');" \
     "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
