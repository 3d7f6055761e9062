#!/usr/bin/env bash
# A session in the real window under a private Xvfb display with a window manager (openbox), driven
# as a user drives it, for what only shows with one:
#
# - the window is centred by its frame, and the window manager offers no maximising;
# - with the Results list empty, "Copy Results To Clipboard" pressed by Enter on the focused
#   button leaves the clipboard's earlier text there and still confirms; the keypad's Enter
#   presses "Help";
# - "Add All PowerPnt File(s) In Folder" ("*") over a folder of decks, damaged files, a text file
#   and a file whose path is about 4,000 characters long, then "Start Extracting": each failing
#   file gives one "Application Error" box whose text (copied with Ctrl+C) names that file, the
#   box of the long path fits the screen, and the caption tells the run's progress while a box is
#   up (a picture of the screen is taken there);
# - the window closed through the window manager while a box is up: the program ends within 2 s.
#
# Usage: scripts/window-manager-session.sh [PROGRAM]; PROGRAM defaults to build/test/bin/quorvane,
# else build/release/bin/quorvane. With SESSION_PICTURES=FOLDER the pictures taken are kept there.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb-window.sh

program=$(xw_program "${1:-}" "No quorvane program to run: build it first, or name it." build/test/bin/quorvane build/release/bin/quorvane)
samples="$(dirname "$(readlink -f "$program")")/Samples"

xw_begin
work=$xw_work
started=$SECONDS
step() { echo "[$((SECONDS - started))s] $*"; }
screen_width=1024
screen_height=768

# The folder of the run, read breadth-first and by name: two decks that read, and four files
# that fail, the last one deep down a path of about 4,000 characters.
run=$work/run
mkdir -p "$run/sub"
samples_list=("$samples"/*)
cp "${samples_list[0]}" "$run/a-${samples_list[0]##*/}"
cp "${samples_list[1]}" "$run/d-${samples_list[1]##*/}"
printf 'PK\003\004 not a package' >"$run/b-broken.pptx"
echo "Minutes of the meeting, nothing more." >"$run/c-minutes.txt"
: >"$run/sub/e-empty.odp"
deep=$run/sub
for _ in $(seq 15); do
    deep=$deep/$(printf 'folder%.0s' $(seq 41))
done
mkdir -p "$deep"
head -c 3000 /dev/urandom >"$deep/f-damaged.ppt"
failing=("$run/b-broken.pptx" "$run/c-minutes.txt" "$run/sub/e-empty.odp" "$deep/f-damaged.ppt")
step "The long path has ${#failing[3]} characters"

xw_start_server
xw_start_window_manager
xw_start_program "$program"

pictures=${SESSION_PICTURES:-$work/pictures}
mkdir -p "$pictures"
picture() { xw_photograph_screen "$pictures/$1.png"; }

# Places in the window's client area (536x483).
input_list=(268 104)
add_folder=(400 189)
start_extracting=(268 257)

step "Centred by the frame, no maximising"
picture started
read -r left right top bottom < <(xprop -id "$xw_window" _NET_FRAME_EXTENTS | tr -d ',' |
    awk '{print $3, $4, $5, $6}')
eval "$(xwininfo -id "$xw_window" | awk '/Absolute upper-left X/ {print "client_x=" $4}
    /Absolute upper-left Y/ {print "client_y=" $4} /Width:/ {print "width=" $2}
    /Height:/ {print "height=" $2}')"
outer_width=$((width + left + right))
outer_height=$((height + top + bottom))
frame_x=$((client_x - left))
frame_y=$((client_y - top))
for pair in "$frame_x $(((screen_width - outer_width) / 2))" "$frame_y $(((screen_height - outer_height) / 2))"; do
    read -r actual wanted <<<"$pair"
    [ "$((actual - wanted))" -ge -1 ] && [ "$((actual - wanted))" -le 1 ] ||
        xw_fail "The frame (${outer_width}x${outer_height} at $frame_x,$frame_y) is not centred"
done
if xprop -id "$xw_window" _NET_WM_ALLOWED_ACTIONS | grep -q MAXIMIZE; then
    xw_fail "The window manager may maximise the window of fixed size"
