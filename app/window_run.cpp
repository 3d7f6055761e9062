/*
 * Builds the members in declaration order. The read-ahead files come first, sized by
 * readingThreads and given the event-loop hooks. Next the automation opens files through them, and
 * then the run uses all of these. Picture text recognition starts only when setIncluded first asks
 * for pictures.
 */
#include "app/window_run.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

#include "host/picture/picture_reading_setup.h"

namespace quorvane::app {

WindowRun::WindowRun(WindowRunParts parts)
    : files_(readingThreads(), parts.hooks),
      automation_(files_.opener()),
      run_({parts.inputs, parts.results, parts.ui, parts.reporter, automation_, parts.seen,
            parts.hooks.pump, &files_, parts.progress}) {}

unsigned WindowRun::readingThreads() {
    // hardware_concurrency returns 0 when the count is unknown, so that case still gives 2.
    return std::max(2u, std::thread::hardware_concurrency());
}

std::optional<std::string> WindowRun::setIncluded(host::IncludedKinds include) {
    std::optional<std::string> failure;
    if (include.has(host::IncludedKind::Picture) && !pictures_) {
        try {
            pictures_ = picture::startPictureReading({});
        } catch (const std::exception& error) {
            // pictures_ stays empty after a failure, so a later call that asks for pictures tries
            // to start it again.
            include.remove(host::IncludedKind::Picture);
            failure = error.what();
        }
    }
    files_.setPictureTexts(include.has(host::IncludedKind::Picture) ? pictures_.get() : nullptr);
    files_.setIncluded(include);
    return failure;
}

}  // namespace quorvane::app
