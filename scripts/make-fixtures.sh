#!/usr/bin/env bash
# Regenerates tests/fixtures/libreoffice/: every hand-written deck of tests/fixtures/sources/
# saved by LibreOffice Impress as .pptx, .ppt and .odp. These files are our second, independent
# writer of presentations (the first is the deck writer inside the tests). They are committed;
# the tests and CI never run LibreOffice. The expected addresses (<name>.expected) are written by
# hand from the sources and are not touched here.
#
# Needs: apt-get install -y --no-install-recommends libreoffice-impress
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sources=("$root"/tests/fixtures/sources/*.fodp)
outdir=$root/tests/fixtures/libreoffice

for source in "${sources[@]}"; do
    name=$(basename "$source" .fodp)
    if [[ ! -f "$outdir/$name.expected" ]]; then
        echo "$0: $outdir/$name.expected is missing; write it by hand from $source" >&2
        exit 1
    fi
done

rm -f "$outdir"/*.pptx "$outdir"/*.ppt "$outdir"/*.odp
for format in pptx ppt odp; do
    "$root/scripts/lo-convert.sh" "$format" "$outdir" "${sources[@]}"
done

echo "Made with $(soffice --version | head -n 1):"
ls -l "$outdir"
