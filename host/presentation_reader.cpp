#include "host/presentation_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

#include "host/byte_source.h"
#include "host/compound_presentation.h"
#include "host/odp_presentation.h"
#include "host/ooxml_presentation.h"
#include "host/presentation_reader_tree.h"
#include "host/read_failures.h"
#include "host/xml_stream_walker.h"
#include "host/xml_tree_walker.h"
#include "host/zip_package.h"

namespace quorvane::host {
namespace {

enum class Container { Empty, Zip, CompoundFile, Unknown };

constexpr std::array<unsigned char, 4> kZipEntrySignature = {'P', 'K', 3, 4};
// An archive without entries starts with its end-of-directory record.
constexpr std::array<unsigned char, 4> kZipEmptySignature = {'P', 'K', 5, 6};
constexpr std::array<unsigned char, 8> kCompoundFileSignature = {0xD0, 0xCF, 0x11, 0xE0,
                                                                 0xA1, 0xB1, 0x1A, 0xE1};

template <std::size_t N>
bool startsWith(std::span<const std::byte> bytes, const std::array<unsigned char, N>& signature) {
    return bytes.size() >= N &&
           std::equal(signature.begin(), signature.end(), bytes.begin(),
                      [](unsigned char expected, std::byte actual) {
                          return std::to_integer<unsigned char>(actual) == expected;
                      });
}

Container sniffContainer(std::span<const std::byte> head) {
    if (head.empty()) {
        return Container::Empty;
    }
    if (startsWith(head, kZipEntrySignature) || startsWith(head, kZipEmptySignature)) {
        return Container::Zip;
    }
    if (startsWith(head, kCompoundFileSignature)) {
        return Container::CompoundFile;
    }
    return Container::Unknown;
}

template <class Walker = XmlStreamWalker>
Presentation readZipPresentation(ZipPackage& package, const ReadLimits& limits) {
    // An OpenDocument package names its kind in its `mimetype` entry; presentations go to their
    // own reader, other OpenDocument files are refused there, and any other zip is tried as an
    // Office Open XML package.
    if (std::optional<Presentation> openDocument = readOdpPresentation<Walker>(package, limits)) {
        return std::move(*openDocument);
    }
    return readOoxmlPresentation<Walker>(package, limits);
}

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
    const Container container = sniffContainer(bytes);
    switch (container) {
        case Container::Zip: {
            ZipPackage package = ZipPackage::openBuffer(bytes, limits);
            return readZipPresentation(package, limits);
        }
        case Container::CompoundFile:
            return readCompoundFilePresentation(bytes, limits);
        case Container::Empty:
        case Container::Unknown:
            break;
    }
    refuseForeign(container);
}

Presentation readPresentationBytesWithXmlTree(std::span<const std::byte> bytes,
                                              const ReadLimits& limits) {
    if (sniffContainer(bytes) == Container::Zip) {
        ZipPackage package = ZipPackage::openBuffer(bytes, limits);
        return readZipPresentation<XmlTreeWalker>(package, limits);
    }
    return readPresentationBytes(bytes, limits);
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
    std::array<std::byte, 8> head{};
    const auto headSize =
        static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), source.size()));
    source.read(0, std::span(head).first(headSize));
    const Container container = sniffContainer(std::span(head).first(headSize));
    switch (container) {
        case Container::Zip: {
            // libzip reads the directory and the wanted entries from the file itself, so a
            // large deck full of media is never loaded whole.
            ZipPackage package = ZipPackage::openDescriptor(file.release(), limits);
            return readZipPresentation(package, limits);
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
    Container container = sniffContainer(head);
    return container == Container::Zip || container == Container::CompoundFile;
}

}  // namespace quorvane::host
