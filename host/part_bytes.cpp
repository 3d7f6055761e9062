#include "host/part_bytes.h"

#include <algorithm>

#include "host/read_failures.h"

namespace quorvane::host {

PartBytes PartBytes::withCapacity(std::size_t capacity) {
    PartBytes bytes;
    bytes.reserve(capacity);
    return bytes;
}

void PartBytes::reserve(std::size_t capacity) {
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
