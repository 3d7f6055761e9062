/*
 * Implements the two byte sources: MemoryByteSource copies from its span, and FileByteSource loops
 * over pread until the span is full. Both first check the requested range against the recorded
 * size and report a range past it as a corrupt, truncated file.
 */
#include "host/cfb/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

#include "host/model/file_place.h"
#include "host/model/read_failures.h"

namespace quorvane::host {
namespace {

ReadError truncatedError() {
    return corruptError("the file ends before the data it refers to");
}

// Written as length <= size - offset, which cannot wrap the way offset + length could. Example:
// size 100, offset 90, length 20 gives 20 > 10, so it fails.
bool fitsIn(std::uint64_t size, std::uint64_t offset, std::uint64_t length) {
    return offset <= size && length <= size - offset;
}

}  // namespace

void MemoryByteSource::read(std::uint64_t offset, std::span<std::byte> into) const {
    if (!fitsIn(bytes_.size(), offset, into.size())) {
        throw truncatedError();
    }
    const auto from = bytes_.subspan(static_cast<std::size_t>(offset), into.size());
    std::copy(from.begin(), from.end(), into.begin());
}

std::string FileByteSource::place() const {
    return filePlaceOfDescriptor(descriptor_);
}

void FileByteSource::read(std::uint64_t offset, std::span<std::byte> into) const {
    // Offsets past what off_t holds cannot be in the file: the size came from fstat.
    if (!fitsIn(size_, offset, into.size()) ||
        size_ > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
        throw truncatedError();
    }
    std::size_t done = 0;
    while (done < into.size()) {
        const ssize_t count = pread(descriptor_, into.data() + done, into.size() - done,
                                    static_cast<off_t>(offset + done));
        if (count < 0) {
            // An interrupted pread is retried rather than reported.
            if (errno == EINTR) {
                continue;
            }
            throw ReadError(
                ReadFailure::CannotOpen,
                "The file cannot be read: " + std::generic_category().message(errno) + ".");
        }
        // A zero count means the file ended before its recorded size, that is, it shrank after it
        // was sized.
        if (count == 0) {
            throw truncatedError();
        }
        done += static_cast<std::size_t>(count);
    }
}

}  // namespace quorvane::host
