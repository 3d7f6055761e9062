#pragma once
// A compound file opened from memory: the streams at its root, read through the FAT or the
// mini stream. Construction validates the header, the allocation tables and the directory;
// every failure is a ReadError.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/cfb_directory.h"
#include "host/cfb_header.h"
#include "host/read_limits.h"

namespace quorvane::host {

class CompoundFile {
  public:
    // `file` must outlive this object.
    CompoundFile(std::span<const std::byte> file, const ReadLimits& limits);

    const CfbDirectory& directory() const { return directory_; }
    bool has(std::string_view name) const { return directory_.find(name) != nullptr; }
    // The whole content of the root stream `name`, or nothing when there is no such stream.
    std::optional<std::vector<std::byte>> readStream(std::string_view name);

  private:
    std::vector<std::byte> readRegular(std::uint32_t start, std::uint64_t size) const;
    std::vector<std::byte> readMini(std::uint32_t start, std::uint64_t size);
    void chargeBudget(std::uint64_t size);

    std::span<const std::byte> file_;
    ReadLimits limits_;
    CfbHeader header_;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    CfbDirectory directory_;
    std::optional<std::vector<std::byte>> miniStream_;  // loaded on first use
    std::uint64_t bytesRead_ = 0;
};

}  // namespace quorvane::host
