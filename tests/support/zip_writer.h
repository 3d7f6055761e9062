#pragma once
// Builds a zip archive in memory with libzip.

#include <deque>
#include <string>
#include <string_view>

struct zip;
struct zip_source;

namespace quorvane::testing {

class ZipWriter {
  public:
    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Adds an entry; `store` keeps it uncompressed instead of deflated.
    void add(const std::string& name, std::string content, bool store = false);
    // Writes the archive and returns its bytes; the writer is spent afterwards.
    std::string finish();

  private:
    zip_source* buffer_ = nullptr;
    zip* archive_ = nullptr;
    // libzip reads the contents only when the archive is written.
    std::deque<std::string> contents_;
};

}  // namespace quorvane::testing
