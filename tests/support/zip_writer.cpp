#include "tests/support/zip_writer.h"

#include <zip.h>

#include <stdexcept>

namespace quorvane::testing {

ZipWriter::ZipWriter() {
    zip_error_t error;
    zip_error_init(&error);
    buffer_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer_ == nullptr) {
        throw std::runtime_error("zip writer: cannot create a buffer");
    }
    // Keep the buffer alive past zip_close, which would otherwise free it.
    zip_source_keep(buffer_);
    archive_ = zip_open_from_source(buffer_, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (archive_ == nullptr) {
        zip_source_free(buffer_);
        throw std::runtime_error("zip writer: cannot open the archive");
    }
}

ZipWriter::~ZipWriter() {
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
    if (buffer_ != nullptr) {
        zip_source_free(buffer_);
    }
}

void ZipWriter::add(const std::string& name, std::string content, bool store) {
    const std::string& kept = contents_.emplace_back(std::move(content));
    zip_source_t* source = zip_source_buffer(archive_, kept.data(), kept.size(), 0);
    if (source == nullptr) {
        throw std::runtime_error("zip writer: cannot add " + name);
    }
    zip_int64_t index = zip_file_add(archive_, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        throw std::runtime_error("zip writer: cannot add " + name + ": " + zip_strerror(archive_));
    }
    zip_set_file_compression(archive_, static_cast<zip_uint64_t>(index),
                             store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
}

std::string ZipWriter::finish() {
    if (zip_close(archive_) != 0) {
        throw std::runtime_error(std::string("zip writer: cannot write: ") +
                                 zip_strerror(archive_));
    }
    archive_ = nullptr;
    contents_.clear();

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(buffer_, &stat) != 0 || zip_source_open(buffer_) != 0) {
        throw std::runtime_error("zip writer: cannot read back the archive");
    }
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    zip_int64_t read = zip_source_read(buffer_, bytes.data(), bytes.size());
    zip_source_close(buffer_);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        throw std::runtime_error("zip writer: short read of the archive");
    }
    return bytes;
}

}  // namespace quorvane::testing
