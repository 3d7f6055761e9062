#!/usr/bin/env bash
# Runs every fuzz target in a folder for a fixed time, seeded from the shared corpus when it is
# there and from the repository's fixtures. Usage: fuzz.sh BIN_DIR SECONDS
set -euo pipefail
bin_dir=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
corpus=$root/../shared/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seed_dir() {
    local target=$1 dir=$work/$target
    mkdir -p "$dir"
    if [ "$target" = fuzz_scanner ] || [ "$target" = fuzz_json_text ]; then
        # Slide text rather than whole files: the expected addresses and the fixtures' flat XML.
        find "$root/tests/fixtures" -name '*.expected' -exec cp {} "$dir/" \;
        cp "$root"/tests/fixtures/sources/*.fodp "$dir/"
        echo "$dir"
        return
    fi
    if [ "$target" = fuzz_merged_runs ]; then
        # Runs' --json outputs: records of every kind, and one with a name that is not UTF-8.
        printf '%s\n' '{"address":"Ann@Example.com","file":"a.pptx","slide":1,"shape":2,"kind":"text frame"}' \
            '{"address":"ann@example.com","file":"b.ppt","slide":2,"shape":3,"kind":"table cell","row":2,"column":1}' \
            '{"address":"eve@example.com","file":"c.odp","slide":2,"shape":4,"kind":"group","group_path":[1,3]}' \
            > "$dir/kinds"
        printf '%s\n' '{"address":"kim@example.com","file":"caf\ufffd.pptx","slide":1,"shape":0,"kind":"notes","part":"ppt/notesSlides/notesSlide1.xml"}' \
            > "$dir/notes"
        echo "$dir"
        return
    fi
    if [ "$target" = fuzz_email_differential ]; then
        # Words rather than files: every eighth recorded case of the address check.
        awk -F'\t' 'NR % 8 == 1 { print $1 }' "$root/tests/data/email_cases.tsv" |
            { n=0; while read -r hex; do
                n=$((n + 1))
                printf "$(printf '%s' "$hex" | sed 's/../\\x&/g')" > "$dir/case-$n"
            done; }
        echo "$dir"
        return
    fi
    if [ "$target" = fuzz_wildcard_differential ]; then
        # A pattern, a NUL byte and a file name.
        printf '*.ppt\0deck.PPT' > "$dir/suffix"
        printf '?.p*x\0a.pptx' > "$dir/one-of-each"
        printf '*..ppt\0x..ppt' > "$dir/two-dots"
        echo "$dir"
        return
    fi
    if [ "$target" = fuzz_xml_skip ]; then
        # One part each, behind the byte that picks the element to skip.
        local n=0 f
        find "$corpus" "$root/tests/fixtures" -type f -size -300k -iname '*.pptx' 2>/dev/null |
            head -n 40 | while read -r f; do
            n=$((n + 1))
            { printf "\\$(printf '%03o' $((n % 64)))"; unzip -p "$f" ppt/slides/slide1.xml; } \
                > "$dir/slide$n" 2>/dev/null || true
        done
        find "$dir" -type f -size -2c -delete
        echo "$dir"
        return
    fi
    if [ "$target" = fuzz_xml_differential ]; then
        # One part each, behind a byte whose low bit picks the whitespace mode (set: kept, as
        # the OpenDocument reader keeps it; clear: dropped between elements).
        local n=0 f
        find "$corpus" "$root/tests/fixtures" -type f -size -300k \
            \( -iname '*.pptx' -o -iname '*.odp' \) 2>/dev/null | head -n 40 | while read -r f; do
            n=$((n + 1))
            { printf '\000'; unzip -p "$f" ppt/slides/slide1.xml; } > "$dir/slide$n" 2>/dev/null || true
            { printf '\001'; unzip -p "$f" ppt/presentation.xml; } > "$dir/presentation$n" 2>/dev/null || true
            { printf '\002'; unzip -p "$f" ppt/_rels/presentation.xml.rels; } > "$dir/rels$n" 2>/dev/null || true
            { printf '\003'; unzip -p "$f" content.xml; } > "$dir/content$n" 2>/dev/null || true
            { printf '\004'; unzip -p "$f" ppt/slides/_rels/slide1.xml.rels; } > "$dir/slide-rels$n" 2>/dev/null || true
            { printf '\005'; unzip -p "$f" ppt/notesSlides/notesSlide1.xml; } > "$dir/notes$n" 2>/dev/null || true
            { printf '\006'; unzip -p "$f" ppt/diagrams/data1.xml; } > "$dir/diagram$n" 2>/dev/null || true
        done
        find "$dir" -type f -size -2c -delete
        echo "$dir"
        return
    fi
    if [ "$target" = fuzz_picture ]; then
        # Pictures of every format the header check knows.
        cp "$root"/tests/fixtures/pictures/* "$dir/"
        echo "$dir"
        return
    fi
    if [ "$target" = fuzz_metafile ]; then
        # The metafile pictures of small decks, behind the byte that keeps them as they are.
        local n=0 f m
        find "$corpus" "$root/tests/fixtures" -type f -size -2M \( -iname '*.pptx' -o -iname '*.pptm' \) \
            2>/dev/null | head -n 200 | while read -r f; do
            unzip -Z1 "$f" 2>/dev/null | grep -iE '\.(emf|wmf)$' | head -n 3 | while read -r m; do
                n=$((n + 1))
                { printf '\000'; unzip -p "$f" "$m"; } > "$dir/$(basename "$f")-$n" 2>/dev/null || true
            done
        done
        find "$corpus" "$root/tests/fixtures" -type f -size -2M \( -iname '*.odp' -o -iname '*.otp' \) \
            2>/dev/null | head -n 40 | while read -r f; do
            unzip -Z1 "$f" 2>/dev/null | grep '^ObjectReplacements/' | head -n 3 | while read -r m; do
                n=$((n + 1))
                { printf '\000'; unzip -p "$f" "$m"; } > "$dir/$(basename "$f")-$n" 2>/dev/null || true
            done
        done
        printf '\001' > "$dir/emf-header-only"
        echo "$dir"
        return
    fi
    if [ "$target" = fuzz_objects ]; then
        # The objects decks embed (workbooks, documents), and the decks themselves below.
        local n=0 f m
        find "$corpus" "$root/tests/fixtures" -type f -size -2M \( -iname '*.pptx' -o -iname '*.pptm' \) \
            2>/dev/null | head -n 200 | while read -r f; do
            unzip -Z1 "$f" 2>/dev/null | grep '/embeddings/' | head -n 2 | while read -r m; do
                n=$((n + 1))
                unzip -p "$f" "$m" > "$dir/$(basename "$f")-$n" 2>/dev/null || true
            done
        done
    fi
    if [ "$target" = fuzz_ooxml ] || [ "$target" = fuzz_odp ] || [ "$target" = fuzz_presentation ]; then
        # The fixtures of the wider reading's kinds come first, whatever the corpus holds, so
        # that the readers meet masters, charts, objects, comments and WordArt from the start;
        # for the OpenDocument target also their content parts, which it wraps in a package.
        local f
        find "$root/tests/fixtures/libreoffice" -type f \( -name 'masters.*' -o -name 'charts.*' \
            -o -name 'objects.*' -o -name 'comments.*' -o -name 'wordart.*' \) \
            ! -name '*.expected' 2>/dev/null | while read -r f; do
            cp "$f" "$dir/"
            case $f in
                *.odp) unzip -p "$f" content.xml > "$dir/$(basename "$f" .odp)-content.xml" \
                    2>/dev/null || true ;;
            esac
        done
        if [ "$target" = fuzz_odp ]; then
            # A page with something of each kind the package around it leads to: the master
            # page, the chart object, and an annotation.
            printf '%s' '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:xlink="http://www.w3.org/1999/xlink" xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:officeooo="http://openoffice.org/2009/office"><office:body><office:presentation><draw:page draw:name="p1" draw:master-page-name="Default"><draw:frame><draw:text-box><text:p>a@example.com</text:p></draw:text-box></draw:frame><draw:frame><draw:object xlink:href="./Object 1"/></draw:frame><officeooo:annotation><dc:creator>Ann</dc:creator><text:p>comment@example.com</text:p></officeooo:annotation></draw:page></office:presentation></office:body></office:document-content>' \
                > "$dir/wider-kinds-content.xml"
        fi
        find "$dir" -type f -size -2c -delete
    fi
    if [ "$target" = fuzz_zip_differential ]; then
        # Besides decks, small packages that reach the directory's rarer paths: zip64 records, a
        # comment holding an end record, a name in the old DOS code page and a UTF-8 path field.
        python3 - "$dir" <<'PY' || true
import io, struct, sys, zipfile, zlib
out = sys.argv[1]
with zipfile.ZipFile(out + "/zip64.zip", "w", zipfile.ZIP_DEFLATED) as z:
    with z.open("ppt/slides/slide1.xml", "w", force_zip64=True) as f:
        f.write(b"<p:sld><a:t>x@example.com</a:t></p:sld>")
    z.writestr("b.xml", "<b/>")
with zipfile.ZipFile(out + "/comment.zip", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("a.xml", "<a/>")
    z.comment = b"PK\x05\x06" + bytes(18)
def entry(raw, extra=b""):
    data = b"<a>q@example.org</a>"
    crc = zlib.crc32(data)
    local = struct.pack("<4sHHHHHIIIHH", b"PK\3\4", 20, 0, 0, 0, 0, crc, len(data), len(data),
                        len(raw), 0) + raw + data
    central = struct.pack("<4sHHHHHHIIIHHHHHII", b"PK\1\2", 20, 20, 0, 0, 0, 0, crc, len(data),
                          len(data), len(raw), len(extra), 0, 0, 0, 0, 0)
    return local, central + raw + extra
name = b"caf\x82.xml"
field = b"\x01" + struct.pack("<I", zlib.crc32(b"other.xml")) + "caf\u00e9-2.xml".encode()
parts, directory = b"", b""
for raw, extra in [(name, b""), (b"other.xml", struct.pack("<HH", 0x7075, len(field)) + field)]:
    local, central = entry(raw, extra)
    directory += central[:42] + struct.pack("<I", len(parts)) + central[46:]
    parts += local
end = struct.pack("<4sHHHHIIH", b"PK\5\6", 0, 0, 2, 2, len(directory), len(parts), 0)
open(out + "/names.zip", "wb").write(parts + directory + end)
PY
    fi
    # Seeds: small presentation files of every family; each target ignores what it cannot read.
    find "$corpus" "$root/tests/fixtures" "$root/Samples" -type f -size -300k \
        \( -iname '*.ppt*' -o -iname '*.pp[st]*' -o -iname '*.pot*' -o -iname '*.od[pt]' -o -iname '*.otp' \) \
        2>/dev/null | head -n 60 | while read -r f; do cp "$f" "$dir/"; done
    echo "$dir"
}

status=0
for target in "$bin_dir"/fuzz_*; do
    [ -x "$target" ] || continue
    name=$(basename "$target")
    seeds=$(seed_dir "$name")
    # The differential targets pass over inputs longer than they compare.
    case $name in
        fuzz_email_differential) max_len=4096 ;;
        fuzz_wildcard_differential) max_len=600 ;;
        # A recognised line: a few hundred words at most, whatever the picture.
        fuzz_address_acceptance) max_len=4096 ;;
        *) max_len=1048576 ;;
    esac
    echo "-- $name for ${seconds}s ($(ls "$seeds" | wc -l) seeds)"
    if ! "$target" "$seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
        -max_len="$max_len" -print_final_stats=1 > "$work/$name.log" 2>&1; then
        tail -n 60 "$work/$name.log"
        echo "$name found a failure" >&2
        status=1
    else
        grep -E 'stat::number_of_executed_units|Done' "$work/$name.log" | tail -n 2
    fi
done
exit $status
