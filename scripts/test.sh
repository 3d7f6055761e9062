#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and end-to-end tests, a whole session in the
# window under Xvfb (scripts/window-session.sh) and one with a window manager
# (scripts/window-manager-session.sh), the packaging check (the installed tree, the .deb
# under lintian, installed and run), the same tests under AddressSanitizer and
# UndefinedBehaviorSanitizer, the read-ahead's tests under ThreadSanitizer, and every file
# reader's fuzz target for a short fixed time. Fails on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

FUZZ_SECONDS=${FUZZ_SECONDS:-45}
jobs=$(nproc)

bash scripts/install-deps.sh

echo "== Build and test"
# The benchmarks are built too, so that they keep building, and their corpus tests run.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_BENCH=ON >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== A whole session in the window under Xvfb, driven as a user would"
bash scripts/window-session.sh build/test/bin/quorvane
echo "== A session in the window under Xvfb with a window manager (openbox)"
bash scripts/window-manager-session.sh build/test/bin/quorvane

echo "== Packaging: install, validate, build the .deb, lintian, install it and run it"
bash scripts/package-check.sh

echo "== Build and test under AddressSanitizer and UndefinedBehaviorSanitizer"
CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUORVANE_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

echo "== The read-ahead's tests under ThreadSanitizer"
CC=clang CXX=clang++ cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DQUORVANE_TSAN=ON >/dev/null
cmake --build build/tsan -j"$jobs" --target quorvane_read_ahead_tests
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 build/tsan/bin/quorvane_read_ahead_tests

echo "== Run every fuzz target for ${FUZZ_SECONDS}s"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_FUZZ=ON -DQUORVANE_TESTS=OFF >/dev/null
cmake --build build/fuzz -j"$jobs"
bash scripts/fuzz.sh build/fuzz/bin "$FUZZ_SECONDS"
echo "All tests, sanitizer tests and fuzz runs passed."
