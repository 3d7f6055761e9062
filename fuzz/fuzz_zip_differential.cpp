// The program's zip reading against libzip's, which it replaced: the directory read into a
// flat table and entries inflated whole with libdeflate, against libzip's directory and its
// streams through zlib (the reference). Both open the same packages, name the same entries in
// the same order, and what the program reads, the reference reads too, byte for byte. The
// program may refuse more: it takes the inflate ratio over the bytes the inflater really
// consumed rather than over the packed size declared (too large); it wants a deflate stream to
// end with its last block, where libzip takes the end of the packed bytes for the end of the
// stream, and it checks the checksum of an entry declared empty, which libzip reads as empty
// without looking (corrupt); it reads only the methods office applications write (stored and
// deflated). It may read more where its checks pass: an entry libzip refuses but whose bytes
// unpack to the size and CRC-32 its directory declares is the entry its writer meant.
//
// Input starting with "PK" is a whole package, and every entry is compared. Other input is the
// packed bytes of one entry: the first byte picks the method and which headers lie, and the
// size and checksum declared are those of what zlib inflates from the rest, so that most
// inputs reach the inflaters instead of failing their checksum. There zlib tells whether the
// stream ends, so an entry refused as corrupt by the program alone must be one that does not,
// or one declared empty.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/model/read_error.h"
#include "host/zip/zip_package.h"
#include "tests/reference/libzip_package.h"
#include "tests/support/zip_writer.h"

namespace {

using quorvane::host::ReadFailure;
using quorvane::host::ZipPackage;
using quorvane::host::reference::LibzipPackage;

quorvane::host::ReadLimits smallLimits() {
    // Smaller caps than the defaults, so that the fuzzer meets them instead of its memory limit.
    quorvane::host::ReadLimits limits;
    limits.maxPartBytes = 4 << 20;
    limits.maxTotalBytes = 16 << 20;
    limits.ratioFloorBytes = 64 << 10;
    return limits;
}

struct Outcome {
    std::optional<std::string> bytes{};
    std::optional<ReadFailure> failure{};
};

template <typename Package>
Outcome readEntry(Package& package, std::uint64_t index) {
    try {
        return {.bytes = std::string(package.readEntry(index).view())};
    } catch (const quorvane::host::ReadError& error) {
        return {.failure = error.kind()};
    }
}

template <typename Package>
std::optional<Package> open(std::string_view bytes) {
    try {
        return Package::openBuffer(std::as_bytes(std::span(bytes.data(), bytes.size())),
                                   smallLimits());
    } catch (const quorvane::host::ReadError&) {
        return std::nullopt;
    }
}

std::size_t endRecordSignatures(std::string_view bytes) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find("PK\5\6"); at != std::string_view::npos;
         at = bytes.find("PK\5\6", at + 1)) {
        ++count;
    }
    return count;
}

// `laxReference`: the package may hold entries that libzip alone reads (see above).
void compare(std::string_view bytes, bool laxReference) {
    std::optional<ZipPackage> ours = open<ZipPackage>(bytes);
    std::optional<LibzipPackage> reference = open<LibzipPackage>(bytes);
    // What libzip opens, the program opens, but for an empty package: libzip is shown a
    // package whose comment runs past the end padded with zeros, in which it may find an end
    // record of nothing. The program may open more: where the last end record's directory does
    // not read, it takes an earlier one whose directory does.
    if (reference && !ours && reference->entryCount() > 0) {
        std::abort();
    }
    if (!ours || !reference) {
        return;
    }
    // With several end records, libzip picks among the directories that read by comparing
    // them with the local headers; the program takes the last.
    if (endRecordSignatures(bytes) > 1) {
        return;
    }
    if (ours->entryCount() != reference->entryCount()) {
        std::abort();
    }
    for (std::uint64_t index = 0; index < ours->entryCount() && index < 64; ++index) {
        if (ours->entryName(index) != reference->entryName(index)) {
            std::abort();
        }
        const Outcome mine = readEntry(*ours, index);
        const Outcome theirs = readEntry(*reference, index);
        if (mine.bytes && theirs.bytes && mine.bytes != theirs.bytes) {
            std::abort();
        }
        if (theirs.bytes && !mine.bytes && mine.failure != ReadFailure::TooLarge &&
            mine.failure != ReadFailure::NotAPresentation &&
            !(laxReference && mine.failure == ReadFailure::Corrupt)) {
            std::abort();
        }
    }
}

struct Inflated {
    std::string bytes;
    bool ended = false;
};

// What zlib inflates from `packed`, at most 4 MB of it, and whether the stream ended there.
Inflated inflateRaw(std::string_view packed) {
    z_stream stream{};
    if (inflateInit2(&stream, -15) != Z_OK) {
        return {};
    }
    Inflated inflated{.bytes = std::string(4 << 20, '\0')};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(inflated.bytes.data());
    stream.avail_out = static_cast<uInt>(inflated.bytes.size());
    inflated.ended = inflate(&stream, Z_FINISH) == Z_STREAM_END;
    inflated.bytes.resize(stream.total_out);
    inflateEnd(&stream);
    return inflated;
}

void compareOneEntry(std::uint8_t choice, std::string_view packed) {
    const bool stored = choice & 1;
    const Inflated inflated = stored ? Inflated{std::string(packed), true} : inflateRaw(packed);
    const std::string& content = inflated.bytes;
    auto size = static_cast<std::uint32_t>(content.size());
    auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(size)));
    if (choice & 2) {
        ++size;
    }
    if ((choice & 4) && size > 0) {
        --size;
    }
    if (choice & 8) {
        crc ^= 1;
    }
    std::string bytes(packed);
    bool ended = inflated.ended;
    if ((choice & 16) && !bytes.empty()) {
        bytes.pop_back();
        ended = stored;
    }
    quorvane::testing::ZipWriter zip;
    zip.add("before.xml", "<a/>");
    zip.addPacked("entry.xml", bytes, stored ? 0 : 8, size, crc);
    compare(zip.finish(), !ended || size == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.empty()) {
        return 0;
    }
    if (input.starts_with("PK")) {
        compare(input, true);
    } else {
        compareOneEntry(static_cast<std::uint8_t>(input[0]), input.substr(1));
    }
    return 0;
}
