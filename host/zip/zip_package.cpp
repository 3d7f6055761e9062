#include "host/zip/zip_package.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <unordered_set>

#include "host/ooxml/part_name.h"
#include "host/model/read_failures.h"
#include "host/zip/zip_entry.h"
#include "host/zip/zip_entry_count.h"
#include "host/zip/zip_entry_inflate.h"
#include "host/zip/zip_entry_stream.h"
#include "host/zip/zip_failure.h"
#include "host/zip/zip_read_source.h"

namespace quorvane::host {
namespace {

ReadError cannotOpen(int code) {
    return ReadError(ReadFailure::CannotOpen,
                     "The file cannot be opened: " + std::generic_category().message(code) + ".");
}

zip* openSource(zip_source_t* source) {
    zip_error_t error;
    zip_error_init(&error);
    // Without ZIP_CHECKCONS: see the header for what it refused and what replaces it.
    zip* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        zip_source_free(source);
        ReadError failure = zipFailure(&error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    return archive;
}

// Reads the end record before libzip does. A deck holds a few entries per slide (the slide,
// its relationships, its media) and some hundreds more; libzip builds its whole directory
// before we see it, so a zip declaring far more entries is refused here. Returns how many zero
// bytes libzip must be shown after the file for the comment the end record declares.
std::uint64_t checkEndRecord(std::uint64_t fileSize, const ReadAt& readAt,
                             const ReadLimits& limits) {
    const std::uint64_t cap = 4 * std::uint64_t{limits.maxSlides} + 65536;
    std::optional<ZipEndRecord> record = readZipEndRecord(fileSize, readAt);
    if (!record) {
        return 0;
    }
    if (record->entries > cap) {
        throw tooLargeError("its zip directory lists more than " + std::to_string(cap) +
                            " entries");
    }
    return record->missingCommentBytes;
}

zip* openReadAt(const ReadAt& readAt, std::uint64_t fileSize, const ReadLimits& limits,
                std::function<void()> release) {
    std::uint64_t padding = 0;
    try {
        padding = checkEndRecord(fileSize, readAt, limits);
    } catch (...) {
        if (release) {
            release();
        }
        throw;
    }
    return openSource(makeZipReadSource(readAt, fileSize, padding, std::move(release)));
}

}  // namespace

ZipPackage ZipPackage::openDescriptor(int fd, const ReadLimits& limits) {
    struct stat status;
    if (fstat(fd, &status) != 0) {
        const int code = errno;
        close(fd);
        throw cannotOpen(code);
    }
    const auto fileSize = static_cast<std::uint64_t>(status.st_size);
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
    return ZipPackage(openReadAt(readAt, fileSize, limits, [fd] { close(fd); }), fileSize, limits);
}

ZipPackage ZipPackage::openBuffer(std::span<const std::byte> bytes, const ReadLimits& limits) {
    const ReadAt readAt = [bytes](std::uint64_t offset, std::span<std::byte> into) -> std::size_t {
        if (offset >= bytes.size()) {
            return 0;
        }
        auto available = bytes.subspan(static_cast<std::size_t>(offset));
        const std::size_t count = std::min(available.size(), into.size());
        std::memcpy(into.data(), available.data(), count);
        return count;
    };
    return ZipPackage(openReadAt(readAt, bytes.size(), limits, {}), bytes.size(), limits);
}

ZipPackage::ZipPackage(zip* archive, std::uint64_t fileSize, const ReadLimits& limits)
    : archive_(archive), fileSize_(fileSize), limits_(limits) {
    try {
        indexEntries();
    } catch (...) {
        zip_discard(archive_);
        throw;
    }
}

ZipPackage::ZipPackage(ZipPackage&& other) noexcept
    : archive_(other.archive_),
      fileSize_(other.fileSize_),
      limits_(other.limits_),
      totals_(other.totals_),
      entryCount_(other.entryCount_),
      entries_(std::move(other.entries_)),
      inflater_(std::move(other.inflater_)) {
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
    entryCount_ = static_cast<std::uint64_t>(count);
    const auto expected = static_cast<std::size_t>(std::min<zip_int64_t>(count, 1 << 16));
    entries_.reserve(expected);
    // Two entries of the same name are refused whichever part they hold: readers disagree on
    // which of them is the part (the first, the last), which is how content is smuggled past
    // one reader. libzip keeps the names, so views of them stay valid here.
    std::unordered_set<std::string_view> names;
    names.reserve(expected);
    for (zip_uint64_t index = 0; index < entryCount_; ++index) {
        const char* name = zip_get_name(archive_, index, 0);
        if (name == nullptr) {
            continue;
        }
        if (!names.emplace(name).second) {
            throw corruptError("two entries of its zip directory are named \"" + std::string(name) +
                               "\"");
        }
        if (*name == '\0') {
            continue;
        }
        auto [entry, inserted] = entries_.try_emplace(partLookupKey(name), index);
        if (!inserted) {
            entry->second = kAmbiguous;
        }
    }
}

std::optional<std::uint64_t> ZipPackage::findPart(std::string_view partName) const {
    auto found = entries_.find(partLookupKey(partName));
    if (found == entries_.end()) {
        return std::nullopt;
    }
    if (found->second == kAmbiguous) {
        throw corruptError("several parts are named " + std::string(partName));
    }
    return found->second;
}

bool ZipPackage::hasPart(std::string_view partName) const {
    return entries_.contains(partLookupKey(partName));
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
    limit = static_cast<std::size_t>(std::min<std::uint64_t>(limit, caps.maxInflated()));
    PartBytes bytes = streamEntryStart(describe(*index), limit);
    totals_.inflated += bytes.size();
    return bytes;
}

std::string ZipPackage::entryName(std::uint64_t index) const {
    const char* name = zip_get_name(archive_, index, 0);
    return name == nullptr ? std::string() : std::string(name);
}

ZipEntry ZipPackage::describe(std::uint64_t index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, index, 0, &stat) != 0) {
        throw zipFailure(zip_get_error(archive_));
    }
    // libzip fills these from the central directory for every entry it has read.
    constexpr zip_uint64_t kNeeded =
        ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD;
    if ((stat.valid & kNeeded) != kNeeded) {
        throw corruptError("an entry of its zip directory is incomplete");
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
        throw passwordProtectedError();
    }
    ZipEntry entry{.archive = archive_,
                   .index = index,
                   .name = stat.name,
                   .method = stat.comp_method,
                   .size = stat.size,
                   .packed = stat.comp_size,
                   .crc = stat.crc};
    if (entry.packed > fileSize_) {
        throw corruptEntryError(entry, "is said to take more bytes than the whole file");
    }
    return entry;
}

PartBytes ZipPackage::readEntry(std::uint64_t index, ZipDecoder decoder) {
    const ZipEntry entry = describe(index);
    const PartCaps caps(limits_, totals_);
    caps.checkDeclared(entry.size, entry.packed);
    PartBytes bytes;
    if (decoder == ZipDecoder::Fastest && WholeEntryInflater::reads(entry.method)) {
        if (!inflater_) {
            inflater_ = std::make_unique<WholeEntryInflater>();
        }
        bytes = inflater_->read(entry, caps);
    } else {
        bytes = streamEntry(entry, caps);
    }
    totals_.inflated += bytes.size();
    totals_.packed += entry.packed;
    return bytes;
}

}  // namespace quorvane::host
