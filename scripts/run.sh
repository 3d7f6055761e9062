#!/usr/bin/env bash
# Sets up, builds, and runs the program's main job: the batch command over the bundled samples.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)"
build/release/bin/quorvane-extract build/release/bin/Samples
