#!/usr/bin/env bash
# Where the instructions of a whole run go: quorvane-extract --jobs 1 under callgrind over a
# small generated corpus, split into inflating, CRC-32, the zip container, XML parsing, our own
# walk and text building, scanning, and the rest; and, across those shares, what malloc and
# free cost. Instruction counts, unlike wall time, do not depend on what else the machine is
# doing. For .pptx, quorvane-inflate-limit runs under callgrind too: the instructions of the
# least work (slide parts inflated with libdeflate, nothing else) to compare the total with.
#
#   bench/profile.sh
#   STYLE=realistic COUNT=20 EXTRACT=/path/to/other/quorvane-extract bench/profile.sh
#   STYLE=realistic COUNT=20 bench/profile.sh --include all
#
# Arguments are handed to quorvane-extract (the wider reading, say). Settings (environment):
#                         COUNT=50  FORMAT=pptx (or ppt)  STYLE=synthetic (or realistic)
#                         EXTRACT=<build>/bin/quorvane-extract  BUILD_DIR=<repo>/build-bench
#                         CORPUS=<folder> reuses (or keeps) the decks there
#                         KEEP=1 keeps the folder with the corpus and the callgrind output
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
count=${COUNT:-50}
format=${FORMAT:-pptx}
style=${STYLE:-synthetic}
build=${BUILD_DIR:-$root/build-bench}

if ! command -v valgrind > /dev/null; then
    echo "profile.sh: valgrind is missing (apt-get install valgrind)" >&2
    exit 1
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BENCH=ON > /dev/null
targets="quorvane-make-corpus quorvane-inflate-limit"
[ -z "${EXTRACT:-}" ] && targets="$targets quorvane-extract"
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets > /dev/null
extract=${EXTRACT:-$build/bin/quorvane-extract}

work=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-profile.XXXXXX")
if [ "${KEEP:-0}" = 1 ]; then
    echo "corpus and profile kept in $work"
else
    trap 'rm -rf "$work"' EXIT
fi

corpus=${CORPUS:-$work/corpus}
if [ ! -d "$corpus" ]; then
    "$build/bin/quorvane-make-corpus" --count "$count" --format "$format" --style "$style" \
        "$corpus"
fi
valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$extract" --jobs 1 "$@" "$corpus" > "$work/addresses.txt" 2> "$work/valgrind.txt"
grep -E 'Collected' "$work/valgrind.txt" || true
grep -E 'files read' "$work/valgrind.txt" || true
limit_total=0
if [ "$format" = pptx ]; then
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind-limit.out" \
        "$build/bin/quorvane-inflate-limit" "$corpus" > "$work/limit.txt" 2> /dev/null
    limit_total=$(callgrind_annotate "$work/callgrind-limit.out" 2> /dev/null |
        awk '/PROGRAM TOTALS/ { gsub(/,/, "", $1); print $1 }')
fi

# Inclusive counts of the functions that bound each share. Every zip part is read and parsed
# inside the format reader, so the reader's own walk is its inclusive count less those.
callgrind_annotate --inclusive=yes --threshold=100 "$work/callgrind.out" 2> /dev/null |
    awk -v decks="$count" -v limit="$limit_total" '
    function cost(line) { gsub(/,/, "", line); split(line, f, " "); return f[1] + 0 }
    function take(key, pattern) {
        if (!(key in seen) && index($0, pattern) > 0) { seen[key] = 1; c[key] = cost($0) }
    }
    /PROGRAM TOTALS/ { total = cost($0) }
    {
        take("inflate", ":inflate [")
        take("inflateInit", ":inflateInit2_ [")
        take("inflateEnd", ":inflateEnd [")
        take("crc32", ":crc32 [")
        take("crc32_z", ":crc32_z [")
        take("ldInflate", ":libdeflate_deflate_decompress_ex [")
        take("ldCrc", ":libdeflate_crc32 [")
        take("open", "quorvane::host::ZipPackage::openDescriptor(")
        take("readPart", "quorvane::host::ZipPackage::readPart(")
        take("discard", "quorvane::host::ZipPackage::~ZipPackage(")
        take("tokens", "quorvane::host::XmlPullReader::next(")
        take("skipped", "quorvane::host::XmlPullReader::skipElement(")
        take("xmlOpen", "quorvane::host::XmlStreamWalker::XmlStreamWalker(")
        take("ooxml", "quorvane::host::readOoxmlPresentation(")
        take("ppt", "quorvane::host::readCompoundFilePresentation(")
        take("file", "quorvane::host::readPresentationFile(")
        take("scan", "quorvane::extract::ScanTextForEmails")
        take("check", "quorvane::extract::IsValidEmail(")
        take("malloc", ":malloc [")
        take("free", ":free [")
        take("realloc", ":realloc [")
        take("calloc", ":calloc [")
    }
    function row(name, value) {
        printf "  %-58s %13.0f  %5.1f%%  %9.0f\n", name, value, 100 * value / total, value / decks
    }
    END {
        crc = (c["crc32"] > c["crc32_z"] ? c["crc32"] : c["crc32_z"]) + c["ldCrc"]
        zlib = c["inflate"] + crc + c["inflateInit"] + c["inflateEnd"] + c["ldInflate"]
        zip = c["open"] + c["readPart"] + c["discard"] - zlib
        xml = c["tokens"] + c["skipped"] + c["xmlOpen"]
        walk = c["ooxml"] > 0 ? c["ooxml"] - c["readPart"] - xml : 0
        fileRead = c["file"] - c["open"] - c["ooxml"] - c["ppt"] - c["discard"]
        rest = total - zlib - zip - xml - walk - c["ppt"] - fileRead - c["scan"]
        printf "  %-58s %13s  %6s  %9s\n", "share", "instructions", "", "per deck"
        row("inflating slide parts (zlib or libdeflate inflate)", zlib - crc)
        row("CRC-32 of the inflated parts (zlib or libdeflate)", crc)
        row("zip container (directory table and entries, part buffers)", zip)
        row("XML tokenizing (our pull reader, its encoding check)", xml)
        row("our walk and text building (.pptx reader)", walk)
        row("our .ppt reader (compound file, records, text)", c["ppt"])
        row("opening files and sniffing (.ppt streams: in the .ppt reader)", fileRead)
        row("scanning (scanner, address check, dictionary, output)", c["scan"])
        printf "    %-56s %13.0f\n", "of which the address check (RE2)", c["check"]
        row("the rest (start-up, folder walk, reader host, output)", rest)
        row("total", total)
        allocating = c["malloc"] + c["free"] + c["realloc"] + c["calloc"]
        row("across the shares: malloc, free, realloc, calloc", allocating)
        if (limit > 0) {
            row("quorvane-inflate-limit on the same decks (libdeflate)", limit)
            printf "  %-58s %13.2f\n", "quorvane-extract / quorvane-inflate-limit", total / limit
        }
    }'
