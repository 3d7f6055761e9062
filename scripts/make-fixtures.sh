#!/usr/bin/env bash
# Regenerates tests/fixtures/libreoffice/: every hand-written deck of tests/fixtures/sources/
# saved by LibreOffice Impress as .pptx, .ppt and .odp. These files are our second, independent
# writer of presentations (the first is the deck writer inside the tests). They are committed;
# the tests and CI never run LibreOffice. The expected addresses (<name>.expected) are written by
# hand from the sources and are not touched here.
#
#   scripts/make-fixtures.sh            every source
#   scripts/make-fixtures.sh NAME...    only tests/fixtures/sources/NAME.fodp (the others keep
#                                       their bytes: LibreOffice's output differs from run to run
#                                       in time stamps and generated ids)
#
# Needs: apt-get install -y --no-install-recommends libreoffice-impress libreoffice-writer
#        libreoffice-calc
# (the objects deck embeds a text document and a spreadsheet, which Impress loads and saves only
# with Writer and Calc)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
outdir=$root/tests/fixtures/libreoffice
if [[ $# -gt 0 ]]; then
    sources=()
    for name in "$@"; do
        sources+=("$root/tests/fixtures/sources/$name.fodp")
        if [[ ! -f "${sources[-1]}" ]]; then
            echo "$0: no source ${sources[-1]}" >&2
            exit 1
        fi
    done
else
    sources=("$root"/tests/fixtures/sources/*.fodp)
fi

for source in "${sources[@]}"; do
    name=$(basename "$source" .fodp)
    if [[ ! -f "$outdir/$name.expected" ]]; then
        echo "$0: $outdir/$name.expected is missing; write it by hand from $source" >&2
        exit 1
    fi
done

for source in "${sources[@]}"; do
    name=$(basename "$source" .fodp)
    rm -f "$outdir/$name.pptx" "$outdir/$name.ppt" "$outdir/$name.odp"
done
for format in pptx ppt odp; do
    "$root/scripts/lo-convert.sh" "$format" "$outdir" "${sources[@]}"
done

echo "Made with $(soffice --version | head -n 1):"
ls -l "$outdir"
