# Sourced by the whole-run benchmarks: finds or makes the benchmark corpus. Expects $build (a
# build folder with quorvane-make-corpus), $count, $style and $work; reads CORPUS and KEEP from
# the environment. Sets $corpus (decks in $corpus/decks, the addresses a run must print in
# $corpus/expected.txt) and, for a reused corpus, $style to the style it was made with.
corpus=${CORPUS:-$work/corpus}
if [ -z "${CORPUS:-}" ] && [ "${KEEP:-0}" = 1 ]; then
    corpus=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-corpus.XXXXXX")
    echo "corpus kept in $corpus"
fi
if [ ! -f "$corpus/expected.txt" ]; then
    "$build/bin/quorvane-make-corpus" --count "$count" --style "$style" \
        --expected "$corpus/expected.txt.part" "$corpus/decks"
    echo "$style" > "$corpus/style"
    mv "$corpus/expected.txt.part" "$corpus/expected.txt"
else
    # A reused corpus is of the style it was made with, whatever STYLE says now.
    style=$(cat "$corpus/style" 2> /dev/null || echo "unknown-style")
    echo "reusing the corpus in $corpus"
fi
