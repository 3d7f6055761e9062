#include "host/zip/zip_entry_stream.h"

#include <zip.h>

#include <memory>

#include "host/zip/zip_failure.h"

namespace quorvane::host {
namespace {

struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

std::unique_ptr<zip_file_t, FileCloser> openEntry(const ZipEntry& entry) {
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(entry.archive, entry.index, 0));
    if (!file) {
        throw zipFailure(zip_get_error(entry.archive));
    }
    return file;
}

// Reads until the buffer is full or the entry ends; true when it ended. libzip checks the
// checksum on the read that finds the end.
bool fill(zip_file_t* file, PartBytes& bytes) {
    while (bytes.size() < bytes.capacity()) {
        const zip_int64_t count =
            zip_fread(file, bytes.data() + bytes.size(), bytes.capacity() - bytes.size());
        if (count < 0) {
            throw zipFailure(zip_file_get_error(file));
        }
        if (count == 0) {
            return true;
        }
        bytes.resize(bytes.size() + static_cast<std::size_t>(count));
    }
    return false;
}

void checkSize(const ZipEntry& entry, const PartBytes& bytes) {
    if (bytes.size() != entry.size) {
        throw corruptEntryError(entry, bytes.size() > entry.size
                                           ? "unpacks to more bytes than its zip entry says"
                                           : "unpacks to fewer bytes than its zip entry says");
    }
}

}  // namespace

PartBytes streamEntry(const ZipEntry& entry, const PartCaps& caps) {
    auto file = openEntry(entry);
    // One byte beyond the declared size tells an entry that unpacks to more than it says.
    PartBytes bytes = PartBytes::withCapacity(static_cast<std::size_t>(entry.size) + 1);
    fill(file.get(), bytes);
    checkSize(entry, bytes);
    caps.checkInflated(bytes.size(), entry.packed);
    return bytes;
}

PartBytes streamEntryStart(const ZipEntry& entry, std::size_t limit) {
    auto file = openEntry(entry);
    PartBytes bytes = PartBytes::withCapacity(limit);
    if (fill(file.get(), bytes)) {
        checkSize(entry, bytes);
    }
    return bytes;
}

}  // namespace quorvane::host
