#!/usr/bin/env bash
# Text in pictures measured: writes the evaluation set (300 pictures, seed 15 unless given) and
# reads it with the recogniser in process under each setting compared, then with one `tesseract`
# process per picture, the way a tool that runs the program per picture does (its default
# threading, and again on one thread). Prints each run's table (per size, background and layout:
# recall, precision, false addresses, CPU ms per picture) with its start-up cost and peak memory.
#   bash bench/picture_recall.sh [BUILD_DIR] [COUNT] [SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/bench}
count=${2:-300}
seed=${3:-15}
source "$root/bench/bench_setup.sh"
require_tools picture_recall.sh cmake ninja tesseract
configure_bench_build
cmake --build "$build" --target quorvane-make-pictures quorvane-picture-recall > /dev/null
set_dir=$(mktemp -d)
trap 'rm -rf "$set_dir"' EXIT
"$build/bin/quorvane-make-pictures" "$set_dir" "$count" "$seed" 2> /dev/null

run() {
    echo "== $*"
    "$@"
    echo
}
# The recogniser keeps to its calling thread by itself; the variable is for the `tesseract`
# process run that follows the in-process ones.
export OMP_THREAD_LIMIT=1
for setting in "" "--no-turns" "--no-smoothing" "--no-straighten" \
               "--single-read --confidence 0" "--upscale 2000000"; do
    # shellcheck disable=SC2086
    run "$build/bin/quorvane-picture-recall" "$set_dir" $setting
done
run "$build/bin/quorvane-picture-recall" "$set_dir" --jobs 2
run "$build/bin/quorvane-picture-recall" "$set_dir" --process 3
unset OMP_THREAD_LIMIT
run "$build/bin/quorvane-picture-recall" "$set_dir" --process 1
