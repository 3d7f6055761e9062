#pragma once
// Lets whoever reads a file on a thread account for the large buffers the read takes, and make
// the read wait before it takes them, without the readers knowing who counts. The readers call
// drawReadMemory() before they allocate an inflated part or a stream; nothing happens unless a
// gauge is set on the calling thread.

#include <cstddef>

namespace quorvane::host {

class ReadMemoryGauge {
  public:
    virtual ~ReadMemoryGauge() = default;
    // May wait; must not throw.
    virtual void draw(std::size_t bytes) = 0;
};

// Sets a gauge on the calling thread for its lifetime.
class ScopedReadMemoryGauge {
  public:
    explicit ScopedReadMemoryGauge(ReadMemoryGauge& gauge);
    ~ScopedReadMemoryGauge();
    ScopedReadMemoryGauge(const ScopedReadMemoryGauge&) = delete;
    ScopedReadMemoryGauge& operator=(const ScopedReadMemoryGauge&) = delete;

  private:
    ReadMemoryGauge* previous_;
};

// Tells the calling thread's gauge, if any, that the read is about to hold `bytes` more.
void drawReadMemory(std::size_t bytes);

}  // namespace quorvane::host
