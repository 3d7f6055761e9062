/*
 * Wraps libzip as a reference reader of zip packages, either from a file descriptor or from a byte
 * span. Both open paths read bytes through a ReadAt callback. checkEndRecord first scans the tail
 * for the end record, refusing directories with too many entries and working out how many missing
 * comment bytes must be shown as zeros. The source built from the callback goes to libzip. The
 * constructor refuses duplicate entry names. Each readEntry then checks the entry's declared sizes
 * against the caps and the running totals, unpacks the entry, and adds its sizes to the totals.
 */
#include "tests/reference/libzip_package.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "host/model/read_failures.h"
#include "host/zip/zip_end_record.h"
#include "tests/reference/zip_failure.h"
#include "tests/reference/zip_read_source.h"

namespace quorvane::host::reference {
namespace {

// libzip 1.7.3 refuses a package whose end record declares a comment longer than the bytes
// after it, which other readers open: it is shown the missing bytes as zeros. Returns how
// many. A directory declaring more entries than the program takes is refused first, as libzip
// would allocate for all of them.
std::uint64_t checkEndRecord(std::uint64_t fileSize, const ReadAt& readAt,
                             const ReadLimits& limits) {
    // The entry cap grows with maxSlides: four entries per slide plus 65536 more.
    const std::uint64_t cap = 4 * std::uint64_t{limits.maxSlides} + 65536;
    // The tail is large enough for the fixed 22-byte end record plus the longest comment its
    // 16-bit length field can declare. Smaller files are read whole.
    const std::uint64_t tailSize = std::min<std::uint64_t>(fileSize, 22 + 0xFFFF + 20);
    std::vector<std::byte> tail(static_cast<std::size_t>(tailSize));
    if (tailSize < 22 || readAt(fileSize - tailSize, tail) != tail.size()) {
        return 0;
    }
    // Reads a little-endian field. The highest-offset byte is shifted in first, so it ends up most
    // significant.
    auto field = [&](std::size_t at, std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = width; i-- > 0;) {
            value = (value << 8) | std::to_integer<std::uint64_t>(tail[at + i]);
        }
        return value;
    };
    // Scans backwards from the last place a 22-byte record fits, so the end record nearest the end
    // of the file wins.
    for (std::size_t at = tail.size() - 22 + 1; at-- > 0;) {
        if (std::memcmp(tail.data() + at, "PK\5\6", 4) != 0) {
            continue;
        }
        if (field(at + 10, 2) > cap) {
            throw tooLargeError("its zip directory lists more than " + std::to_string(cap) +
                                " entries");
        }
        const std::uint64_t commentEnd = at + 22 + field(at + 20, 2);
        // For example, a record starting at tail.size() - 22 that declares a 10-byte comment gives
        // commentEnd = tail.size() + 10, so 10 zero bytes are added.
        return commentEnd > tail.size() ? commentEnd - tail.size() : 0;
    }
    return 0;
}

zip* openReadAt(const ReadAt& readAt, std::uint64_t fileSize, const ReadLimits& limits,
                std::function<void()> release) {
    std::uint64_t padding = 0;
    try {
        // Until makeZipReadSource takes release, this function alone must call it, so the
        // descriptor is closed if the end-record check throws.
        padding = checkEndRecord(fileSize, readAt, limits);
    } catch (...) {
        if (release) {
            release();
        }
        throw;
    }
    zip_source_t* source = makeZipReadSource(readAt, fileSize, padding, std::move(release));
    zip_error_t error;
    zip_error_init(&error);
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    // The source is freed by hand when libzip does not open it, and the libzip error is turned
    // into a ReadError before the error is finalised.
    if (archive == nullptr) {
        zip_source_free(source);
        ReadError failure = zipFailure(&error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    return archive;
}

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

LibzipPackage LibzipPackage::openDescriptor(int fd, const ReadLimits& limits) {
    struct stat status;
    // The descriptor is already owned here, so it is closed even when fstat fails.
    if (fstat(fd, &status) != 0) {
        const int code = errno;
        close(fd);
        throw ReadError(ReadFailure::CannotOpen, std::generic_category().message(code));
    }
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
    const ReadAt readAt = [fd](std::uint64_t offset, std::span<std::byte> into) {
        const ssize_t count = pread(fd, into.data(), into.size(), static_cast<off_t>(offset));
        // A failed pread counts as zero bytes read, so the caller sees it as a short read.
        return count < 0 ? std::size_t{0} : static_cast<std::size_t>(count);
    };
    return LibzipPackage(openReadAt(readAt, fileSize, limits, [fd] { close(fd); }), fileSize,
                         limits);
}

LibzipPackage LibzipPackage::openBuffer(std::span<const std::byte> bytes,
                                        const ReadLimits& limits) {
    // The lambda copies only the span, not the bytes, so the buffer must outlive the package.
    // Reads past the end give zero bytes.
    const ReadAt readAt = [bytes](std::uint64_t offset, std::span<std::byte> into) -> std::size_t {
        if (offset >= bytes.size()) {
            return 0;
        }
        const std::size_t count = std::min(bytes.size() - offset, into.size());
        std::memcpy(into.data(), bytes.data() + offset, count);
        return count;
    };
    return LibzipPackage(openReadAt(readAt, bytes.size(), limits, {}), bytes.size(), limits);
}

LibzipPackage::LibzipPackage(zip* archive, std::uint64_t fileSize, const ReadLimits& limits)
    : archive_(archive), fileSize_(fileSize), limits_(limits) {
    // A negative count from libzip is taken as an empty directory.
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    entryCount_ = count < 0 ? 0 : static_cast<std::uint64_t>(count);
    try {
        checkNames();
    } catch (...) {
        // The destructor does not run when the constructor throws, so the archive is discarded
        // here.
        zip_discard(archive_);
        throw;
    }
}

LibzipPackage::LibzipPackage(LibzipPackage&& other) noexcept
    : archive_(other.archive_),
      fileSize_(other.fileSize_),
      limits_(other.limits_),
      totals_(other.totals_),
      entryCount_(other.entryCount_) {
    // Clearing the moved-from handle keeps both destructors from discarding the same archive.
    other.archive_ = nullptr;
}

LibzipPackage::~LibzipPackage() {
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
}

void LibzipPackage::checkNames() const {
    // The views point into names owned by libzip, which live as long as the archive. Entries with
    // no name are not compared.
    std::unordered_set<std::string_view> names;
    for (zip_uint64_t index = 0; index < entryCount_; ++index) {
        const char* name = zip_get_name(archive_, index, 0);
        if (name != nullptr && !names.emplace(name).second) {
            throw corruptError("two entries of its zip directory are named \"" + std::string(name) +
                               "\"");
        }
    }
}

std::string LibzipPackage::entryName(std::uint64_t index) const {
    const char* name = zip_get_name(archive_, index, 0);
    return name == nullptr ? std::string() : std::string(name);
}

PartBytes LibzipPackage::readEntry(std::uint64_t index) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0) {
        throw zipFailure(zip_get_error(archive_));
    }
    // Encryption is refused before any size is checked.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        throw passwordProtectedError();
    }
    const std::string name = std::string("/") + stat.name;
    // A packed size larger than the whole file is refused before the caps are applied.
    if (stat.comp_size > fileSize_) {
        throw corruptError("its part " + name + " is said to take more bytes than the whole file");
    }
    const PartCaps caps(limits_, totals_);
    caps.checkDeclared(stat.size, stat.comp_size);
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, index, 0));
    if (!file) {
        throw zipFailure(zip_get_error(archive_));
    }
    // One byte beyond the declared size tells an entry that unpacks to more than it says.
    PartBytes bytes = PartBytes::withCapacity(static_cast<std::size_t>(stat.size) + 1);
    // Reads until the buffer is full or libzip reports the end of the entry. A negative count is a
    // decoder or CRC failure.
    while (bytes.size() < bytes.capacity()) {
        const zip_int64_t count =
            zip_fread(file.get(), bytes.data() + bytes.size(), bytes.capacity() - bytes.size());
        if (count < 0) {
            throw zipFailure(zip_file_get_error(file.get()));
        }
        if (count == 0) {
            break;
        }
        bytes.resize(bytes.size() + static_cast<std::size_t>(count));
    }
    if (bytes.size() != stat.size) {
        throw corruptError("its part " + name +
                           (bytes.size() > stat.size
                                ? " unpacks to more bytes than its zip entry says"
                                : " unpacks to fewer bytes than its zip entry says"));
    }
    // libzip cannot tell how many packed bytes its decoder consumed, so the ratio is taken over
    // the packed size declared.
    caps.checkInflated(bytes.size(), stat.comp_size);
    // The totals grow only once every check has passed, so a refused entry does not count against
    // later ones.
    totals_.inflated += bytes.size();
    totals_.packed += stat.comp_size;
    return bytes;
}

}  // namespace quorvane::host::reference
