/*
 * Keeps one gauge pointer per thread, which scopes set and drawReadMemory consults.
 */
#include "host/model/read_memory_gauge.h"

namespace quorvane::host {
namespace {

thread_local ReadMemoryGauge* currentGauge = nullptr;

}  // namespace

ScopedReadMemoryGauge::ScopedReadMemoryGauge(ReadMemoryGauge& gauge) : previous_(currentGauge) {
    currentGauge = &gauge;
}

ScopedReadMemoryGauge::~ScopedReadMemoryGauge() {
    // Restoring the saved pointer, not clearing it, lets nested scopes unwind to the outer gauge.
    currentGauge = previous_;
}

void drawReadMemory(std::size_t bytes) {
    if (currentGauge != nullptr && bytes > 0) {
        currentGauge->draw(bytes);
    }
}

}  // namespace quorvane::host
