#pragma once
// A compound file read on demand from a byte source: the streams at its root, read through the
// FAT or the mini stream. Construction validates the header and reads the allocation tables
// and the directory; a stream's sectors are read only when the stream is, so the streams a
// caller never asks for (a deck's pictures) are never read at all. Every failure is a
// ReadError.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "host/cfb/byte_source.h"
#include "host/cfb/cfb_allocation.h"
#include "host/cfb/cfb_directory.h"
#include "host/cfb/cfb_header.h"
#include "host/cfb/cfb_stream_source.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

class CompoundFile {
  public:
    // `source` must outlive this object. Each table and each stream read is held to
    // limits.maxFileBytes, all of them together to limits.maxTotalBytes.
    CompoundFile(const ByteSource& source, const ReadLimits& limits);

    const CfbDirectory& directory() const { return directory_; }
    bool has(std::string_view name) const { return directory_.find(name) != nullptr; }
    // The whole content of the root stream `name`, or nothing when there is no such stream.
    std::optional<std::vector<std::byte>> readStream(std::string_view name);
    // The children of the root storage `name`, or nothing when there is no such storage.
    std::optional<CfbDirectory> storage(std::string_view name) const;
    // The whole content of the stream `name` among `within`'s children (a storage of this file).
    std::optional<std::vector<std::byte>> readStream(const CfbDirectory& within,
                                                     std::string_view name);
    // The stream `name` among `within`'s children, read where it lies as its bytes are asked
    // for, or nothing when there is no such stream. Nothing of a stream in regular sectors is
    // held but its chain, so its size is not held to maxFileBytes: what the caller keeps of it
    // is the caller's to bound. The source must not outlive this object.
    std::optional<CfbStreamSource> openStream(const CfbDirectory& within, std::string_view name);

  private:
    std::vector<std::byte> readRegular(std::uint32_t start, std::uint64_t size);
    std::vector<std::byte> readMini(std::uint32_t start, std::uint64_t size);

    CfbHeader header_;
    CfbSectorReader sectors_;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<std::byte> directoryBytes_;  // kept for the storages' trees
    CfbDirectory directory_;
    std::optional<std::vector<std::byte>> miniStream_;  // loaded on first use
};

}  // namespace quorvane::host
