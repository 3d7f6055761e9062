#!/usr/bin/env bash
# Regenerates Samples/, the decks installed beside the program for "Load Sample/Example Files"
# and for the first run of quorvane-extract: our own decks, with fictional people and addresses
# on reserved domains only. The hand-written sources are in scripts/samples/; LibreOffice Impress
# saves two as .pptx, one as .ppt and one as .odp. The whole folder is installed and read as input, so it
# holds the decks and nothing else. The addresses a run over the folder must find are listed by
# hand in tests/fixtures/samples.expected.
#
# Needs: apt-get install -y --no-install-recommends libreoffice-impress
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sources=$root/scripts/samples
outdir=$root/Samples

rm -f "$outdir"/*.pptx "$outdir"/*.ppt "$outdir"/*.odp
"$root/scripts/lo-convert.sh" pptx "$outdir" "$sources/conference-speakers.fodp" \
    "$sources/project-kickoff.fodp"
"$root/scripts/lo-convert.sh" ppt "$outdir" "$sources/club-newsletter.fodp"
"$root/scripts/lo-convert.sh" odp "$outdir" "$sources/volunteer-roster.fodp"

echo "Made with $(soffice --version | head -n 1):"
ls -l "$outdir"
