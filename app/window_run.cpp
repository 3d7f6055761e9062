#include "app/window_run.h"

#include <algorithm>
#include <thread>

namespace quorvane::app {

WindowRun::WindowRun(WindowRunParts parts)
    : files_(readingThreads(), parts.hooks),
      automation_(files_.opener()),
      run_({parts.inputs, parts.results, parts.ui, parts.reporter, automation_, parts.seen,
            parts.hooks.pump, &files_, parts.progress}) {}

unsigned WindowRun::readingThreads() {
    return std::max(2u, std::thread::hardware_concurrency());
}

}  // namespace quorvane::app
