#!/usr/bin/env bash
# A whole session in the real window, under a private Xvfb display, driven as a user drives it:
# "Load Sample/Example Files" (answering No to opening the samples folder), "Start Extracting"
# (closing its "Done." message), "Save Results As Text File" and "Save As Comma Delimited Text
# File" through the save dialog (the second over an existing file, answering Yes to overwrite),
# "Copy Results To Clipboard" (closing its confirmation), the clipboard read while the program
# still runs, and the window closed, after which the program must end.
#
# The files and the clipboard must hold what quorvane-extract, beside the program, finds in the
# same sample files taken in the same order (by name, as the window lists them): the text file
# and the clipboard one address a line, each ended by CR LF; the comma-delimited file every
# address followed by a comma, on one line ended by CR LF.
#
# Usage: scripts/window-session.sh [PROGRAM]; PROGRAM defaults to build/test/bin/quorvane, else
# build/release/bin/quorvane. Fails with a message, and the screen saved into the kept work
# folder, when a step times out or a check fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb-window.sh

program=$(xw_program "${1:-}" "No quorvane program to run: build it first, or name it." build/test/bin/quorvane build/release/bin/quorvane)
program_folder=$(dirname "$(readlink -f "$program")")
batch="$program_folder/quorvane-extract"
samples="$program_folder/Samples"
[ -x "$batch" ] || xw_fail "No quorvane-extract beside the program ($batch)"

xw_begin
work=$xw_work
started=$SECONDS
step() { echo "[$((SECONDS - started))s] $*"; }

# The expected results: the batch command over the samples in the window's order.
find "$samples" -mindepth 1 -maxdepth 1 -type f -printf '%f\n' | LC_ALL=C sort |
    sed "s|^|$samples/|" >"$work/sample-files"
[ -s "$work/sample-files" ] || xw_fail "No sample files in $samples"
if ! "$batch" --files-from "$work/sample-files" >"$work/expected-addresses" 2>"$work/batch.log"; then
    cat "$work/batch.log" >&2
    xw_fail "quorvane-extract failed on the sample files"
fi
[ -s "$work/expected-addresses" ] || xw_fail "quorvane-extract found no address in the samples"
sed 's/$/\r/' "$work/expected-addresses" >"$work/expected.txt"
{
    tr '\n' ',' <"$work/expected-addresses"
    printf '\r\n'
} >"$work/expected.csv"

xw_start_server
xw_start_program "$program"

# Button middles in the window's client area (536x483).
load_samples=(400 223)
start_extracting=(268 257)
save_text=(136 427)
save_comma_delimited=(400 427)
copy_results=(136 461)

step "Load Sample/Example Files"
xw_click "${load_samples[@]}"
box=$(xw_wait_dialog Quorvane 20 "question whether to open the samples folder")
xw_answer "$box" Escape "question whether to open the samples folder"

step "Start Extracting"
xw_click "${start_extracting[@]}"
box=$(xw_wait_dialog Quorvane 60 "\"Done.\" message after extracting")
xw_answer "$box" Return "\"Done.\" message"

# The save dialog opens with the keyboard in its file-name field: the path is typed there as it
# is, with no click into the field first.
save_as() {
    local button_x=$1 button_y=$2 path=$3 what=$4 dialog
    step "$what to $path"
    xw_click "$button_x" "$button_y"
    dialog=$(xw_wait_dialog Save 20 "save dialog of \"$what\"")
    xdotool type --delay 20 "$path"
    xw_answer "$dialog" Return "save dialog of \"$what\""
}

# The program writes the file once the dialog has gone, and puts it in place whole (written
# aside, then renamed), so the file's appearing means it is complete.
save_as "${save_text[@]}" "$work/results.txt" "Save Results As Text File"
xw_wait_for 10 "\"Save Results As Text File\" wrote no $work/results.txt" \
    find "$work" -maxdepth 1 -name results.txt >/dev/null

# The comma-delimited file replaces one that is there already: the program asks first, and Yes
# (the default button) lets it.
echo "an older file" >"$work/older.csv"
cp "$work/older.csv" "$work/results.csv"
save_as "${save_comma_delimited[@]}" "$work/results.csv" "Save As Comma Delimited Text File"
box=$(xw_wait_dialog Quorvane 20 "question whether to overwrite $work/results.csv")
xw_answer "$box" Return "question whether to overwrite $work/results.csv"
xw_wait_for 10 "\"Save As Comma Delimited Text File\" did not replace $work/results.csv" \
    bash -c "cmp -s '$work/results.csv' '$work/older.csv' || echo replaced" >/dev/null

step "Copy Results To Clipboard"
xw_click "${copy_results[@]}"
box=$(xw_wait_dialog Quorvane 20 "confirmation that the results were copied")
xw_answer "$box" Return "confirmation that the results were copied"
# The program owns the clipboard: it is read while the program runs.
timeout 10 xclip -o -selection clipboard >"$work/clipboard.txt" ||
    xw_fail "The clipboard could not be read after \"Copy Results To Clipboard\""


check() {
    local actual=$1 expected=$2 what=$3
    if ! cmp -s "$actual" "$expected"; then
        echo "$what differs from what quorvane-extract finds in the samples" \
            "(- expected, + actual, shown with cat -A):" >&2
        diff <(cat -A "$expected") <(cat -A "$actual") >&2 || true
        xw_fail "$what is wrong"
    fi
}
check "$work/results.txt" "$work/expected.txt" "The text file"
check "$work/results.csv" "$work/expected.csv" "The comma-delimited file"
check "$work/clipboard.txt" "$work/expected.txt" "The clipboard text"

step "Close the window"
xw_close_program 5

step "Done: $(wc -l <"$work/expected-addresses") addresses in the files and on the clipboard"
