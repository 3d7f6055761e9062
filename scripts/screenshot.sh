#!/usr/bin/env bash
# Takes docs/screenshot.png: starts the window under a private Xvfb display (1024x768, 24 bits),
# loads the sample files, starts extracting, closes the "Done." message and photographs the window
# with its results. Usage: scripts/screenshot.sh [PROGRAM [OUTPUT]]; PROGRAM defaults to the
# program installed by scripts/run.sh, else the one in build/release. The splash is switched off
# by a throw-away settings folder, so the user's own settings are neither read nor changed.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-}
if [ -z "$program" ]; then
    for candidate in build/installed/bin/quorvane build/release/bin/quorvane; do
        if [ -x "$candidate" ]; then
            program=$candidate
            break
        fi
    done
fi
if [ -z "$program" ] || [ ! -x "$program" ]; then
    echo "No quorvane program to photograph: build it first (bash scripts/run.sh)." >&2
    exit 1
fi
output=${2:-docs/screenshot.png}

work=$(mktemp -d)
server_pid=""
program_pid=""
cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Waits until the command prints something, polling every tenth of a second; fails with the
# message after the given number of seconds.
wait_for() {
    local seconds=$1 message=$2
    shift 2
    local tries=$((seconds * 10)) result
    while [ "$tries" -gt 0 ]; do
        result=$("$@" 2>/dev/null || true)
        if [ -n "$result" ]; then
            echo "$result"
            return 0
        fi
        sleep 0.1
        tries=$((tries - 1))
    done
    echo "$message" >&2
    return 1
}

# Xvfb chooses a free display number itself and writes it out once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server_pid=$!
display_number=$(wait_for 10 "Xvfb did not start: $(cat "$work/xvfb.log")" \
    grep -o '^[0-9]\+' "$work/display")
export DISPLAY=":$display_number"

mkdir -p "$work/config/Brenhaven"
printf '[General]\nShowAgain=1\n' >"$work/config/Brenhaven/Quorvane.conf"
XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$program" >"$work/program.log" 2>&1 &
program_pid=$!

window=$(wait_for 20 "The window did not appear" \
    xdotool search --onlyvisible --name '^Quorvane$' | head -n 1)
sleep 0.5  # let the window finish painting before it is clicked

# Buttons by their place in the window's client area (536x483): "Load Sample/Example Files" at
# x 272..528, y 210..237; "Start Extracting" at x 8..528, y 244..271.
xdotool mousemove --window "$window" 400 223 click 1
sleep 0.5
xdotool mousemove --window "$window" 268 257 click 1

# The message box has the window's title too: it is the other visible window of that name.
other_window() {
    xdotool search --onlyvisible --name '^Quorvane$' | grep -vx "$window" | head -n 1
}
box=$(wait_for 60 "No message box after \"Start Extracting\"" other_window)
sleep 0.3
xdotool windowfocus --sync "$box"
xdotool key Return
tries=50
while [ -n "$(other_window || true)" ] && [ "$tries" -gt 0 ]; do
    sleep 0.1
    tries=$((tries - 1))
done
xdotool mousemove 1020 760  # the pointer off the window, so no button shows as hovered
sleep 0.5

eval "$(xdotool getwindowgeometry --shell "$window")"
mkdir -p "$(dirname "$output")"
xwd -root -silent | convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "png:$output"
echo "$output: ${WIDTH}x${HEIGHT} window of $program"
