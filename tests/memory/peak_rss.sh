#!/usr/bin/env bash
# Peak memory of quorvane-extract on decks whose XML inflates to millions of elements or
# attributes, whose one text run holds 60 MB, or whose binary document stream carries a 200 MB
# object (or a master of 100,000 shapes, or objects nested 50 deep), and .pptx and .odp packages
# aimed at the wider reading (masters and layouts of 100,000 shapes, a chart of a million
# categories, objects that embed themselves or nest 50 deep, a comment of 64 MB, a page of 1.3
# million comments or 1.5 million links): one file at a time within SINGLE_MB, all of them (the
# .pptx twice over) on 8 threads within PARALLEL_MB (each also with every kind of the wider
# reading), and eight copies of the text deck on 8 threads within PARALLEL_MB. The decks may be
# read or refused; what is checked is the memory and that the command finishes normally (exit
# status 0 or 1). Usage:
#   peak_rss.sh QUORVANE_EXTRACT MAKE_HOSTILE_DECKS [SINGLE_MB PARALLEL_MB]
set -euo pipefail
extract=$1
make_decks=$2
single_mb=${3:-256}
parallel_mb=${4:-512}
# Under AddressSanitizer, freed memory waits in a quarantine of up to 256 MB, which the resident
# set would count; the program's own peak is what is measured. Other builds ignore the variable.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0:thread_local_quarantine_size_kb=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$make_decks" "$work" > /dev/null
for deck in "$work"/*.pptx; do
    cp "$deck" "${deck%.pptx}-copy.pptx"
done
mkdir "$work/text"
for i in 1 2 3 4 5 6 7 8; do
    cp "$work/text-60M.pptx" "$work/text/text-60M-$i.pptx"
done

# Runs the command under /usr/bin/time and prints its peak resident set in MB.
peak_mb() {
    local status=0
    /usr/bin/time -v -o "$work/time.txt" "$@" > /dev/null 2> "$work/stderr.txt" || status=$?
    if [ "$status" -gt 1 ]; then
        echo "exit status $status from $*" >&2
        cat "$work/stderr.txt" >&2
        exit 1
    fi
    awk '/Maximum resident set size/ { print int($NF / 1024) }' "$work/time.txt"
}

failed=0
for deck in "$work"/*.pptx "$work"/*.ppt "$work"/*.odp; do
    [[ $deck == *-copy.pptx ]] && continue
    for include in "" all; do
        mb=$(peak_mb "$extract" -j1 ${include:+--include "$include"} "$deck")
        echo "$(basename "$deck")${include:+ with --include $include}: ${mb} MB (bound ${single_mb} MB)"
        [ "$mb" -le "$single_mb" ] || failed=1
    done
done
decks=("$work"/*.pptx "$work"/*.ppt "$work"/*.odp)
mb=$(peak_mb "$extract" -j8 "${decks[@]}")
echo "all ${#decks[@]} decks with -j8: ${mb} MB (bound ${parallel_mb} MB)"
[ "$mb" -le "$parallel_mb" ] || failed=1
mb=$(peak_mb "$extract" -j8 --include all "${decks[@]}")
echo "all ${#decks[@]} decks with -j8, every kind of text included: ${mb} MB (bound ${parallel_mb} MB)"
[ "$mb" -le "$parallel_mb" ] || failed=1
mb=$(peak_mb "$extract" -j8 "$work"/text/*.pptx)
echo "8 decks with a 60 MB text run with -j8: ${mb} MB (bound ${parallel_mb} MB)"
[ "$mb" -le "$parallel_mb" ] || failed=1
exit "$failed"
