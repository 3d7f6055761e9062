/*
 * Builds EMF and WMF byte images in memory: each record method appends one little-endian record to
 * records_ through raw, which also counts records (EMF) or tracks the largest record in words
 * (WMF), and finish copies that buffer, appends the end record and prefixes a header whose size
 * and count fields come from that state. EMF+ records are framed by emfPlusRecord and wrapped in a
 * comment record by emfPlusRaw. finish is const, so it can be called more than once and records
 * can still be added afterwards.
 */
#include "tests/support/metafile_writer.h"

#include <bit>
#include <stdexcept>

namespace quorvane::testing {
namespace {

void putU16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

void putU32(std::string& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

void putI32(std::string& out, std::int32_t value) {
    putU32(out, std::bit_cast<std::uint32_t>(value));
}

void putF32(std::string& out, float value) {
    putU32(out, std::bit_cast<std::uint32_t>(value));
}

void padTo(std::string& out, std::size_t multiple) {
    while (out.size() % multiple != 0) {
        out.push_back('\0');
    }
}

std::u32string codePoints(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte alone and the mask 0x7F >> length keeps its payload
        // bits (0x1F, 0x0F, 0x07 for 2, 3, 4 bytes); a sequence cut off by the end of the string
        // keeps the bits read so far.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += length;
    }
    return out;
}

}  // namespace

std::string utf16le(const std::string& utf8) {
    std::string out;
    for (char32_t c : codePoints(utf8)) {
        // Code points above the BMP become a surrogate pair: U+1F600 leaves 0xF600, giving 0xD83D
        // and 0xDE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            putU16(out, static_cast<std::uint16_t>(0xD800 + (c >> 10)));
            putU16(out, static_cast<std::uint16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            putU16(out, static_cast<std::uint16_t>(c));
        }
    }
    return out;
}

EmfWriter& EmfWriter::raw(std::uint32_t type, const std::string& payload,
                          std::int64_t declaredSize) {
    putU32(records_, type);
    // The size defaults to the real length, the 8 type and size bytes plus payload, so a declared
    // size is only for records that lie about it.
    putU32(records_, declaredSize >= 0 ? static_cast<std::uint32_t>(declaredSize)
                                       : static_cast<std::uint32_t>(8 + payload.size()));
    records_ += payload;
    ++count_;
    return *this;
}

EmfWriter& EmfWriter::emrText(std::uint32_t type, const std::string& bytes, std::uint32_t chars,
                              std::int32_t x, std::int32_t y, const std::vector<std::int32_t>& dx,
                              std::uint32_t options) {
    std::string body(16, '\0');  // Bounds
    putU32(body, 1);             // iGraphicsMode: GM_COMPATIBLE
    putF32(body, 1.0F);
    putF32(body, 1.0F);
    // EmrText, at 36 from the record's start.
    putI32(body, x);
    putI32(body, y);
    putU32(body, chars);
    // The string sits after the 8-byte type and size, the 28 bytes of bounds, mode and scales, and
    // the 40-byte EmrText block, 76 bytes in; dx follows the string rounded up to 4, so 6 string
    // bytes put dx at 84.
    const std::size_t stringAt = 8 + 28 + 40;
    std::size_t dxAt = stringAt + bytes.size();
    dxAt += (4 - dxAt % 4) % 4;
    putU32(body, static_cast<std::uint32_t>(stringAt));
    putU32(body, options);
    body.append(16, '\0');  // Rectangle
    // An offset of 0 marks no advances.
    putU32(body, dx.empty() ? 0 : static_cast<std::uint32_t>(dxAt));
    body += bytes;
    padTo(body, 4);
    for (const std::int32_t advance : dx) {
        putI32(body, advance);
    }
    return raw(type, body);
}

EmfWriter& EmfWriter::extTextOutW(const std::string& text, std::int32_t x, std::int32_t y,
                                  std::vector<std::int32_t> dx, std::uint32_t options) {
    const std::string bytes = utf16le(text);
    // The character count is in UTF-16 units, so a character outside the BMP counts as two.
    return emrText(84, bytes, static_cast<std::uint32_t>(bytes.size() / 2), x, y, dx, options);
}

EmfWriter& EmfWriter::extTextOutA(const std::string& text, std::int32_t x, std::int32_t y,
                                  std::vector<std::int32_t> dx, std::uint32_t options) {
    return emrText(83, text, static_cast<std::uint32_t>(text.size()), x, y, dx, options);
}

EmfWriter& EmfWriter::polyTextOutW(const std::vector<PolyText>& texts) {
    std::string body(16, '\0');
    putU32(body, 1);
    putF32(body, 1.0F);
    putF32(body, 1.0F);
    putU32(body, static_cast<std::uint32_t>(texts.size()));
    std::string strings;
    // All EmrText blocks, 40 bytes each, come before the strings, so each string's offset is this
    // start plus the padded strings written so far: for "ab" and "c" the offsets are 120 and 124.
    std::size_t stringAt = 8 + body.size() + texts.size() * 40;
    for (const PolyText& text : texts) {
        const std::string bytes = utf16le(text.text);
        putI32(body, text.x);
        putI32(body, text.y);
        putU32(body, static_cast<std::uint32_t>(bytes.size() / 2));
        putU32(body, static_cast<std::uint32_t>(stringAt + strings.size()));
        putU32(body, 0);
        body.append(16, '\0');
        putU32(body, 0);
        strings += bytes;
        padTo(strings, 4);
    }
    (void)stringAt;
    return raw(97, body + strings);
}

EmfWriter& EmfWriter::smallTextOut(const std::string& text, std::int32_t x, std::int32_t y,
                                   std::uint32_t options) {
    std::string string = utf16le(text);
    // With the small-chars option each UTF-16 unit is cut to its low byte, while the count written
    // below still gives the number of units.
    if ((options & kEtoSmallChars) != 0) {
        std::string low;
        for (std::size_t i = 0; i < string.size(); i += 2) {
            low.push_back(string[i]);
        }
        string = low;
    }
    std::string body;
    putI32(body, x);
    putI32(body, y);
    putU32(body, static_cast<std::uint32_t>(utf16le(text).size() / 2));
    putU32(body, options);
    putU32(body, 1);
    putF32(body, 1.0F);
    putF32(body, 1.0F);
    // The 16-byte rectangle is written only when kEtoNoRect is clear, which moves the string 16
    // bytes earlier.
    if ((options & kEtoNoRect) == 0) {
        body.append(16, '\0');
    }
    body += string;
    padTo(body, 4);
    return raw(108, body);
}

EmfWriter& EmfWriter::setTextAlign(std::uint32_t mode) {
    std::string body;
    putU32(body, mode);
    return raw(22, body);
}

EmfWriter& EmfWriter::emfPlusRaw(const std::string& records) {
    std::string body;
    // The data size counts the 4-byte identifier written next as well as the EMF+ bytes, before
    // padding.
    putU32(body, static_cast<std::uint32_t>(4 + records.size()));
    putU32(body, 0x2B464D45);
    body += records;
    padTo(body, 4);
    return raw(70, body);
}

namespace {

std::string emfPlusRecord(std::uint16_t type, std::uint16_t flags, std::string data) {
    // Data is padded first, so both the record size (12-byte header plus data) and the data size
    // include the padding.
    padTo(data, 4);
    std::string out;
    putU16(out, type);
    putU16(out, flags);
    putU32(out, static_cast<std::uint32_t>(12 + data.size()));
    putU32(out, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

}  // namespace

EmfWriter& EmfWriter::emfPlusHeader(bool dual) {
    std::string data;
    putU32(data, 0xDBC01002);
    putU32(data, 1);
    putU32(data, 96);
    putU32(data, 96);
    // Only flag bit 0 varies, set when dual is true.
    return emfPlusRaw(emfPlusRecord(0x4001, dual ? 1 : 0, data));
}

EmfWriter& EmfWriter::emfPlusDrawString(const std::string& text, float x, float y) {
    const std::string string = utf16le(text);
    std::string data;
    putU32(data, 0);  // BrushId
    putU32(data, 0);  // FormatID
    putU32(data, static_cast<std::uint32_t>(string.size() / 2));
    putF32(data, x);
    putF32(data, y);
    // The layout rectangle is fixed at 100 by 20 from the given origin.
    putF32(data, 100.0F);
    putF32(data, 20.0F);
    return emfPlusRaw(emfPlusRecord(0x401C, 0, data + string));
}

EmfWriter& EmfWriter::emfPlusDrawDriverString(const std::string& text, float x, float y,
                                              bool characters) {
    const std::string glyphs = utf16le(text);
    std::string data;
    putU32(data, 0);
    putU32(data, characters ? 1 : 0);
    putU32(data, 0);  // no matrix
    putU32(data, static_cast<std::uint32_t>(glyphs.size() / 2));
    data += glyphs;
    // One position per UTF-16 unit, 10 apart on the x axis: three units at x give x, x+10 and
    // x+20.
    for (std::size_t i = 0; i < glyphs.size() / 2; ++i) {
        putF32(data, x + 10.0F * static_cast<float>(i));
        putF32(data, y);
    }
    return emfPlusRaw(emfPlusRecord(0x4036, 0, data));
}

EmfWriter& EmfWriter::emfPlusGetDc() {
    return emfPlusRaw(emfPlusRecord(0x4004, 0, {}));
}

std::string EmfWriter::finish(bool withEof) const {
    std::string records = records_;
    // The count includes the header, and the end record when it is written.
    std::uint32_t count = count_ + 1;
    if (withEof) {
        // The end record is 20 bytes: type, size, two zero palette fields, and the size repeated
        // as its last field.
        putU32(records, 14);
        putU32(records, 20);
        putU32(records, 0);
        putU32(records, 0);
        putU32(records, 20);
        ++count;
    }
    std::string header;
    putU32(header, 1);
    putU32(header, 88);
    header.append(32, '\0');  // Bounds, Frame
    putU32(header, 0x464D4520);
    putU32(header, 0x00010000);
    // The header fields add up to 88 bytes, matching its own size field, so the total byte count
    // is 88 plus the records.
    putU32(header, static_cast<std::uint32_t>(88 + records.size()));
    putU32(header, count);
    putU16(header, 1);
    putU16(header, 0);
    putU32(header, 0);        // nDescription
    putU32(header, 0);        // offDescription
    putU32(header, 0);        // nPalEntries
    header.append(16, '\0');  // Device, Millimeters
    return header + records;
}

WmfWriter& WmfWriter::raw(std::uint16_t function, const std::string& payload,
                          std::int64_t declaredWords) {
    std::string body = payload;
    padTo(body, 2);
    // WMF sizes are in 16-bit words and include the 6 bytes of size and function: a 3-byte payload
    // pads to 4 and gives 5 words.
    const auto words = static_cast<std::uint32_t>((6 + body.size()) / 2);
    putU32(records_, declaredWords >= 0 ? static_cast<std::uint32_t>(declaredWords) : words);
    putU16(records_, function);
    records_ += body;
    // largest_ tracks the real size, not a declared one, and starts at 3, the size of the end
    // record finish appends.
    largest_ = std::max(largest_, words);
    return *this;
}

WmfWriter& WmfWriter::textOut(const std::string& text, std::int16_t x, std::int16_t y) {
    std::string body;
    putU16(body, static_cast<std::uint16_t>(text.size()));
    body += text;
    padTo(body, 2);
    // The coordinates follow the string, in y, x order.
    putU16(body, std::bit_cast<std::uint16_t>(y));
    putU16(body, std::bit_cast<std::uint16_t>(x));
    return raw(0x0521, body);
}

WmfWriter& WmfWriter::extTextOut(const std::string& text, std::int16_t x, std::int16_t y,
                                 std::vector<std::int16_t> dx, std::uint16_t options) {
    std::string body;
    putU16(body, std::bit_cast<std::uint16_t>(y));
    putU16(body, std::bit_cast<std::uint16_t>(x));
    putU16(body, static_cast<std::uint16_t>(text.size()));
    putU16(body, options);
    // Either option bit 0x0002 (kEtoOpaque) or 0x0004 adds an 8-byte rectangle before the string.
    if ((options & 0x0006) != 0) {
        body.append(8, '\0');
    }
    body += text;
    padTo(body, 2);
    for (const std::int16_t advance : dx) {
        putU16(body, std::bit_cast<std::uint16_t>(advance));
    }
    return raw(0x0A32, body);
}

WmfWriter& WmfWriter::setTextAlign(std::uint16_t mode) {
    std::string body;
    putU16(body, mode);
    putU16(body, 0);
    return raw(0x012E, body);
}

std::string WmfWriter::finish(bool placeable) const {
    std::string records = records_;
    // End record: 3 words and function 0.
    putU32(records, 3);
    putU16(records, 0);
    std::string out;
    // The optional 22-byte placeable header precedes the standard header and is not counted in its
    // size field.
    if (placeable) {
        putU32(out, 0x9AC6CDD7);
        putU16(out, 0);
        out.append(8, '\0');  // BoundingBox
        putU16(out, 1440);
        putU32(out, 0);
        putU16(out, 0);  // Checksum, not checked by readers
    }
    putU16(out, 1);
    putU16(out, 9);
    putU16(out, 0x0300);
    // The 9-word standard header counts itself and the records, in words.
    putU32(out, static_cast<std::uint32_t>((18 + records.size()) / 2));
    putU16(out, 0);
    putU32(out, largest_);
    putU16(out, 0);
    return out + records;
}

}  // namespace quorvane::testing
