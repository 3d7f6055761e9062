#!/usr/bin/env bash
# Regenerates Samples/, the decks installed beside the program for "Load Sample/Example Files"
# and for the first run of quorvane-extract: our own decks, with fictional people and addresses
# on reserved domains only. The hand-written sources are in scripts/samples/; LibreOffice Impress
# saves each in the format the table below gives it. The whole folder is installed and read as
# input, so it holds the decks and nothing else.
#
# The addresses a run over the folder must find are listed by hand, in the order found:
# tests/fixtures/samples.expected for the default reading, samples-wider.expected for a run with
# every kind of the wider reading (--include all). festival-crew keeps one address for each kind
# where only that kind finds it: a new kind adds a slide there and a line to the second list.
# Legacy WordArt exists only in .ppt files, so its address is on club-newsletter's last slide.
#
# Needs: apt-get install -y --no-install-recommends libreoffice-impress libreoffice-writer
# (festival-crew embeds a text document, which Impress loads and saves only with Writer there)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sources=$root/scripts/samples
outdir=$root/Samples

# source (scripts/samples/NAME.fodp) and the format it is saved in
decks=(
    "conference-speakers pptx"
    "project-kickoff pptx"
    "club-newsletter ppt"
    "volunteer-roster odp"
    "festival-crew pptx"
)

rm -f "$outdir"/*.pptx "$outdir"/*.ppt "$outdir"/*.odp
for deck in "${decks[@]}"; do
    read -r name format <<<"$deck"
    "$root/scripts/lo-convert.sh" "$format" "$outdir" "$sources/$name.fodp"
done

echo "Made with $(soffice --version | head -n 1):"
ls -l "$outdir"
