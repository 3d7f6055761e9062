# shellcheck shell=bash
# Shared by the scripts that drive the Quorvane window as a user would (screenshot.sh,
# window-session.sh): a private Xvfb display, the program started on it with a throw-away
# settings folder (splash off, the user's own settings neither read nor changed), clicks at a
# button's place, waits for the top-level windows that message boxes and dialogs are, and the
# window closed as a window manager's close button closes it. Sourced, not run; the caller sets
# `set -euo pipefail` and calls xw_begin first.
#
# On any failure (a wait that times out, a failed check, any failing command) the script stops and
# the screen as it was at that moment is saved into the work folder, whose path is printed; the
# work folder is kept then, and removed after a run that succeeds.

shopt -s inherit_errexit
xw_lib_folder=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
xw_work=""
xw_server_pid=""
xw_wm_pid=""
xw_program_pid=""
xw_window=""

# Stops the program and the display; on failure, first photographs the screen.
xw_end() {
    local status=$?
    trap - EXIT
    if [ "$status" -ne 0 ] && [ -n "$xw_server_pid" ] && [ -n "$xw_work" ]; then
        if xw_photograph_screen "$xw_work/failure.png" 2>/dev/null; then
            echo "The screen at the failure: $xw_work/failure.png" >&2
        fi
        echo "The program's output: $xw_work/program.log" >&2
    fi
    [ -n "$xw_program_pid" ] && kill "$xw_program_pid" 2>/dev/null
    [ -n "$xw_wm_pid" ] && kill "$xw_wm_pid" 2>/dev/null
    [ -n "$xw_server_pid" ] && kill "$xw_server_pid" 2>/dev/null
    if [ "$status" -eq 0 ] && [ -n "$xw_work" ]; then
        rm -rf "$xw_work"
    elif [ -n "$xw_work" ]; then
        echo "The work folder is kept: $xw_work" >&2
    fi
    exit "$status"
}

# Makes the work folder (printed as $xw_work) and arranges for xw_end to run at exit.
# Prints the program to drive: the one named, or else the first of the candidates that is
# there; fails with the message when there is none.
xw_program() {
    local named=$1 message=$2 candidate
    shift 2
    if [ -n "$named" ]; then
        set -- "$named"
    fi
    for candidate in "$@"; do
        if [ -x "$candidate" ]; then
            echo "$candidate"
            return 0
        fi
    done
    echo "$message" >&2
    return 1
}

xw_begin() {
    xw_work=$(mktemp -d)
    trap xw_end EXIT
}

# Stops the script with a message; xw_end then photographs the screen.
xw_fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Waits until the command prints something, polling every tenth of a second, and prints it;
# after the given number of seconds prints the message and fails. Use it as
# `x=$(xw_wait_for ...) || xw_fail ...` or on its own line, where `set -e` stops the script.
xw_wait_for() {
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
    echo "FAILED: $message (waited ${seconds}s)" >&2
    return 1
}

# Starts Xvfb on a display number it chooses itself and exports DISPLAY once it accepts
# connections.
xw_start_server() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$xw_work/display" \
        2>"$xw_work/xvfb.log" &
    xw_server_pid=$!
    local number
    if ! number=$(xw_wait_for 10 "Xvfb did not start" grep -o '^[0-9]\+' "$xw_work/display"); then
        cat "$xw_work/xvfb.log" >&2
        exit 1
    fi
    export DISPLAY=":$number"
}

# Starts openbox, Debian's small window manager, on the display, with its own default settings,
# and waits until it manages windows (it says so on the root window).
xw_start_window_manager() {
    mkdir -p "$xw_work/openbox-config"
    XDG_CONFIG_HOME="$xw_work/openbox-config" openbox --sm-disable >"$xw_work/openbox.log" 2>&1 &
    xw_wm_pid=$!
    xw_wait_for 10 "openbox did not start" \
        bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -o 'window id'" >/dev/null || exit 1
}

# Starts the program with the splash switched off and waits for its window ($xw_window).
xw_start_program() {
    local program=$1
    mkdir -p "$xw_work/config/Brenhaven"
    printf '[General]\nShowAgain=1\n' >"$xw_work/config/Brenhaven/Quorvane.conf"
    mkdir -m 700 "$xw_work/runtime"
    XDG_CONFIG_HOME="$xw_work/config" XDG_RUNTIME_DIR="$xw_work/runtime" QT_QPA_PLATFORM=xcb "$program" >"$xw_work/program.log" 2>&1 &
    xw_program_pid=$!
    xw_window=$(xw_wait_for 20 "The window of $program did not appear" \
        xdotool search --onlyvisible --name '^Quorvane$') || exit 1
    xw_window=$(head -n 1 <<<"$xw_window")
    sleep 0.5 # let the window finish painting before it is clicked
}

