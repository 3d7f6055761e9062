#pragma once
// Packages made in memory for the fuzz targets: mutated input placed as one part among valid
// ones, stored rather than deflated so that its bytes reach the reader as they are.

#include <zip.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane::fuzzing {

// A stored (uncompressed) zip of the given entries, written with libzip into memory.
inline std::string storedZip(const std::vector<std::pair<const char*, std::string_view>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    if (buffer == nullptr) {
        return {};
    }
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    if (archive == nullptr) {
        zip_source_free(buffer);
        return {};
    }
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        zip_int64_t index = source ? zip_file_add(archive, name, source, 0) : -1;
        if (index < 0) {
            zip_source_free(source);
            continue;
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
    }
    std::string bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_close(archive) != 0) {
        zip_discard(archive);
    } else if (zip_source_stat(buffer, &stat) == 0 && zip_source_open(buffer) == 0) {
        bytes.resize(static_cast<std::size_t>(stat.size));
        zip_int64_t read = zip_source_read(buffer, bytes.data(), bytes.size());
        bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

}  // namespace quorvane::fuzzing
