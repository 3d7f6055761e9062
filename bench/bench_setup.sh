# Sourced by the whole-run benchmarks. require_tools NAME TOOL... stops with a message naming the
# script when a tool is missing; configure_bench_build configures the Release build with the
# benchmarks in $build for the checkout in $root.

require_tools() {
    local script=$1 tool
    shift
    for tool in "$@"; do
        if ! command -v "$tool" > /dev/null; then
            echo "$script: $tool is missing (bash scripts/install-deps.sh installs it)" >&2
            exit 1
        fi
    done
}

configure_bench_build() {
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVANE_BENCH=ON > /dev/null
}
