/*
 * Opens a zip package through libzip, from a file descriptor or from a memory buffer, after first
 * refusing any archive whose end record declares too many entries. Construction indexes every
 * named entry under its part lookup key, and marks a key held by several entries as ambiguous.
 * readPart finds the entry, opens it with libzip and hands it to a fresh PartInflater. The
 * inflater grows a buffer as bytes arrive and checks the part cap, the file budget and the inflate
 * ratio after every read. The running bytesRead_ total sets each new inflater's budget, and
 * zipFailure turns every libzip failure into a ReadError.
 */
#include "host/zip_package.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>

#include "host/part_name.h"
#include "host/read_failures.h"
#include "host/zip_entry_count.h"

namespace quorvane::host {
namespace {

// The code is an errno value, so the generic category gives the platform's text for it.
std::string systemMessage(int code) {
    return std::generic_category().message(code);
}

// Turns a libzip failure into what the user is told.
ReadError zipFailure(zip_error_t* error) {
    // Only libzip's own code picks the message; the system code is read only for the I/O cases
    // below.
    int code = zip_error_code_zip(error);
    switch (code) {
        case ZIP_ER_NOZIP:
            // Only called for content that starts like a zip: the directory at its end is gone.
            return corruptError("the directory at the end of the zip package is missing");
        case ZIP_ER_INCONS:
            return corruptError("the zip package is inconsistent");
        case ZIP_ER_CRC:
            return corruptError("a part fails its checksum");
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA:
            return corruptError("a compressed part is damaged");
        case ZIP_ER_EOF:
            return corruptError("the file ends too early");
        case ZIP_ER_MULTIDISK:
            return notAPresentationError(
                "it is one piece of a zip archive split into several files");
        case ZIP_ER_COMPNOTSUPP:
            return notAPresentationError("it uses a compression method this program does not know");
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
            return passwordProtectedError();
        case ZIP_ER_MEMORY:
            return tooLargeError("there is not enough memory");
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
        case ZIP_ER_TELL:
            // These failures come from the operating system, so its errno text is shown in place
            // of libzip's.
            return ReadError(
                ReadFailure::CannotOpen,
                "The file cannot be read: " + systemMessage(zip_error_code_system(error)) + ".");
        default:
            // The failure is built before zip_error_fini runs, because the text from
            // zip_error_strerror belongs to the error that fini releases.
            return corruptError(std::string("the zip package cannot be read (") +
                                zip_error_strerror(error) + ")");
    }
}

// ZIP_CHECKCONS asks libzip for its extra consistency checks when opening. The archive takes the
// source only on success, so on failure the source is freed here before the ReadError is thrown.
zip* openSource(zip_source_t* source) {
    zip_error_t error;
    zip_error_init(&error);
    zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        ReadError failure = zipFailure(&error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    return archive;
}

// A deck holds a few entries per slide (the slide, its relationships, its media) and some
// hundreds more. libzip builds its whole directory before we see it, so a zip declaring far
// more entries is refused from its end record.
void checkEntryCount(std::uint64_t fileSize, const ReadAt& readAt, const ReadLimits& limits) {
    // The entry cap is four entries per allowed slide plus 65536 spare. For example, maxSlides 500
    // gives 4 * 500 + 65536 = 67536 entries. When no end record is found, nothing is refused here.
    const std::uint64_t cap = 4 * std::uint64_t{limits.maxSlides} + 65536;
    std::optional<std::uint64_t> declared = declaredZipEntryCount(fileSize, readAt);
    if (declared && *declared > cap) {
        throw tooLargeError("its zip directory lists more than " + std::to_string(cap) +
                            " entries");
    }
}

// Used as a unique_ptr deleter, so an opened entry is closed on every path out of readPart,
// including a throw from the inflater.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// Inflates one entry into a growing buffer, enforcing the caps as the bytes arrive: the
// sizes an entry declares are only a hint for the first allocation.
class PartInflater {
  public:
    // budgetLeft_ is what remains of the file's total, clamped at zero. For example, 900 bytes
    // already read against a total of 1000 leaves 100, and 1000 or more already read leaves 0.
    PartInflater(const ReadLimits& limits, std::uint64_t alreadyRead)
        : limits_(limits),
          partCap_(limits.maxPartBytes),
          budgetLeft_(alreadyRead >= limits.maxTotalBytes ? 0
                                                          : limits.maxTotalBytes - alreadyRead) {}

    // The first allocation is the smallest of the declared size (64 KiB when none is declared),
    // the cap, and the packed size times the inflate ratio. For example, declared 10 MB, cap 50
    // MB, packed 1000 and ratio 100 give 100000 bytes. A packed size or ratio of zero counts as
    // one.
    PartBytes inflate(zip_file_t* file, std::uint64_t compressedSize,
                      std::optional<std::uint64_t> declaredSize) {
        const std::uint64_t cap = std::min(partCap_, budgetLeft_);
        std::uint64_t first = declaredSize.value_or(64 * 1024);
        first = std::min({first, cap,
                          std::max(compressedSize, std::uint64_t{1}) *
                              std::max(limits_.maxInflateRatio, std::uint64_t{1})});
        // One spare byte, so that the read reporting the end needs no reallocation.
        reserve(static_cast<std::size_t>(first) + 1);

        for (;;) {
            // The buffer grows only when it is full, and never past one byte beyond the cap.
            if (bytes_.size_ == capacity_) {
                grow(cap);
            }
            zip_int64_t count =
                zip_fread(file, bytes_.data_.get() + bytes_.size_, capacity_ - bytes_.size_);
            if (count < 0) {
                throw zipFailure(zip_file_get_error(file));
            }
            // A zero count is libzip's end of the entry; the spare byte reserved above leaves room
            // for this last read.
            if (count == 0) {
                break;
            }
            bytes_.size_ += static_cast<std::size_t>(count);
            // The caps are checked after every chunk, so a part whose declared size lies is
            // stopped as soon as its real size passes a cap.
            checkCaps(compressedSize);
        }
        // The bytes are moved out, which leaves each inflater good for one part.
        return std::move(bytes_);
    }

  private:
    void reserve(std::size_t capacity) {
        // Until realloc succeeds, data_ still owns the old block, so a failure leaves nothing
        // leaked.
        char* grown = static_cast<char*>(std::realloc(bytes_.data_.get(), capacity));
        if (grown == nullptr) {
            throw tooLargeError("there is not enough memory");
        }
        (void)bytes_.data_.release();
        bytes_.data_.reset(grown);
        capacity_ = capacity;
    }

    void grow(std::uint64_t cap) {
        // Reading up to one byte past the cap tells "exactly at the cap" from "beyond it".
        std::uint64_t next = std::min<std::uint64_t>(std::uint64_t{capacity_} * 2, cap + 1);
        // This keeps each growth step at least one byte, so the loop always has room for the next
        // read.
        if (next <= capacity_) {
            next = capacity_ + 1;
        }
        reserve(static_cast<std::size_t>(next));
    }

    void checkCaps(std::uint64_t compressedSize) const {
        const std::uint64_t size = bytes_.size_;
        if (size > partCap_) {
            throw tooLargeError("one of its parts unpacks to more than " + megabytes(partCap_));
        }
        if (size > budgetLeft_) {
            throw tooLargeError("its parts unpack to more than " +
                                megabytes(limits_.maxTotalBytes) + " together");
        }
        // Parts up to ratioFloorBytes skip the ratio test. The division rounds down: 5242880 bytes
        // from 10240 packed is 512, which a ratio of 100 refuses.
        if (size > limits_.ratioFloorBytes &&
            size / std::max(compressedSize, std::uint64_t{1}) > limits_.maxInflateRatio) {
            throw tooLargeError("a part unpacks to more than " +
                                std::to_string(limits_.maxInflateRatio) + " times its packed size");
        }
    }

    // The figure rounds down to whole mebibytes, so 1.5 MiB reads "1 MB", and anything under 1 MiB
    // is given in bytes.
    static std::string megabytes(std::uint64_t bytes) {
        if (bytes >= (1u << 20)) {
            return std::to_string(bytes >> 20) + " MB";
        }
        return std::to_string(bytes) + " bytes";
    }

    // This is a reference, so an inflater must not outlive the limits it was built with; readPart
    // uses a temporary one.
    const ReadLimits& limits_;
    std::uint64_t partCap_;
    std::uint64_t budgetLeft_;
    PartBytes bytes_;
    std::size_t capacity_ = 0;
};

PartBytes PartBytes::copyOf(std::string_view bytes) {
    PartBytes copy;
    // One byte beyond the size is allocated and left unwritten, which also keeps an empty copy
    // from asking malloc for zero bytes.
    copy.data_.reset(static_cast<char*>(std::malloc(bytes.size() + 1)));
    if (copy.data_ == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(copy.data_.get(), bytes.data(), bytes.size());
    copy.size_ = bytes.size();
    return copy;
}

ZipPackage ZipPackage::openDescriptor(int fd, const ReadLimits& limits) {
    struct stat status;
    // The descriptor is owned from entry, so every failure path below closes it, either directly
    // or through the FILE.
    if (fstat(fd, &status) == 0) {
        try {
            checkEntryCount(
                static_cast<std::uint64_t>(status.st_size),
                [fd](std::uint64_t offset, std::span<std::byte> into) {
                    std::size_t done = 0;
                    while (done < into.size()) {
                        // pread retries on EINTR and stops at end of file or on any other error,
                        // returning the bytes it got so far.
                        ssize_t count = pread(fd, into.data() + done, into.size() - done,
                                              static_cast<off_t>(offset + done));
                        if (count < 0 && errno == EINTR) {
                            continue;
                        }
                        if (count <= 0) {
                            break;
                        }
                        done += static_cast<std::size_t>(count);
                    }
                    return done;
                },
                limits);
        } catch (...) {
            close(fd);
            throw;
        }
    }
    // On success the FILE owns the descriptor, and closing the FILE closes it.
    std::FILE* file = fdopen(fd, "rb");
    if (file == nullptr) {
        int code = errno;
        close(fd);
        throw ReadError(ReadFailure::CannotOpen,
                        "The file cannot be opened: " + systemMessage(code) + ".");
    }
    // Entries are read in runs of many kilobytes; a larger stdio buffer saves system calls.
    std::setvbuf(file, nullptr, _IOFBF, 64 * 1024);
    zip_error_t error;
    zip_error_init(&error);
    // Start 0 and length -1 cover the whole file. On failure the FILE is closed here, which also
    // closes the descriptor.
    zip_source_t* source = zip_source_filep_create(file, 0, -1, &error);
    if (source == nullptr) {
        std::fclose(file);
        ReadError failure = zipFailure(&error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    return ZipPackage(openSource(source), limits);
}

ZipPackage ZipPackage::openBuffer(std::span<const std::byte> bytes, const ReadLimits& limits) {
    checkEntryCount(
        bytes.size(),
        [bytes](std::uint64_t offset, std::span<std::byte> into) -> std::size_t {
            // An offset past the end yields zero bytes, which the entry-count reader takes as a
            // short read.
            if (offset >= bytes.size()) {
                return 0;
            }
            auto available = bytes.subspan(static_cast<std::size_t>(offset));
            std::size_t count = std::min(available.size(), into.size());
            std::memcpy(into.data(), available.data(), count);
            return count;
        },
        limits);
    zip_error_t error;
    zip_error_init(&error);
    // The last-but-one argument 0 tells libzip not to free the buffer, which is why the caller
    // must keep it alive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        ReadError failure = zipFailure(&error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    return ZipPackage(openSource(source), limits);
}

ZipPackage::ZipPackage(zip* archive, const ReadLimits& limits)
    : archive_(archive), limits_(limits) {
    // A throwing constructor runs no destructor, so the archive is discarded here before the
    // failure goes on.
    try {
        indexEntries();
    } catch (...) {
        zip_discard(archive_);
        throw;
    }
}

ZipPackage::ZipPackage(ZipPackage&& other) noexcept
    : archive_(other.archive_),
      limits_(other.limits_),
      bytesRead_(other.bytesRead_),
      entries_(std::move(other.entries_)) {
    // Nulling the moved-from handle leaves exactly one package to discard the archive.
    other.archive_ = nullptr;
}

ZipPackage::~ZipPackage() {
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
}

void ZipPackage::indexEntries() {
    zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count < 0) {
        throw zipFailure(zip_get_error(archive_));
    }
    // The reservation is capped at 65536, so the declared count alone cannot size the table.
    entries_.reserve(static_cast<std::size_t>(std::min<zip_int64_t>(count, 1 << 16)));
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        const char* name = zip_get_name(archive_, index, 0);
        // Entries without a name cannot be asked for by part name, so they are left out of the
        // index.
        if (name == nullptr || *name == '\0') {
            continue;
        }
        auto [entry, inserted] = entries_.try_emplace(partLookupKey(name), index);
        // A second entry with the same key marks it kAmbiguous, and a third leaves it so.
        if (!inserted) {
            entry->second = kAmbiguous;
        }
    }
}

bool ZipPackage::hasPart(std::string_view partName) const {
    // An ambiguous key still counts as present here, even though readPart refuses it.
    return entries_.contains(partLookupKey(partName));
}

std::optional<PartBytes> ZipPackage::readPart(std::string_view partName) {
    auto found = entries_.find(partLookupKey(partName));
    if (found == entries_.end()) {
        return std::nullopt;
    }
    if (found->second == kAmbiguous) {
        throw corruptError("several parts are named " + std::string(partName));
    }
    const zip_uint64_t index = found->second;

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0) {
        throw zipFailure(zip_get_error(archive_));
    }
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, index, 0));
    if (!file) {
        throw zipFailure(zip_get_error(archive_));
    }
    // When libzip does not know the packed size it is taken as 0, which the inflater treats as one
    // byte.
    const std::uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) ? stat.comp_size : 0;
    std::optional<std::uint64_t> declared;
    if (stat.valid & ZIP_STAT_SIZE) {
        declared = stat.size;
    }
    PartBytes bytes = PartInflater(limits_, bytesRead_).inflate(file.get(), compressed, declared);
    // The total grows only after the inflater returns, so a part refused partway adds nothing.
    bytesRead_ += bytes.size();
    return bytes;
}

}  // namespace quorvane::host
