// Text conversion and record walking of the binary PowerPoint reader.

#include <gtest/gtest.h>

#include <string>

#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_text.h"
#include "tests/support/ppt_writer.h"

namespace quorvane::testing {
namespace {

// Copies the UTF-8 code units of a u8 literal into a std::string, so expectations can be compared
// directly with the converters' std::string results.
std::string u8(std::u8string_view text) {
    return {text.begin(), text.end()};
}

// Appends each unit as pptU16 encodes it, in the given order, so the byte order of the input is
// the one the writer produces.
Bytes utf16(std::initializer_list<std::uint16_t> units) {
    Bytes bytes;
    for (const auto unit : units) {
        const Bytes two = pptU16(unit);
        bytes.insert(bytes.end(), two.begin(), two.end());
    }
    return bytes;
}

// Copies each char as one unchanged byte, so string literals with \x escapes become raw
// single-byte input for the code-page converter.
Bytes raw(std::string_view text) {
    Bytes bytes;
    for (const char c : text) {
        bytes.push_back(std::byte(static_cast<unsigned char>(c)));
    }
    return bytes;
}

// The units 0xD83D and 0xDE00 form one surrogate pair that must become a single four-byte UTF-8
// sequence; the other units check one-, two- and three-byte outputs.
TEST(PptText, ConvertsUtf16IncludingSurrogatePairs) {
    EXPECT_EQ(host::pptUtf16ToUtf8(utf16({'a', 0x00E9, 0x20AC, 0xD83D, 0xDE00, 'z'})),
              u8(u8"a\u00E9\u20AC\U0001F600z"));
}

// A high surrogate followed by a plain unit, a lone low surrogate and a high surrogate at the very
// end each give U+FFFD, while the zero unit gives nothing.
TEST(PptText, ReplacesUnpairedSurrogatesAndDropsNulAndOddBytes) {
    EXPECT_EQ(host::pptUtf16ToUtf8(utf16({0xD83D, 'x', 0xDE00, 0, 'y', 0xD800})),
              u8(u8"\uFFFDx\uFFFDy\uFFFD"));
    Bytes odd = utf16({'o', 'k'});
    // One extra byte leaves half a unit at the end, which the converter drops.
    odd.push_back(std::byte{'!'});
    EXPECT_EQ(host::pptUtf16ToUtf8(odd), "ok");
}

TEST(PptText, MapsEveryWindows1252ByteAbove0x7F) {
    EXPECT_EQ(
        host::pptWindows1252ToUtf8(raw("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E")),
        u8(u8"\u20AC\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\u017D"));
    EXPECT_EQ(
        host::pptWindows1252ToUtf8(raw("\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F")),
        u8(u8"\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\u017E"
           u8"\u0178"));
    // The five unassigned positions keep their value as C1 controls.
    EXPECT_EQ(host::pptWindows1252ToUtf8(raw("\x81\x8D\x8F\x90\x9D")),
              u8(u8"\u0081\u008D\u008F\u0090\u009D"));
    // From 0xA0 upward each byte maps to the code point of the same value, and ASCII passes
    // through unchanged.
    EXPECT_EQ(host::pptWindows1252ToUtf8(raw("\xA0\xE9\xFF plain")),
              u8(u8"\u00A0\u00E9\u00FF plain"));
}

TEST(PptRecords, CutsAChildThatRunsPastItsContainerAtTheContainersEnd) {
    // Two children; the first claims more bytes than the container holds.
    Bytes first = pptAtom(0x0FA0, Bytes(8, std::byte{'a'}));
    first[4] = std::byte{0xFF};  // length 0xFF instead of 8
    const Bytes container = pptContainer(0xF00D, {first, pptAtom(0x0FA8, Bytes(4))});
    const host::PptRecord record = host::readPptRecordAt({container.data(), container.size()}, 0);
    host::PptChildren children(record);
    const auto child = children.next();
    ASSERT_TRUE(child.has_value());
    EXPECT_EQ(child->type, 0x0FA0);
    // The oversized child is clipped to the container body minus its own eight-byte header, so it
    // swallows the second atom and no further child is found.
    EXPECT_EQ(child->body.size(), record.body.size() - 8);  // everything after its header
    EXPECT_FALSE(children.next().has_value());
}

TEST(PptRecords, StopsAtTrailingBytesTooFewForAHeader) {
    Bytes body = pptAtom(0x0FA0, Bytes(2));
    body.push_back(std::byte{1});
    body.push_back(std::byte{2});
    // The two bytes left after a complete atom are too few for a header, so the walk ends there
    // instead of reading past the body.
    host::PptChildren children({body.data(), body.size()});
    EXPECT_TRUE(children.next().has_value());
    EXPECT_FALSE(children.next().has_value());
}

}  // namespace
}  // namespace quorvane::testing
