/*
 * Reads records of the presentation stream on demand, through a window of up to 64 KiB over the
 * byte source and a map of whole records keyed by offset. headerAt refills the window from the
 * asked offset when a header is not wholly inside it, and fetch copies from that window when it
 * covers the wanted bytes, so a header lookup followed by its body read usually costs one source
 * read. recordAt validates the header with wholeHeaderAt, charges the body against maxHeld_ and
 * read memory, and keeps the bytes so returned spans stay valid; copyBodyAt reads a body without
 * holding it.
 */
#include "host/ppt/ppt_stream.h"

#include <algorithm>
#include <span>

#include "host/cfb/cfb_failure.h"
#include "host/model/little_endian.h"
#include "host/model/read_memory_gauge.h"

namespace quorvane::host {
namespace {

constexpr std::size_t kWindowBytes = 64 * 1024;

}  // namespace

PptStream::PptStream(const ByteSource& source, std::uint64_t maxHeld)
    : source_(source), maxHeld_(maxHeld) {}

std::optional<PptRecordHeader> PptStream::headerAt(std::uint64_t offset) {
    if (!fitsIn(size(), offset, kPptRecordHeaderBytes)) {
        return std::nullopt;
    }
    // The window is refilled when the offset lies before it or the header would run past its end;
    // it then starts at the offset, e.g. offset 100 in a 1000-byte stream gives a window over
    // bytes 100 to 999.
    if (offset < windowStart_ || offset + kPptRecordHeaderBytes > windowStart_ + window_.size()) {
        const auto length =
            static_cast<std::size_t>(std::min<std::uint64_t>(kWindowBytes, size() - offset));
        window_.resize(length);
        windowStart_ = offset;
        source_.read(offset, window_);
    }
    return decodePptRecordHeader(std::span<const std::byte>(window_).subspan(
        static_cast<std::size_t>(offset - windowStart_)));
}

void PptStream::fetch(std::uint64_t offset, std::span<std::byte> into) {
    // The window mostly holds the record already: the header that was just looked at, and
    // with it most records of a small stream.
    if (offset >= windowStart_ && offset - windowStart_ <= window_.size() &&
        into.size() <= window_.size() - (offset - windowStart_)) {
        const auto from = std::span<const std::byte>(window_).subspan(
            static_cast<std::size_t>(offset - windowStart_), into.size());
        std::copy(from.begin(), from.end(), into.begin());
        return;
    }
    // Bytes outside the window are read straight from the source, and the window is left as it
    // was.
    source_.read(offset, into);
}

PptRecordHeader PptStream::wholeHeaderAt(std::uint64_t offset) {
    const auto header = headerAt(offset);
    if (!header) {
        failCorrupt("a record lies outside the presentation stream");
    }
    // The body starts right after the header and must end within the stream, so recordAt and
    // copyBodyAt never read past it.
    if (!fitsIn(size(), offset + kPptRecordHeaderBytes, header->length)) {
        failCorrupt("a record runs past the end of the presentation stream");
    }
    return *header;
}

PptRecord PptStream::recordAt(std::uint64_t offset) {
    auto held = records_.find(offset);
    if (held == records_.end()) {
        const PptRecordHeader header = wholeHeaderAt(offset);
        // Subtracting instead of adding cannot overflow, since held_ never exceeds maxHeld_; only
        // bodies count toward the bound, not headers.
        if (header.length > maxHeld_ - held_) {
            failTooLarge("the records of its presentation stream exceed the reader's limit");
        }
        drawReadMemory(kPptRecordHeaderBytes + header.length);
        std::vector<std::byte> bytes(kPptRecordHeaderBytes + std::size_t{header.length});
        fetch(offset, bytes);
        held_ += header.length;
        held = records_.emplace(offset, std::move(bytes)).first;
    }
    // The record is parsed from the held bytes, so its spans point into the map's vector.
    return readPptRecordAt(held->second, 0);
}

std::vector<std::byte> PptStream::copyBodyAt(std::uint64_t offset, std::uint64_t maxBytes) {
    const PptRecordHeader header = wholeHeaderAt(offset);
    if (header.length > maxBytes) {
        failTooLarge("an embedded object is larger than the reader allows");
    }
    drawReadMemory(header.length);
    std::vector<std::byte> body(header.length);
    fetch(offset + kPptRecordHeaderBytes, body);
    return body;
}

}  // namespace quorvane::host
