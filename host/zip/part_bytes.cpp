#include "host/zip/part_bytes.h"

#include <algorithm>
#include <cstring>

#include "host/model/read_failures.h"
#include "host/model/read_memory_gauge.h"

namespace quorvane::host {

PartBytes PartBytes::withCapacity(std::size_t capacity) {
    PartBytes bytes;
    bytes.reserve(capacity);
    return bytes;
}

PartBytes PartBytes::copyOf(std::string_view bytes) {
    PartBytes copy = withCapacity(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
    }
    copy.resize(bytes.size());
    return copy;
}

void PartBytes::reserve(std::size_t capacity) {
    // A part yields at most as much text as it has markup, and that text stays once the part
    // is gone: the read holds up to twice what the part grows by.
    if (capacity > capacity_) {
        drawReadMemory(2 * (capacity - capacity_));
    }
    // At least one byte, so that an empty part still has storage to point at.
    char* grown = static_cast<char*>(std::realloc(data_.get(), std::max<std::size_t>(capacity, 1)));
    if (grown == nullptr) {
        throw tooLargeError("there is not enough memory");
    }
    (void)data_.release();
    data_.reset(grown);
    capacity_ = capacity;
    size_ = std::min(size_, capacity_);
}

void PartBytes::resize(std::size_t size) {
    size_ = std::min(size, capacity_);
}

}  // namespace quorvane::host
