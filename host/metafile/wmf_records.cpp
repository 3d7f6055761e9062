// WMF text records ([MS-WMF] 2.3.3). A record's size is counted in 16-bit words; offsets are
// from the start of the record.

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "host/metafile/metafile_records.h"
#include "host/model/little_endian.h"
#include "host/ppt/ppt_text.h"

namespace quorvane::host {
namespace {

using Bytes = std::span<const std::byte>;

constexpr std::uint16_t kMetaEof = 0x0000;
constexpr std::uint16_t kMetaSetTextAlign = 0x012E;
constexpr std::uint16_t kMetaTextOut = 0x0521;
constexpr std::uint16_t kMetaExtTextOut = 0x0A32;

constexpr std::uint16_t kOpaque = 0x0002;
constexpr std::uint16_t kClipped = 0x0004;
constexpr std::uint16_t kGlyphIndex = 0x0010;
constexpr std::uint16_t kAlignHorizontal = 0x0006;
constexpr std::uint16_t kUpdateCp = 0x0001;

std::int16_t loadI16(Bytes bytes, std::size_t offset) {
    return std::bit_cast<std::int16_t>(loadU16(bytes, offset));
}

class WmfWalk {
  public:
    explicit WmfWalk(const MetafilePieceCheck& check) : check_(check) {}

    void record(std::uint16_t function, Bytes record) {
        switch (function) {
            case kMetaSetTextAlign:
                if (record.size() >= 8) {
                    textAlign_ = loadU16(record, 6);
                }
                break;
            case kMetaTextOut:
                textOut(record);
                break;
            case kMetaExtTextOut:
                extTextOut(record);
                break;
            default:
                break;
        }
    }

    std::vector<std::string> finish() { return lines_.finish(); }

  private:
    void add(Bytes string, double x, double y, std::optional<double> endX) {
        DrawnText drawn;
        drawn.text = pptWindows1252ToUtf8(string);
        drawn.characters = string.size();
        drawn.x = x;
        drawn.y = y;
        drawn.endX = endX;
        drawn.continuesPrevious = (textAlign_ & kUpdateCp) != 0;
        lines_.add(std::move(drawn));
        check_(lines_);
    }

    // StringLength, String (padded to a word), YStart, XStart.
    void textOut(Bytes record) {
        if (record.size() < 8) {
            return;
        }
        const std::uint64_t length = loadU16(record, 6);
        const std::uint64_t padded = length + (length & 1);
        if (!fitsIn(record.size(), 8, padded + 4)) {
            return;
        }
        add(record.subspan(8, length), loadI16(record, 8 + padded + 2), loadI16(record, 8 + padded),
            std::nullopt);
    }

    // Y, X, StringLength, fwOpts, Rectangle (when opaque or clipped), String, Dx.
    void extTextOut(Bytes record) {
        if (record.size() < 14) {
            return;
        }
        const double y = loadI16(record, 6);
        const double x = loadI16(record, 8);
        const std::uint64_t length = loadU16(record, 10);
        const std::uint16_t options = loadU16(record, 12);
        const std::uint64_t at = (options & (kOpaque | kClipped)) != 0 ? 22 : 14;
        if ((options & kGlyphIndex) != 0 || !fitsIn(record.size(), at, length)) {
            return;
        }
        std::optional<double> endX;
        const std::uint64_t dx = at + length + (length & 1);
        if (length > 0 && (textAlign_ & kAlignHorizontal) == 0 &&
            fitsIn(record.size(), dx, length * 2)) {
            double advance = 0;
            for (std::uint64_t i = 0; i < length; ++i) {
                advance += loadI16(record, dx + i * 2);
            }
            endX = x + advance;
        }
        add(record.subspan(at, length), x, y, endX);
    }

    const MetafilePieceCheck& check_;
    MetafileLines lines_;
    std::uint16_t textAlign_ = 0;
};

}  // namespace

std::vector<std::string> readWmfTexts(Bytes bytes, const MetafilePieceCheck& check) {
    WmfWalk walk(check);
    if (bytes.size() < 18) {
        return walk.finish();
    }
    // The header's own size, in words (9 in every metafile written).
    std::uint64_t offset = std::uint64_t{loadU16(bytes, 2)} * 2;
    while (fitsIn(bytes.size(), offset, 6)) {
        const std::uint64_t size = std::uint64_t{loadU32(bytes, offset)} * 2;
        const std::uint16_t function = loadU16(bytes, offset + 4);
        if (size < 6 || !fitsIn(bytes.size(), offset, size)) {
            break;
        }
        if (function == kMetaEof) {
            break;
        }
        walk.record(function, bytes.subspan(offset, size));
        offset += size;
    }
    return walk.finish();
}

}  // namespace quorvane::host
