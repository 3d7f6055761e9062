/*
 * Decodes the 8-byte record header and hands out record bodies as spans into the caller's bytes,
 * so a record is only valid while those bytes live. readPptRecordAt checks bounds strictly and
 * fails the read as corrupt. PptChildren::next instead cuts an overlong child short and ends the
 * walk. findPptChild is a linear scan built on next.
 */
#include "host/ppt/ppt_record.h"

#include <algorithm>

#include "host/cfb/cfb_failure.h"
#include "host/model/little_endian.h"

namespace quorvane::host {
namespace {

// PptRecord has no length field; each caller sets the body span itself from the header's length.
PptRecord decodeHeader(std::span<const std::byte> bytes) {
    const PptRecordHeader header = decodePptRecordHeader(bytes);
    PptRecord record;
    record.version = header.version;
    record.instance = header.instance;
    record.type = header.type;
    return record;
}

}  // namespace

PptRecordHeader decodePptRecordHeader(std::span<const std::byte> bytes) {
    PptRecordHeader header;
    const std::uint16_t versionAndInstance = loadU16(bytes, 0);
    // The low 4 bits are the version and the upper 12 the instance, so 0x0F0F gives version 0xF
    // and instance 0x0F0.
    header.version = versionAndInstance & 0x000F;
    header.instance = static_cast<std::uint16_t>(versionAndInstance >> 4);
    header.type = loadU16(bytes, 2);
    header.length = loadU32(bytes, 4);
    return header;
}

PptRecord readPptRecordAt(std::span<const std::byte> stream, std::uint64_t offset) {
    if (!fitsIn(stream.size(), offset, kPptRecordHeaderBytes)) {
        failCorrupt("a record lies outside the presentation stream");
    }
    const auto at = static_cast<std::size_t>(offset);
    PptRecord record = decodeHeader(stream.subspan(at));
    const std::uint32_t length = loadU32(stream, at + 4);
    // The body is checked only after the header is known to fit, because its length comes from
    // that header.
    if (!fitsIn(stream.size(), offset + kPptRecordHeaderBytes, length)) {
        failCorrupt("a record runs past the end of the presentation stream");
    }
    record.body = stream.subspan(at + kPptRecordHeaderBytes, length);
    return record;
}

std::optional<PptRecord> PptChildren::next() {
    // Leftover bytes too few for a header are dropped, and clearing rest_ makes every later call
    // return nothing too.
    if (rest_.size() < kPptRecordHeaderBytes) {
        rest_ = {};
        return std::nullopt;
    }
    PptRecord record = decodeHeader(rest_);
    const std::size_t available = rest_.size() - kPptRecordHeaderBytes;
    // With 20 bytes left and a declared length of 100, the body gets the 12 bytes that remain and
    // rest_ becomes empty, so this child is the last.
    const std::size_t length = std::min<std::size_t>(loadU32(rest_, 4), available);
    record.body = rest_.subspan(kPptRecordHeaderBytes, length);
    rest_ = rest_.subspan(kPptRecordHeaderBytes + length);
    return record;
}

std::optional<PptRecord> findPptChild(const PptRecord& container, std::uint16_t type) {
    PptChildren children(container);
    while (auto child = children.next()) {
        if (child->type == type) {
            return child;
        }
    }
    return std::nullopt;
}

}  // namespace quorvane::host
