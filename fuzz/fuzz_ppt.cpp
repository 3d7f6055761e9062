// Binary PowerPoint documents through the reader, with all of the wider reading asked for: a
// ReadError or a presentation, never a crash, a hang, an out-of-bounds read or runaway memory.
//
// Input starting with the compound file signature is a whole file. Mutated whole files
// mostly break the container before any PowerPoint record is read, so other input is the
// "PowerPoint Document" stream itself, entered through its last user edit record, as a
// current user record pointing there would.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/cfb/cfb_header.h"
#include "host/model/picture_texts.h"
#include "host/model/read_error.h"
#include "host/ppt/compound_presentation.h"
#include "host/ppt/ppt_document.h"

namespace {

void put32(std::vector<std::byte>& out, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[at + i] = std::byte((value >> (8 * i)) & 0xFF);
    }
}

// A current user record naming `newestEdit`.
std::vector<std::byte> currentUser(std::uint32_t newestEdit) {
    std::vector<std::byte> record(8 + 20, std::byte{0});
    record[2] = std::byte{0xF6};  // record type 0x0FF6
    record[3] = std::byte{0x0F};
    put32(record, 4, 20);
    put32(record, 8, 0x14);
    put32(record, 12, 0xE391C05F);
    put32(record, 16, newestEdit);
    return record;
}

// The offset of the last record header of the user edit type, or 0.
std::uint32_t lastUserEdit(std::span<const std::byte> stream) {
    for (std::size_t at = stream.size() >= 8 ? stream.size() - 7 : 0; at-- > 0;) {
        if (stream[at + 2] == std::byte{0xF5} && stream[at + 3] == std::byte{0x0F}) {
            return static_cast<std::uint32_t>(at);
        }
    }
    return 0;
}

// Stands in for recognition, which the fuzzer does not load: it touches every byte a picture
// hands over, so a read past a picture's bounds shows, and answers with a fixed text.
class TouchingPictureTexts final : public quorvane::host::PictureTexts {
  public:
    quorvane::host::PictureReading read(std::span<const std::uint8_t> bytes) override {
        std::uint8_t sum = 0;
        for (const std::uint8_t byte : bytes) {
            sum = static_cast<std::uint8_t>(sum + byte);
        }
        return {quorvane::host::PictureReading::Outcome::Read, sum == 0 ? "a@b.example" : "", ""};
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    quorvane::host::ReadLimits limits;
    limits.maxTotalBytes = 64u << 20;
    // The wider reading runs everything the exact reading does and more: groups, tables,
    // diagrams, notes pages, hyperlinks, masters, comments, WordArt and embedded objects (whose
    // storages the fuzzed stream itself holds), and pictures, whose recognition a stand-in does.
    limits.include = quorvane::host::IncludedKinds::all();
    limits.include.add(quorvane::host::IncludedKind::Picture);
    TouchingPictureTexts pictures;
    limits.pictures = &pictures;
    try {
        if (quorvane::host::hasCompoundFileSignature(bytes)) {
            (void)quorvane::host::readCompoundFilePresentation(bytes, limits);
        } else {
            const auto user = currentUser(lastUserEdit(bytes));
            // A fixed date keeps a crash reproducible whatever day it is replayed on.
            (void)quorvane::host::readPowerPointDocument(
                user, bytes, limits, [] { return quorvane::host::FieldDateTime{}; });
        }
    } catch (const quorvane::host::ReadError&) {
    }
    return 0;
}
