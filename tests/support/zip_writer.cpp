/*
 * Builds a zip archive in memory. Each add computes a header from the content, and append writes
 * the local header, packed bytes, padding and optional data descriptor into entries_ while keeping
 * the header in directory_. finish copies entries_ and adds one central directory record per kept
 * header and the end record, so it may be called again after more adds. Declared sizes and
 * checksums replace the true ones in both headers alike, and fields too large for 32 or 16 bits
 * throw rather than use zip64.
 */
#include "tests/support/zip_writer.h"

#include <zlib.h>

#include <stdexcept>

namespace quorvane::testing {
namespace {

constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kDataDescriptorFlag = 1u << 3;
constexpr std::uint16_t kUtf8NamesFlag = 1u << 11;
// 2024-03-01 12:00:00 in MS-DOS form.
constexpr std::uint16_t kTime = 12u << 11;
constexpr std::uint16_t kDate = (44u << 9) | (3u << 5) | 1u;

// Little-endian, as zip fields are: 0x0814 is written as 0x14, then 0x08.
void put16(std::string& out, std::uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

std::uint32_t crcOf(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::uint32_t size32(std::size_t size) {
    if (size > 0xFFFFFFFFu) {
        throw std::runtime_error("zip writer: entries of 4 GB and more need zip64");
    }
    return static_cast<std::uint32_t>(size);
}

std::uint16_t size16(std::size_t size) {
    if (size > 0xFFFFu) {
        throw std::runtime_error("zip writer: names and entry counts beyond 65535 need zip64");
    }
    return static_cast<std::uint16_t>(size);
}

}  // namespace

std::string deflateRaw(const std::string& content) {
    z_stream stream{};
    // Window bits of -15 give raw deflate, with no zlib header or trailer, which is the form a zip
    // entry holds.
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw std::runtime_error("zip writer: cannot start deflate");
    }
    // deflateBound sizes the buffer so that one Z_FINISH call can finish, so no output loop is
    // needed.
    std::string packed(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    // Runs before the result check so the stream is released even when throwing.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error("zip writer: deflate did not finish");
    }
    return packed;
}

void ZipWriter::add(const std::string& name, const std::string& content, bool store) {
    add(name, content, ZipEntryOptions{.store = store});
}

void ZipWriter::add(const std::string& name, const std::string& content,
                    const ZipEntryOptions& options) {
    Header header{.name = name,
                  .method = options.store ? kStored : kDeflated,
                  .crc = crcOf(content),
                  .size = size32(content.size())};
    // The checksum and size describe the uncompressed content; append measures the packed bytes it
    // is given.
    append(std::move(header), options.store ? content : deflateRaw(content), options);
}

void ZipWriter::addPacked(const std::string& name, const std::string& packed, std::uint16_t method,
                          std::uint32_t size, std::uint32_t crc) {
    append(Header{.name = name, .method = method, .crc = crc, .size = size}, packed, {});
}

void ZipWriter::append(Header header, const std::string& packed, const ZipEntryOptions& options) {
    header.flags = kUtf8NamesFlag | (options.dataDescriptor ? kDataDescriptorFlag : 0);
    // Padding counts as packed data: 10 packed bytes with 2 padding bytes declare 12.
    header.packedSize = size32(packed.size() + options.packedPadding.size());
    // The local header starts at the current end of entries_, which is its offset in the final
    // archive.
    header.offset = size32(entries_.size());
    // Declared values are applied after the true ones are known, and the header stored below
    // carries them too, so directory and local header lie alike.
    header.crc = options.declaredCrc.value_or(header.crc);
    header.size = options.declaredSize.value_or(header.size);
    header.packedSize = options.declaredPackedSize.value_or(header.packedSize);

    std::string& out = entries_;
    out += "PK\x03\x04";
    put16(out, 20);
    put16(out, header.flags);
    put16(out, header.method);
    // finish always writes kTime, so this makes the local time one unit off the directory's.
    put16(out, options.localTimeDiffers ? kTime + 1 : kTime);
    put16(out, kDate);
    // With a data descriptor these stay zero and the real values follow the packed bytes and
    // padding.
    put32(out, options.dataDescriptor ? 0 : header.crc);
    put32(out, options.dataDescriptor ? 0 : header.packedSize);
    put32(out, options.dataDescriptor ? 0 : header.size);
    put16(out, size16(header.name.size()));
    put16(out, size16(options.localExtraField.size()));
    out += header.name;
    out += options.localExtraField;
    out += packed;
    out += options.packedPadding;
    if (options.dataDescriptor) {
        out += "PK\x07\x08";
        put32(out, header.crc);
        put32(out, header.packedSize);
        put32(out, header.size);
    }
    // Kept with its flags and declared values for finish to repeat in the directory.
    directory_.push_back(std::move(header));
}

std::string ZipWriter::finish() const {
    std::string out = entries_;
    // The directory starts right after the last entry; its offset and size go into the end record.
    const std::uint32_t directoryOffset = size32(out.size());
    for (const Header& header : directory_) {
        out += "PK\x01\x02";
        put16(out, 20);  // made by: MS-DOS file attributes, version 2.0
        put16(out, 20);  // needed to extract: 2.0
        put16(out, header.flags);
        put16(out, header.method);
        put16(out, kTime);
        put16(out, kDate);
        put32(out, header.crc);
        put32(out, header.packedSize);
        put32(out, header.size);
        put16(out, size16(header.name.size()));
        put16(out, 0);  // extra field
        put16(out, 0);  // comment
        put16(out, 0);  // disk
        put16(out, 0);  // internal attributes
        put32(out, 0);  // external attributes
        put32(out, header.offset);
        out += header.name;
    }
    const std::uint32_t directorySize = size32(out.size()) - directoryOffset;
    out += "PK\x05\x06";
    put16(out, 0);
    put16(out, 0);
    // The same count twice: the records on this disk and in total.
    put16(out, size16(directory_.size()));
    put16(out, size16(directory_.size()));
    put32(out, directorySize);
    put32(out, directoryOffset);
    put16(out, 0);  // comment
    return out;
}

}  // namespace quorvane::testing
