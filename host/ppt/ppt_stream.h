#pragma once
// The document stream of a binary PowerPoint file, read record by record where it lies. The
// stream also carries the deck's embedded objects, which may be far larger than anything the
// reader may hold, so only the records the reading asks for (saved edits, persist directories,
// the document, slides, notes pages) are fetched. Each stays held until the stream is
// destroyed, so that the spans into it stay valid; together they are bounded.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "host/cfb/byte_source.h"
#include "host/ppt/ppt_record.h"

namespace quorvane::host {

class PptStream {
  public:
    // `source` must outlive the stream. The bodies of the records held at once stay within
    // `maxHeld` bytes.
    PptStream(const ByteSource& source, std::uint64_t maxHeld);

    std::uint64_t size() const { return source_.size(); }

    // The record whose header starts at `offset`, whole. The same offset asked again gives
    // the record already held. Throws ReadError: Corrupt when it does not lie wholly inside
    // the stream, TooLarge when holding it would take the records held beyond the bound.
    PptRecord recordAt(std::uint64_t offset);

    // The header at `offset` without its body, for a walk over records whose bodies are not
    // wanted (a large object is stepped over, not read); nothing when fewer than a header's
    // bytes remain there.
    std::optional<PptRecordHeader> headerAt(std::uint64_t offset);

    // A copy of the body of the record at `offset` that the stream does not hold, for a
    // record read once and let go (an embedded object's storage). Throws ReadError: Corrupt as
    // recordAt, TooLarge when the body is larger than `maxBytes`.
    std::vector<std::byte> copyBodyAt(std::uint64_t offset, std::uint64_t maxBytes);

  private:
    // Fills `into` from `offset` on, from the window when it holds those bytes.
    void fetch(std::uint64_t offset, std::span<std::byte> into);
    // The header at `offset` whose body lies wholly inside the stream.
    PptRecordHeader wholeHeaderAt(std::uint64_t offset);

    const ByteSource& source_;
    std::uint64_t maxHeld_;
    std::uint64_t held_ = 0;
    // Whole records by offset; a vector's bytes stay where they are when the map grows.
    std::unordered_map<std::uint64_t, std::vector<std::byte>> records_;
    // The bytes around the last header asked for, so that a walk over many small records does
    // not fetch each header on its own.
    std::vector<std::byte> window_;
    std::uint64_t windowStart_ = 0;
};

}  // namespace quorvane::host
