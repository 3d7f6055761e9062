#!/usr/bin/env bash
# Takes docs/screenshot.png: starts the window under a private Xvfb display (1024x768, 24 bits),
# loads the sample files (answering No when asked whether to open their folder), starts
# extracting, closes the "Done." message and photographs the window with its results. Usage:
# scripts/screenshot.sh [PROGRAM [OUTPUT]]; PROGRAM defaults to the program installed by
# scripts/run.sh, else the one in build/release. The splash is switched off by a throw-away
# settings folder, so the user's own settings are neither read nor changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb-window.sh

program=$(xw_program "${1:-}" "No quorvane program to photograph: build it first (bash scripts/run.sh)." build/installed/bin/quorvane build/release/bin/quorvane)
output=${2:-docs/screenshot.png}

xw_begin
xw_start_server
xw_start_program "$program"

# Buttons by their place in the window's client area (536x483): "Load Sample/Example Files" at
# x 272..528, y 210..237; "Start Extracting" at x 8..528, y 244..271.
xw_click 400 223
box=$(xw_wait_dialog Quorvane 20 "question whether to open the samples folder")
xw_answer "$box" Escape "question whether to open the samples folder"
xw_click 268 257
box=$(xw_wait_dialog Quorvane 60 "\"Done.\" message after \"Start Extracting\"")
xw_answer "$box" Return "\"Done.\" message"
xdotool mousemove 1020 760 # the pointer off the window, so no button shows as hovered
sleep 0.5

mkdir -p "$(dirname "$output")"
xw_photograph_window "$output"
echo "$output: $(identify -format '%wx%h' "$output") window of $program"
xw_close_program 5
