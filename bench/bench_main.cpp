// The benchmark driver. It sets TZ as quorvane-extract does, so that libzip's conversion of
// zip entry times costs here what it costs in the program (without TZ, glibc stats
// /etc/localtime on every conversion, which more than doubles the cost of opening a package).

#include <benchmark/benchmark.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("TZ", ":/etc/localtime", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