fi
# openbox still draws its maximise button, greyed out, unless its theme hides disabled buttons:
# a click on it (the second button from the right of the title bar) changes nothing.
xdotool mousemove $((frame_x + outer_width - 27)) $((frame_y + 9)) click 1
sleep 0.5
xdotool mousemove --window "$xw_window" 268 104
if xprop -id "$xw_window" _NET_WM_STATE | grep -q MAXIMIZED ||
    [ "$(xwininfo -id "$xw_window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')" != "${width}x${height}" ]; then
    xw_fail "A click on the title bar's maximise button changed the window"
fi

step "Empty Results list: Enter on the focused \"Copy Results To Clipboard\" keeps the clipboard"
printf 'text copied before' | xclip -selection clipboard -i
xw_click "${input_list[@]}"
# From the Input list, the tenth Tab reaches "Copy Results To Clipboard".
xdotool key --delay 30 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
sleep 0.2
picture focus-on-copy
xdotool key Return
box=$(xw_wait_dialog Quorvane 10 "confirmation of the copy (after Enter on the button)")
xw_answer "$box" Return "confirmation of the copy"
clipboard=$(timeout 10 xclip -o -selection clipboard) || xw_fail "The clipboard could not be read"
[ "$clipboard" = "text copied before" ] ||
    xw_fail "An empty copy changed the clipboard to \"$clipboard\""

step "The keypad's Enter on the focused \"Help\" (Shift+Tab from the copy button)"
timeout 5 xdotool windowfocus --sync "$xw_window"
xdotool key shift+Tab KP_Enter
box=$(xw_wait_dialog Quorvane 10 "Help message (after the keypad's Enter)")
xw_answer "$box" Escape "Help message"

step "Add All PowerPnt File(s) In Folder: * over $run"
xw_click "${add_folder[@]}"
box=$(xw_wait_dialog Quorvane 10 "question for the extension")
xw_answer "$box" Return "question for the extension"
dialog=$(xw_wait_dialog "Please select folder:" 10 "folder dialog")
xdotool type --delay 10 "$run"
xw_answer "$dialog" Return "folder dialog"

step "Start Extracting: one box per failing file, each naming it"
# The window manager gives the window back the keyboard once the dialog has gone; a click before
# that can be taken for the window's activation alone.
timeout 5 xdotool windowfocus --sync "$xw_window"
sleep 0.3
xw_click "${start_extracting[@]}"
for i in "${!failing[@]}"; do
    file=${failing[$i]}
    box=$(xw_wait_dialog "Application Error" 30 "report of ${file:0:80}...")
    xdotool key ctrl+c
    text=$(xw_wait_for 5 "The report's text could not be copied" \
        bash -c "xclip -o -selection clipboard | grep -F 'Cannot read'") ||
        xw_fail "The report of $file could not be copied"
    case "$text" in
        "Cannot read \"$file\": "*) ;;
        *) xw_fail "Report $((i + 1)) does not name $file first: ${text:0:300}" ;;
    esac
    caption=$(xdotool getwindowname "$xw_window")
    [[ "$caption" =~ ^Quorvane\ —\ [0-9,]+\ of\ 6\ files$ ]] ||
        xw_fail "The caption shows no progress while a box is up: \"$caption\""
    eval "$(xdotool getwindowgeometry --shell "$box" | grep -E '^(WIDTH|HEIGHT|X|Y)=')"
    if [ "$X" -lt 0 ] || [ "$Y" -lt 0 ] || [ $((X + WIDTH)) -gt $screen_width ] ||
        [ $((Y + HEIGHT)) -gt $screen_height ]; then
        xw_fail "The box ${WIDTH}x${HEIGHT} at $X,$Y does not fit the screen"
    fi
    step "Box $((i + 1)) names ${file:0:60}... (${#text} characters, ${WIDTH}x${HEIGHT}), caption \"$caption\""
    picture "box-$((i + 1))"
    if [ "$i" -lt $((${#failing[@]} - 1)) ]; then
        xw_answer "$box" Return "report of $file"
        # Closing the report of this file, the clipboard keeps its text: forget it for the next.
        printf 'next' | xclip -selection clipboard -i
    fi
done

step "Close the window while the last box is up: the program ends within 2 s"
xw_close_program 2
step "Done"
