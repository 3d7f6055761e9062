/*
 * Presents a zip file, reached through a file descriptor or an in-memory buffer, as named parts.
 * Both openers wrap their source in a `ReadAt` that the constructor hands to `ZipDirectory::read`,
 * under an entry-count limit derived from `ReadLimits`. `indexEntries` then maps lookup keys to
 * entry indices. Reads go from `findPart` to `describe`, then to `WholeEntryInflater` for whole
 * parts or `readEntryStart` for starts. Each read is checked against `PartCaps` built from the
 * limits and the running `totals_`, and `totals_` grows after it succeeds. The package owns the
 * descriptor: it is closed on any failure while opening, and by the destructor.
 */
#include "host/zip/zip_package.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include "host/model/file_place.h"
#include "host/model/read_failures.h"
#include "host/ooxml/part_name.h"
#include "host/zip/zip_entry.h"
#include "host/zip/zip_entry_inflate.h"
#include "host/zip/zip_entry_start.h"

namespace quorvane::host {
namespace {

// Turns an errno value into a readable message through the generic error category.
ReadError cannotOpen(int code) {
    return ReadError(ReadFailure::CannotOpen,
                     "The file cannot be opened: " + std::generic_category().message(code) + ".");
}

// A deck holds a few entries per slide (the slide, its relationships, its media) and some
// hundreds more; a directory that declares far more is refused before it is read.
std::uint64_t maxEntries(const ReadLimits& limits) {
    // With `maxSlides` 1000, this gives 4 × 1000 + 65536 = 69536 entries.
    return 4 * std::uint64_t{limits.maxSlides} + 65536;
}

}  // namespace

// The descriptor passes to the package in every case: it is closed here if `fstat` fails, and by
// the constructor if the directory is refused.
ZipPackage ZipPackage::openDescriptor(int fd, const ReadLimits& limits) {
    struct stat status;
    if (fstat(fd, &status) != 0) {
        const int code = errno;
        close(fd);
        throw cannotOpen(code);
    }
    // `pread` keeps no shared file offset; the loop retries on `EINTR` and stops at end of file or
    // on error, returning a short count that the entry readers refuse as a file that ends first.
    const ReadAt readAt = [fd](std::uint64_t offset, std::span<std::byte> into) {
        std::size_t done = 0;
        while (done < into.size()) {
            const ssize_t count = pread(fd, into.data() + done, into.size() - done,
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
    };
    return ZipPackage(readAt, fd, static_cast<std::uint64_t>(status.st_size), limits,
                      filePlaceOf(status));
}

ZipPackage ZipPackage::openBuffer(std::span<const std::byte> bytes, const ReadLimits& limits) {
    // Only the span is captured, not the bytes, so the caller's buffer must outlive the package.
    const ReadAt readAt = [bytes](std::uint64_t offset, std::span<std::byte> into) -> std::size_t {
        if (offset >= bytes.size()) {
            return 0;
        }
        auto available = bytes.subspan(static_cast<std::size_t>(offset));
        const std::size_t count = std::min(available.size(), into.size());
        std::memcpy(into.data(), available.data(), count);
        return count;
    };
    return ZipPackage(readAt, -1, bytes.size(), limits);
}

ZipPackage::ZipPackage(ReadAt readAt, int fd, std::uint64_t fileSize, const ReadLimits& limits,
                       std::string filePlace)
    : fd_(fd),
      readAt_(std::make_unique<ReadAt>(std::move(readAt))),
      fileSize_(fileSize),
      filePlace_(std::move(filePlace)),
      limits_(limits),
      keys_(std::make_unique<std::string>()) {
    // The destructor does not run for a constructor that throws, so the descriptor is closed here
    // before rethrowing.
    try {
        directory_ = ZipDirectory::read(fileSize_, *readAt_, maxEntries(limits_));
        indexEntries();
    } catch (...) {
        if (fd_ >= 0) {
            close(fd_);
        }
        throw;
    }
}

ZipPackage::ZipPackage(ZipPackage&& other) noexcept
    : fd_(other.fd_),
      readAt_(std::move(other.readAt_)),
      fileSize_(other.fileSize_),
      filePlace_(std::move(other.filePlace_)),
      limits_(other.limits_),
      totals_(other.totals_),
      directory_(std::move(other.directory_)),
      keys_(std::move(other.keys_)),
      entries_(std::move(other.entries_)),
      inflater_(std::move(other.inflater_)) {
    // The moved-from package must not close the descriptor it handed over.
    other.fd_ = -1;
}

ZipPackage::~ZipPackage() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

void ZipPackage::indexEntries() {
    const std::size_t count = directory_.size();
    // Two entries of the same name are refused whichever part they hold: readers disagree on
    // which of them is the part (the first, the last), which is how content is smuggled past
    // one reader.
    std::vector<std::string_view> names(count);
    for (std::size_t index = 0; index < count; ++index) {
        names[index] = directory_.name(index);
    }
    // After sorting, equal names sit next to each other, so `adjacent_find` finds any duplicate;
    // for example ["a", "b", "b"] stops at the first "b".
    std::sort(names.begin(), names.end());
    if (auto twin = std::adjacent_find(names.begin(), names.end()); twin != names.end()) {
        throw corruptError("two entries of its zip directory are named \"" + std::string(*twin) +
                           "\"");
    }
    // Every key first, so that the views into them stay put.
    std::vector<std::uint32_t> keyEnds(count);
    keys_->reserve(directory_.namesSize() + 16);
    for (std::size_t index = 0; index < count; ++index) {
        appendPartLookupKey(directory_.name(index), *keys_);
        keyEnds[index] = static_cast<std::uint32_t>(keys_->size());
    }
    entries_.reserve(count);
    std::size_t keyStart = 0;
    for (std::size_t index = 0; index < count; ++index) {
        const std::string_view key =
            std::string_view(*keys_).substr(keyStart, keyEnds[index] - keyStart);
        keyStart = keyEnds[index];
        // An entry with an empty name stays out of the map, but `keyStart` has already moved past
        // its key, so the keys that follow still line up.
        if (directory_.name(index).empty()) {
            continue;
        }
        auto [entry, inserted] = entries_.try_emplace(key, index);
        if (!inserted) {
            // Two different raw names that give the same key are marked, not refused; only
            // `findPart` throws, and only when that key is looked up.
            entry->second = kAmbiguous;
        }
    }
}

std::optional<std::uint64_t> ZipPackage::findPart(std::string_view partName) const {
    auto found = entries_.find(lookupKey(partName));
    if (found == entries_.end()) {
        return std::nullopt;
    }
    if (found->second == kAmbiguous) {
        throw corruptError("several parts are named " + std::string(partName));
    }
    return found->second;
}

// Reuses one member buffer; the returned view lasts only until the next lookup.
std::string_view ZipPackage::lookupKey(std::string_view partName) const {
    lookupKey_.clear();
    appendPartLookupKey(partName, lookupKey_);
    return lookupKey_;
}

bool ZipPackage::hasPart(std::string_view partName) const {
    // Unlike `findPart`, this does not throw for an ambiguous key: it just reports that the part
    // exists.
    return entries_.contains(lookupKey(partName));
}

std::optional<PartBytes> ZipPackage::readPart(std::string_view partName) {
    std::optional<std::uint64_t> index = findPart(partName);
    if (!index) {
        return std::nullopt;
    }
    return readEntry(*index);
}

std::optional<PartBytes> ZipPackage::readPartStart(std::string_view partName, std::size_t limit) {
    std::optional<std::uint64_t> index = findPart(partName);
    if (!index) {
        return std::nullopt;
    }
    const PartCaps caps(limits_, totals_);
    // The limit is clamped to what the inflate cap still allows; the bytes actually read are then
    // added to the total.
    limit = static_cast<std::size_t>(std::min<std::uint64_t>(limit, caps.maxInflated()));
    PartBytes bytes = readEntryStart(describe(*index), limit);
    totals_.inflated += bytes.size();
    return bytes;
}

std::optional<std::string> ZipPackage::partPlace(std::string_view partName) const {
    if (filePlace_.empty()) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> index = findPart(partName);
    if (!index) {
        return std::nullopt;
    }
    const ZipDirectoryEntry& entry = directory_.entry(static_cast<std::size_t>(*index));
    // Joins the file's place, the raw entry name and the directory's method, packed size, size and
    // CRC-32, separated by "|" and ":".
    return filePlace_ + "|" + std::string(directory_.name(static_cast<std::size_t>(*index))) + "|" +
           std::to_string(entry.method) + ":" + std::to_string(entry.packed) + ":" +
           std::to_string(entry.size) + ":" + std::to_string(entry.crc);
}

// Adds a part's declared sizes to the totals without reading it; `checkDeclared` refuses it first
// if it would go over the caps.
void ZipPackage::countPartAsRead(std::string_view partName) {
    const std::optional<std::uint64_t> index = findPart(partName);
    if (!index) {
        return;
    }
    const ZipEntry entry = describe(*index);
    PartCaps(limits_, totals_).checkDeclared(entry.size, entry.packed);
    totals_.inflated += entry.size;
    totals_.packed += entry.packed;
}

std::string ZipPackage::entryName(std::uint64_t index) const {
    return std::string(directory_.name(static_cast<std::size_t>(index)));
}

ZipEntry ZipPackage::describe(std::uint64_t index) const {
    const ZipDirectoryEntry& stored = directory_.entry(static_cast<std::size_t>(index));
    // Encrypted entries are refused before any size is looked at.
    if (stored.encrypted()) {
        throw passwordProtectedError();
    }
    ZipEntry entry{.file = readAt_.get(),
                   .fileSize = fileSize_,
                   .localHeader = stored.localHeader,
                   .name = directory_.name(static_cast<std::size_t>(index)),
                   .method = stored.method,
                   .size = stored.size,
                   .packed = stored.packed,
                   .crc = stored.crc};
    // A packed size larger than the file cannot be real: 5000 packed bytes declared in a 4000-byte
    // file are refused.
    if (entry.packed > fileSize_) {
        throw corruptEntryError(entry, "is said to take more bytes than the whole file");
    }
    return entry;
}

PartBytes ZipPackage::readEntry(std::uint64_t index) {
    const ZipEntry entry = describe(index);
    // Unknown methods are refused before the caps are checked or anything is read.
    if (!WholeEntryInflater::reads(entry.method)) {
        throw notAPresentationError("it uses a compression method this program does not know");
    }
    const PartCaps caps(limits_, totals_);
    caps.checkDeclared(entry.size, entry.packed);
    // Created once and then reused, so that its packed-bytes buffer is kept from one part to the
    // next.
    if (!inflater_) {
        inflater_ = std::make_unique<WholeEntryInflater>();
    }
    PartBytes bytes = inflater_->read(entry, caps);
    // The totals grow only after a part has been read and checked in full.
    totals_.inflated += bytes.size();
    totals_.packed += entry.packed;
    return bytes;
}

}  // namespace quorvane::host
