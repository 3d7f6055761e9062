// EMF and EMF+ text records ([MS-EMF] 2.3.5, [MS-EMFPLUS] 2.3.4). Offsets are from the start of
// the record, as the formats define them.

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/metafile/metafile_records.h"
#include "host/model/little_endian.h"
#include "host/ppt/ppt_text.h"

namespace quorvane::host {
namespace {

using Bytes = std::span<const std::byte>;

constexpr std::uint32_t kEmrEof = 14;
constexpr std::uint32_t kEmrSetTextAlign = 22;
constexpr std::uint32_t kEmrComment = 70;
constexpr std::uint32_t kEmrExtTextOutA = 83;
constexpr std::uint32_t kEmrExtTextOutW = 84;
constexpr std::uint32_t kEmrPolyTextOutA = 96;
constexpr std::uint32_t kEmrPolyTextOutW = 97;
constexpr std::uint32_t kEmrSmallTextOut = 108;
constexpr std::uint32_t kEmfPlusCommentIdentifier = 0x2B464D45;  // "EMF+"

constexpr std::uint16_t kEmfPlusHeader = 0x4001;
constexpr std::uint16_t kEmfPlusGetDc = 0x4004;
constexpr std::uint16_t kEmfPlusDrawString = 0x401C;
constexpr std::uint16_t kEmfPlusDrawDriverString = 0x4036;
constexpr std::uint32_t kDriverStringCmapLookup = 0x1;

// ExtTextOutOptions.
constexpr std::uint32_t kGlyphIndex = 0x0010;
constexpr std::uint32_t kNoRect = 0x0100;
constexpr std::uint32_t kSmallChars = 0x0200;
constexpr std::uint32_t kPdy = 0x2000;
// TextAlignmentMode: the horizontal alignment bits, and drawing at the current position.
constexpr std::uint32_t kAlignHorizontal = 0x0006;
constexpr std::uint32_t kUpdateCp = 0x0001;

std::int32_t loadI32(Bytes bytes, std::size_t offset) {
    return std::bit_cast<std::int32_t>(loadU32(bytes, offset));
}

double loadF32(Bytes bytes, std::size_t offset) {
    const auto value = static_cast<double>(std::bit_cast<float>(loadU32(bytes, offset)));
    return std::isfinite(value) ? value : 0.0;
}

// The state text records are drawn in.
struct EmfState {
    std::uint32_t textAlign = 0;
};

DrawnText piece(std::string text, double x, double y, const EmfState& state) {
    DrawnText drawn;
    drawn.characters = text.size();
    drawn.text = std::move(text);
    drawn.x = x;
    drawn.y = y;
    drawn.continuesPrevious = (state.textAlign & kUpdateCp) != 0;
    return drawn;
}

// An EmrText object at `at` inside `record`: the string it points at, decoded; nothing when
// it is drawn with glyph indices or its counts point outside the record.
std::optional<DrawnText> emrText(Bytes record, std::size_t at, bool wide, const EmfState& state) {
    if (!fitsIn(record.size(), at, 40)) {
        return std::nullopt;
    }
    const double x = loadI32(record, at);
    const double y = loadI32(record, at + 4);
    const std::uint64_t chars = loadU32(record, at + 8);
    const std::uint64_t offString = loadU32(record, at + 12);
    const std::uint32_t options = loadU32(record, at + 16);
    const std::uint64_t offDx = loadU32(record, at + 36);
    const std::uint64_t length = chars * (wide ? 2 : 1);
    if ((options & kGlyphIndex) != 0 || !fitsIn(record.size(), offString, length)) {
        return std::nullopt;
    }
    const Bytes string = record.subspan(offString, length);
    DrawnText drawn =
        piece(wide ? pptUtf16ToUtf8(string) : pptWindows1252ToUtf8(string), x, y, state);
    drawn.characters = chars;
    const std::uint64_t step = (options & kPdy) != 0 ? 8 : 4;
    if (offDx != 0 && chars > 0 && (state.textAlign & kAlignHorizontal) == 0 &&
        fitsIn(record.size(), offDx, chars * step)) {
        double advance = 0;
        for (std::uint64_t i = 0; i < chars; ++i) {
            advance += loadI32(record, offDx + i * step);
        }
        drawn.endX = x + advance;
    }
    return drawn;
}

std::optional<DrawnText> smallTextOut(Bytes record, const EmfState& state) {
    if (record.size() < 36) {
        return std::nullopt;
    }
    const std::uint64_t chars = loadU32(record, 16);
    const std::uint32_t options = loadU32(record, 20);
    const std::uint64_t at = (options & kNoRect) != 0 ? 36 : 52;
    const bool narrow = (options & kSmallChars) != 0;
    const std::uint64_t length = chars * (narrow ? 1 : 2);
    if ((options & kGlyphIndex) != 0 || !fitsIn(record.size(), at, length)) {
        return std::nullopt;
    }
    const Bytes string = record.subspan(at, length);
    // ETO_SMALL_CHARS keeps the low bytes of UTF-16 code units: Latin-1, not a code page.
    std::string text;
    if (narrow) {
        std::vector<std::byte> wide;
        wide.reserve(string.size() * 2);
        for (const std::byte b : string) {
            wide.push_back(b);
            wide.push_back(std::byte{0});
        }
        text = pptUtf16ToUtf8(wide);
    } else {
        text = pptUtf16ToUtf8(string);
    }
    return piece(std::move(text), loadI32(record, 8), loadI32(record, 12), state);
}

class EmfWalk {
  public:
    explicit EmfWalk(const MetafilePieceCheck& check) : check_(check) {}

