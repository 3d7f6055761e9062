#!/usr/bin/env bash
# Writes the pictures the recognition tests read (tests/fixtures/pictures/), with ImageMagick
# and the DejaVu fonts: one clean picture with an address, and the same in the forms that
# trouble decoders (CMYK, 16 bits a channel, an animation, several pages, cut short).
set -euo pipefail
out="$(dirname "$0")/../tests/fixtures/pictures"
mkdir -p "$out"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
# text ADDRESS [OPTIONS...] FILE
text() {
    local address="$1"
    shift
    convert -size 520x140 xc:white -font "$font" -pointsize 30 -fill black \
        -annotate +20+60 'Write to' -annotate +20+110 "$address" "$@"
}
text ann.weber@example.org "$out/clean.png"
text ann.weber@example.org -colorspace CMYK -quality 90 "$out/cmyk.jpg"
text ann.weber@example.org -depth 16 -define png:bit-depth=16 "$out/sixteen-bit.png"
text ann.weber@example.org "$out/frame1.png"
text bob.okafor@example.net "$out/frame2.png"
convert -delay 50 "$out/frame1.png" "$out/frame2.png" "$out/frame1.png" "$out/animated.gif"
convert "$out/frame1.png" "$out/frame2.png" -compress lzw "$out/pages.tif"
text ann.weber@example.org -quality 90 "$out/whole.jpg"
head -c 3000 "$out/whole.jpg" > "$out/truncated.jpg"
rm "$out/frame1.png" "$out/frame2.png" "$out/whole.jpg"
