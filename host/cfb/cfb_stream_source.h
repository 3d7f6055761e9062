#pragma once
// One stream of a compound file seen as a byte source: its bytes are fetched from the file
// where they lie, sector run by sector run, only when asked for. A reader can then walk a
// stream far larger than what it may hold in memory (a deck's document stream with a large
// embedded object in it) and keep only the pieces it needs.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/cfb/byte_source.h"
#include "host/cfb/cfb_allocation.h"

namespace quorvane::host {

class CfbStreamSource final : public ByteSource {
  public:
    // A stream in regular sectors: `chain` holds its sectors in order, enough for `size`
    // bytes. `sectors` must outlive the source.
    CfbStreamSource(const CfbSectorReader& sectors, std::vector<std::uint32_t> chain,
                    std::uint64_t size);
    // A small stream already read whole (one kept in the mini stream); with `file`, the
    // stream that starts at `miniSector` of that file's mini stream.
    explicit CfbStreamSource(std::vector<std::byte> bytes, const CfbSectorReader* file = nullptr,
                             std::uint32_t miniSector = 0);

    std::uint64_t size() const override { return size_; }
    // Throws ReadError (Corrupt) for bytes past the stream's end or outside the file.
    void read(std::uint64_t offset, std::span<std::byte> into) const override;
    // The file's place and where the stream starts in it; empty for bytes of no file.
    std::string place() const override;

  private:
    const CfbSectorReader* sectors_ = nullptr;
    std::vector<std::uint32_t> chain_;
    std::vector<std::byte> bytes_;
    std::uint64_t size_ = 0;
    // The file the stream was read from, and where in it starts (for place()).
    const CfbSectorReader* file_ = nullptr;
    std::uint32_t startSector_ = 0;
    bool inMiniStream_ = false;
};

}  // namespace quorvane::host
