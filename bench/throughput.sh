#!/usr/bin/env bash
# Whole-run throughput of quorvane-extract over a generated corpus.
#
#   bench/throughput.sh
#
# Builds the Release binaries, writes COUNT decks per format into a temporary folder (never the
# repository), and runs `quorvane-extract --jobs J` over the folder for every J in JOBS: one
# warm-up run, then RUNS timed runs of which the fastest counts. Prints decks per second, MB per
# second (bytes of the deck files on disk / wall time; MB = 10^6 bytes), the CPU time (user +
# system, the least of the timed runs: what other work on the machine does not inflate), peak
# resident memory and the number of addresses. The output of every job count must be byte-identical, and equal
# to what the generator expects from the text it wrote.
#
# Settings (environment): COUNT=1000  FORMATS="pptx ppt"  JOBS="1 2"  RUNS=3
#                         BUILD_DIR=<repo>/build-bench  KEEP=1 keeps the corpus folder
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
count=${COUNT:-1000}
formats=${FORMATS:-pptx ppt}
jobs_list=${JOBS:-1 2}
runs=${RUNS:-3}
build=${BUILD_DIR:-$root/build-bench}

source "$root/bench/bench_setup.sh"
require_tools throughput.sh /usr/bin/time cmake ninja

configure_bench_build
cmake --build "$build" -j2 --target quorvane-extract quorvane-make-corpus > /dev/null
extract=$build/bin/quorvane-extract
make_corpus=$build/bin/quorvane-make-corpus

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-throughput.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
    echo "corpus kept in $work"
else
    trap 'rm -rf "$work"' EXIT
fi

now_ns() { date +%s%N; }

# Runs one timed extraction; prints "wall_seconds cpu_seconds peak_rss_kb".
timed_run() {
    local jobs=$1 corpus=$2 out=$3 stats=$4
    local start end
    start=$(now_ns)
    /usr/bin/time -v -o "$stats" "$extract" --jobs "$jobs" "$corpus" > "$out" 2> "$out.err"
    end=$(now_ns)
    awk -F': ' -v ns=$((end - start)) '
        /User time \(seconds\)/ { cpu += $2 }
        /System time \(seconds\)/ { cpu += $2 }
        /Maximum resident set size/ { rss = $2 }
        END { printf "%.4f %.2f %d\n", ns / 1e9, cpu, rss }' "$stats"
}

printf '%-6s %4s %6s %8s %8s %7s %7s %11s %8s %9s\n' format jobs decks "wall s" decks/s MB/s "CPU s" "decks/CPU s" "peak MB" addresses
for format in $formats; do
    corpus=$work/$format
    expected=$work/$format.expected
    "$make_corpus" --count "$count" --format "$format" --expected "$expected" "$corpus" > "$work/$format.made"
    bytes=$(find "$corpus" -type f -printf '%s\n' | awk '{s += $1} END {print s}')

    first_output=
    for jobs in $jobs_list; do
        out=$work/$format.jobs$jobs.out
        timed_run "$jobs" "$corpus" "$out" "$work/time.txt" > /dev/null  # warm-up
        best=
        least_cpu=
        peak=0
        for _ in $(seq "$runs"); do
            read -r wall cpu rss < <(timed_run "$jobs" "$corpus" "$out" "$work/time.txt")
            if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN {exit !(a < b)}'; then
                best=$wall
            fi
            if [ -z "$least_cpu" ] || awk -v a="$cpu" -v b="$least_cpu" 'BEGIN {exit !(a < b)}'; then
                least_cpu=$cpu
            fi
            [ "$rss" -gt "$peak" ] && peak=$rss
        done
        if ! grep -q " $count files read, 0 failed, 0 skipped" "$out.err"; then
            echo "throughput.sh: not every deck was read:" >&2
            cat "$out.err" >&2
            exit 1
        fi
        if ! cmp -s "$out" "$expected"; then
            echo "throughput.sh: --jobs $jobs did not print the expected addresses ($out vs $expected)" >&2
            exit 1
        fi
        if [ -z "$first_output" ]; then
            first_output=$out
        elif ! cmp -s "$out" "$first_output"; then
            echo "throughput.sh: --jobs $jobs printed other output than $first_output" >&2
            exit 1
        fi
        addresses=$(wc -l < "$out")
        awk -v f="$format" -v j="$jobs" -v n="$count" -v w="$best" -v b="$bytes" -v c="$least_cpu" \
            -v r="$peak" -v a="$addresses" 'BEGIN {
                # time(1) counts CPU in hundredths of a second: too coarse for small corpora.
                per_cpu = c > 0 ? sprintf("%.0f", n / c) : "-"
                printf "%-6s %4d %6d %8.3f %8.0f %7.0f %7.2f %11s %8.1f %9d\n", f, j, n, w, n / w,
                       b / 1e6 / w, c, per_cpu, r / 1024, a }'
    done
    sed 's/^/    /' "$work/$format.made"
done
echo "outputs of all job counts byte-identical and equal to the generator's expectation"
echo "machine: $(nproc) cores, $(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo)," \
     "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
