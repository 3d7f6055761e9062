#pragma once
// Our own writer of EMF and WMF pictures for tests and fuzz seeds: a test lists the records
// that draw text (and the lies a hostile picture tells, as raw records); the writer adds the
// header and the end record.

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane::testing {

// ExtTextOutOptions and text alignment values the tests use.
inline constexpr std::uint32_t kEtoOpaque = 0x0002;
inline constexpr std::uint32_t kEtoGlyphIndex = 0x0010;
inline constexpr std::uint32_t kEtoNoRect = 0x0100;
inline constexpr std::uint32_t kEtoSmallChars = 0x0200;
inline constexpr std::uint32_t kTaCenter = 0x0006;
inline constexpr std::uint32_t kTaUpdateCp = 0x0001;

class EmfWriter {
  public:
    // `text` is UTF-8, written as UTF-16LE; `dx` the characters' advances, none when empty.
    EmfWriter& extTextOutW(const std::string& text, std::int32_t x, std::int32_t y,
                           std::vector<std::int32_t> dx = {}, std::uint32_t options = 0);
    // `text` is written byte for byte (Windows-1252).
    EmfWriter& extTextOutA(const std::string& text, std::int32_t x, std::int32_t y,
                           std::vector<std::int32_t> dx = {}, std::uint32_t options = 0);
    // Several strings in one EMR_POLYTEXTOUTW.
    struct PolyText {
        std::string text;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    EmfWriter& polyTextOutW(const std::vector<PolyText>& texts);
    // ETO_SMALL_CHARS in `options` writes the low bytes of each character.
    EmfWriter& smallTextOut(const std::string& text, std::int32_t x, std::int32_t y,
                            std::uint32_t options = 0);
    EmfWriter& setTextAlign(std::uint32_t mode);

    // EMF+ records, each in an EMR_COMMENT of its own.
    EmfWriter& emfPlusHeader(bool dual);
    EmfWriter& emfPlusDrawString(const std::string& text, float x, float y);
    EmfWriter& emfPlusDrawDriverString(const std::string& text, float x, float y, bool characters);
    EmfWriter& emfPlusGetDc();
    // Any EMF+ record bytes, wrapped in one EMR_COMMENT.
    EmfWriter& emfPlusRaw(const std::string& records);

    // A record of any type and size: `payload` follows the type and size fields, and the size
    // field says `declaredSize` when given.
    EmfWriter& raw(std::uint32_t type, const std::string& payload, std::int64_t declaredSize = -1);

    // EMR_HEADER, the records, and EMR_EOF unless `withEof` is false.
    std::string finish(bool withEof = true) const;

  private:
    EmfWriter& emrText(std::uint32_t type, const std::string& bytes, std::uint32_t chars,
                       std::int32_t x, std::int32_t y, const std::vector<std::int32_t>& dx,
                       std::uint32_t options);

    std::string records_;
    std::uint32_t count_ = 0;
};

class WmfWriter {
  public:
    // `text` is written byte for byte (Windows-1252).
    WmfWriter& textOut(const std::string& text, std::int16_t x, std::int16_t y);
    WmfWriter& extTextOut(const std::string& text, std::int16_t x, std::int16_t y,
                          std::vector<std::int16_t> dx = {}, std::uint16_t options = 0);
    WmfWriter& setTextAlign(std::uint16_t mode);
    // A record of any function: `payload` follows the size and function fields, and the size
    // field says `declaredWords` when given.
    WmfWriter& raw(std::uint16_t function, const std::string& payload,
                   std::int64_t declaredWords = -1);

    // META_HEADER (behind the placeable header when asked), the records and META_EOF.
    std::string finish(bool placeable = false) const;

  private:
    std::string records_;
    std::uint32_t largest_ = 3;
};

// UTF-8 to UTF-16LE bytes, for records written by hand.
std::string utf16le(const std::string& utf8);

}  // namespace quorvane::testing
