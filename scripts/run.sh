#!/usr/bin/env bash
# Sets up, builds, installs into build/installed and starts the installed window. Without a
# display it says so and runs the installed batch command over the installed samples instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
prefix=$PWD/build/installed
cmake --install build/release --prefix "$prefix" >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): running quorvane-extract over the installed samples instead of the window."
    exec "$prefix/bin/quorvane-extract" "$prefix/lib/quorvane/Samples"
fi
exec "$prefix/bin/quorvane"