# Clicks the main window at a place of its client area (a button's middle).
xw_click() {
    xdotool mousemove --window "$xw_window" "$1" "$2" click 1
}

# The visible top-level windows with this title, other than the main window: message boxes have
# the main window's title, so they are told apart by their id.
xw_other_windows() {
    xdotool search --onlyvisible --name "^$1\$" | grep -vx "$xw_window"
}

# Waits for a message box or dialog with this title, gives it the keyboard and prints its id.
xw_wait_dialog() {
    local title=$1 seconds=$2 what=$3 found
    found=$(xw_wait_for "$seconds" "No $what appeared (a window titled \"$title\")" \
        xw_other_windows "$title") || exit 1
    if [ "$(wc -l <<<"$found")" -ne 1 ]; then
        xw_fail "More than one window titled \"$title\" while waiting for the $what"
    fi
    sleep 0.2 # a freshly mapped Qt window takes keys only once it has been exposed
    timeout 5 xdotool windowfocus --sync "$found" || xw_fail "The $what did not take the keyboard"
    echo "$found"
}

# Waits until the window is no longer shown.
xw_wait_gone() {
    local id=$1 seconds=$2 what=$3 tries
    tries=$((seconds * 10))
    while xdotool search --onlyvisible --name '.*' | grep -qx "$id"; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || xw_fail "The $what did not close"
        sleep 0.1
    done
}

# Answers a message box or dialog with a key (Return, Escape) and waits until it has gone.
xw_answer() {
    local id=$1 key=$2 what=$3
    timeout 5 xdotool windowfocus --sync "$id" key "$key" ||
        xw_fail "The $what did not take the key $key"
    xw_wait_gone "$id" 10 "$what (after $key)"
}

# Closes the main window as a window manager's close button would and waits for the program to
# end; fails when it is still running after the given number of seconds or ended with a failure.
xw_close_program() {
    local seconds=$1 tries status=0
    # Debian's own Python, which python3-xlib is installed for, whatever else is on the PATH.
    /usr/bin/python3 "$xw_lib_folder/close-window.py" "$xw_window" ||
        xw_fail "The window could not be asked to close"
    tries=$((seconds * 10))
    while kill -0 "$xw_program_pid" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || xw_fail "The program still runs ${seconds}s after its window was closed"
        sleep 0.1
    done
    wait "$xw_program_pid" || status=$?
    xw_program_pid=""
    [ "$status" -eq 0 ] || xw_fail "The program ended with status $status after its window was closed"
}

# Saves the whole screen as PNG. Under Xvfb without a window manager, a photograph of the root
# window shows Qt's message boxes as black rectangles although each box, photographed alone,
# shows its text and buttons; so every shown top-level window is photographed alone and laid
# over the root's picture, bottom to top.
xw_photograph_screen() {
    local output=$1 layers=() id geometry index=0
    local pictures
    pictures=$(mktemp -d)
    xwd -root -silent | convert xwd:- "png:$pictures/root.png"
    # xwininfo lists the root's children topmost first.
    for id in $(xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}' | tac); do
        geometry=$(xwininfo -id "$id" | awk '/Map State:/ {state=$3} /-geometry/ {g=$2}
            END {if (state == "IsViewable") print g}')
        [ -n "$geometry" ] || continue
        index=$((index + 1))
        xwd -id "$id" -silent 2>/dev/null | convert xwd:- "png:$pictures/$index.png" 2>/dev/null ||
            continue
        layers+=("$pictures/$index.png" -geometry "+${geometry#*+}" -composite)
    done
    convert "$pictures/root.png" "${layers[@]}" -strip "png:$output"
    rm -rf "$pictures"
}

# Saves the main window's place on the screen as PNG.
xw_photograph_window() {
    local WIDTH HEIGHT X Y
    eval "$(xdotool getwindowgeometry --shell "$xw_window" | grep -E '^(WIDTH|HEIGHT|X|Y)=')"
    xwd -root -silent | convert xwd:- -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage -strip "png:$1"
}
