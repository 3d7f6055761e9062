#!/usr/bin/env bash
# Converts flat OpenDocument presentations (.fodp) with LibreOffice Impress, headless.
#
#   scripts/lo-convert.sh FORMAT OUTDIR SOURCE.fodp...      FORMAT: pptx, ppt or odp
#
# Used only to make the committed test fixtures and sample decks; nothing at build or test time
# needs LibreOffice. It runs in a throw-away user profile, so the result does not depend on the
# settings of whoever runs it, and so it never collides with a LibreOffice already open. The
# profile turns off the preview pictures: LibreOffice would otherwise put a 440 KB bitmap into
# every .ppt and a PNG thumbnail into every .odp, and our fixtures are meant to stay small.
set -euo pipefail

if [[ $# -lt 3 ]]; then
    echo "usage: $0 pptx|ppt|odp OUTDIR SOURCE.fodp..." >&2
    exit 2
fi
format=$1
outdir=$2
shift 2

case "$format" in
    pptx) filter="pptx:Impress MS PowerPoint 2007 XML" ;;
    ppt) filter="ppt:MS PowerPoint 97" ;;
    odp) filter="odp:impress8" ;;
    *) echo "$0: unknown format '$format' (pptx, ppt or odp)" >&2; exit 2 ;;
esac

if ! command -v soffice >/dev/null; then
    echo "$0: soffice not found; install it with" >&2
    echo "  apt-get install -y --no-install-recommends libreoffice-impress" >&2
    exit 1
fi

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
mkdir -p "$profile/user" "$outdir"
cat >"$profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Common/Save/Document"><prop oor:name="GenerateThumbnail" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Filter/Microsoft/Export"><prop oor:name="EnablePowerPointPreview" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
XCU

for source in "$@"; do
    name=$(basename "$source" .fodp)
    rm -f "$outdir/$name.$format"
    # soffice reports some failures only by not writing the file, so check for it below.
    soffice "-env:UserInstallation=file://$profile" --headless --norestore \
        --convert-to "$filter" --outdir "$outdir" "$source" >/dev/null 2>&1 || true
    if [[ ! -s "$outdir/$name.$format" ]]; then
        echo "$0: LibreOffice did not write $outdir/$name.$format" >&2
        exit 1
    fi
done