    void record(std::uint32_t type, Bytes record) {
        switch (type) {
            case kEmrSetTextAlign:
                if (record.size() >= 12) {
                    state_.textAlign = loadU32(record, 8);
                }
                break;
            case kEmrExtTextOutA:
            case kEmrExtTextOutW:
                drawn(emrText(record, 36, type == kEmrExtTextOutW, state_));
                break;
            case kEmrPolyTextOutA:
            case kEmrPolyTextOutW:
                polyTextOut(record, type == kEmrPolyTextOutW);
                break;
            case kEmrSmallTextOut:
                drawn(smallTextOut(record, state_));
                break;
            case kEmrComment:
                comment(record);
                break;
            default:
                break;
        }
    }

    std::vector<std::string> finish() {
        std::vector<std::string> plus = plus_.finish();
        std::vector<std::string> plain = plain_.finish();
        // A file whose EMF+ drawing has no text (a driver string of glyph indices, say) still
        // shows the text of its EMF drawing to a renderer that draws that.
        return emfPlus_ && !plus.empty() ? plus : plain;
    }

  private:
    void drawn(std::optional<DrawnText> text) {
        if (!text) {
            return;
        }
        if (getDc_) {
            plus_.add(*text);
            check_(plus_);
        }
        plain_.add(std::move(*text));
        check_(plain_);
    }

    void drawnPlus(DrawnText text) {
        plus_.add(std::move(text));
        check_(plus_);
    }

    void polyTextOut(Bytes record, bool wide) {
        if (record.size() < 40) {
            return;
        }
        const std::uint64_t count = loadU32(record, 36);
        for (std::uint64_t i = 0; i < count && fitsIn(record.size(), 40 + i * 40, 40); ++i) {
            drawn(emrText(record, 40 + i * 40, wide, state_));
        }
    }

    void comment(Bytes record) {
        if (record.size() < 16 || loadU32(record, 12) != kEmfPlusCommentIdentifier) {
            return;
        }
        const std::uint64_t dataSize = loadU32(record, 8);
        const std::uint64_t end = std::min<std::uint64_t>(record.size(), 12 + dataSize);
        std::uint64_t offset = 16;
        while (end >= 12 && offset <= end - 12) {
            const std::uint16_t type = loadU16(record, offset);
            const std::uint64_t size = loadU32(record, offset + 4);
            if (size < 12 || size > end - offset) {
                return;
            }
            emfPlusRecord(type, record.subspan(offset, size));
            offset += size;
        }
    }

    void emfPlusRecord(std::uint16_t type, Bytes record) {
        getDc_ = type == kEmfPlusGetDc;
        switch (type) {
            case kEmfPlusHeader:
                emfPlus_ = true;
                break;
            case kEmfPlusDrawString: {
                if (record.size() < 40) {
                    return;
                }
                const std::uint64_t length = std::uint64_t{loadU32(record, 20)} * 2;
                if (!fitsIn(record.size(), 40, length)) {
                    return;
                }
                drawnPlus(piece(pptUtf16ToUtf8(record.subspan(40, length)), loadF32(record, 24),
                                loadF32(record, 28), EmfState{}));
                break;
            }
            case kEmfPlusDrawDriverString: {
                if (record.size() < 28 || (loadU32(record, 16) & kDriverStringCmapLookup) == 0) {
                    return;
                }
                const std::uint64_t glyphs = loadU32(record, 24);
                const std::uint64_t positions = 28 + glyphs * 2;
                if (glyphs == 0 || !fitsIn(record.size(), 28, glyphs * 10)) {
                    return;
                }
                drawnPlus(piece(pptUtf16ToUtf8(record.subspan(28, glyphs * 2)),
                                loadF32(record, positions), loadF32(record, positions + 4),
                                EmfState{}));
                break;
            }
            default:
                break;
        }
    }

    const MetafilePieceCheck& check_;
    EmfState state_;
    // What an EMF+ renderer draws, and what a plain EMF renderer draws.
    MetafileLines plus_;
    MetafileLines plain_;
    bool emfPlus_ = false;
    bool getDc_ = false;
};

}  // namespace

std::vector<std::string> readEmfTexts(Bytes bytes, const MetafilePieceCheck& check) {
    EmfWalk walk(check);
    std::uint64_t offset = 0;
    while (fitsIn(bytes.size(), offset, 8)) {
        const std::uint32_t type = loadU32(bytes, offset);
        const std::uint64_t size = loadU32(bytes, offset + 4);
        // A record that claims less than its own header, or more than the file holds, is
        // damage: what was read before it stands.
        if (size < 8 || !fitsIn(bytes.size(), offset, size)) {
            break;
        }
        walk.record(type, bytes.subspan(offset, size));
        if (type == kEmrEof) {
            break;
        }
        offset += size;
    }
    return walk.finish();
}

}  // namespace quorvane::host
