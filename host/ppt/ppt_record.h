#pragma once
// Records of a binary PowerPoint stream (and of the drawings embedded in it): an 8-byte
// header giving version, instance, type and length, then the body. Containers hold a
// sequence of child records.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quorvane::host {

inline constexpr std::size_t kPptRecordHeaderBytes = 8;

struct PptRecord {
    std::uint16_t version = 0;   // 4 bits; 0xF marks a container
    std::uint16_t instance = 0;  // 12 bits; meaning depends on the type
    std::uint16_t type = 0;
    std::span<const std::byte> body;
};

// A record's header alone: what it is and how long its body is.
struct PptRecordHeader {
    std::uint16_t version = 0;
    std::uint16_t instance = 0;
    std::uint16_t type = 0;
    std::uint32_t length = 0;
};

// Decodes the header in the first kPptRecordHeaderBytes of `bytes` (which must hold them).
PptRecordHeader decodePptRecordHeader(std::span<const std::byte> bytes);

// The record whose header starts at `offset`. It must lie wholly inside `stream`; otherwise
// throws ReadError (Corrupt).
PptRecord readPptRecordAt(std::span<const std::byte> stream, std::uint64_t offset);

// Walks the children of a container body in order. A child whose length runs past the
// container's end is cut at that end and is the last one; bytes too few for a header end
// the walk.
class PptChildren {
  public:
    explicit PptChildren(std::span<const std::byte> body) : rest_(body) {}
    explicit PptChildren(const PptRecord& container) : rest_(container.body) {}

    std::optional<PptRecord> next();

  private:
    std::span<const std::byte> rest_;
};

// The first child of `container` with this type, if any.
std::optional<PptRecord> findPptChild(const PptRecord& container, std::uint16_t type);

}  // namespace quorvane::host
