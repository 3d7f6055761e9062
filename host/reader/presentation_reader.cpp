#include "host/reader/presentation_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "host/cfb/byte_source.h"
#include "host/model/read_failures.h"
#include "host/ppt/compound_presentation.h"
#include "host/reader/format_detect.h"
#include "host/reader/package_readers.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {
namespace {

std::string systemMessage(int code) {
    return std::generic_category().message(code);
}

ReadError cannotOpen(const std::string& detail) {
    return ReadError(ReadFailure::CannotOpen, "The file cannot be opened: " + detail + ".");
}

// Closes the descriptor unless ownership has been handed on.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

  private:
    int fd_;
};

// A file that starts like no container we read: empty, or of another kind.
[[noreturn]] void refuseForeign(Container container) {
    if (container == Container::Empty) {
        throw notAPresentationError("it is empty");
    }
    throw notAPresentationError();
}

}  // namespace

Presentation readPresentationBytes(std::span<const std::byte> bytes, const ReadLimits& limits) {
    const Container container = detectContainer(bytes);
    switch (container) {
        case Container::Zip: {
            ZipPackage package = ZipPackage::openBuffer(bytes, limits);
            return readPackagePresentation(package, limits);
        }
        case Container::CompoundFile:
            return readCompoundFilePresentation(bytes, limits);
        case Container::Empty:
        case Container::Unknown:
            break;
    }
    refuseForeign(container);
}

Presentation readPresentationFile(const std::string& path, const ReadLimits& limits) {
    // Non-blocking, so that a named pipe or a device met in a folder cannot stall the open.
    Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        throw cannotOpen(systemMessage(errno));
    }
    struct stat status;
    if (fstat(file.get(), &status) != 0) {
        throw cannotOpen(systemMessage(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        throw cannotOpen(S_ISDIR(status.st_mode) ? "it is a folder, not a regular file"
                                                 : "it is not a regular file");
    }

    const FileByteSource source(file.get(), static_cast<std::uint64_t>(status.st_size));
    std::array<std::byte, kContainerSignatureBytes> head{};
    const auto headSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), source.size()));
    source.read(0, std::span(head).first(headSize));
    const Container container = detectContainer(std::span(head).first(headSize));
    switch (container) {
        case Container::Zip: {
            // The directory and the wanted entries are read from the file itself, so a large
            // deck full of media is never loaded whole.
            ZipPackage package = ZipPackage::openDescriptor(file.release(), limits);
            return readPackagePresentation(package, limits);
        }
        case Container::CompoundFile:
            // Its tables and the streams the reader needs are read where they lie; the rest
            // of the file (pictures, mostly) is never read.
            return readCompoundFilePresentation(source, limits);
        case Container::Empty:
        case Container::Unknown:
            break;
    }
    refuseForeign(container);
}

bool looksLikePresentationContainer(std::span<const std::byte> head) {
    Container container = detectContainer(head);
    return container == Container::Zip || container == Container::CompoundFile;
}

}  // namespace quorvane::host
