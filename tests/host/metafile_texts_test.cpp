// The text records of EMF, EMF+ and WMF pictures, in drawing order, joined into lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/metafile/metafile_texts.h"
#include "host/model/read_error.h"
#include "tests/support/metafile_writer.h"

namespace quorvane::host {
namespace {

using testing::EmfWriter;
using testing::WmfWriter;
using Texts = std::vector<std::string>;

// Checks that readMetafileTexts turns hand-built EMF, EMF+ and WMF pictures into the lines of text
// they draw, and that detectMetafile tells the picture kind from its signature. Each parameterised
// case pairs the bytes written by the test writers with the expected lines, and one test body
// reads every case under default-constructed ReadLimits. The writers add records in call order and
// finish() closes the picture, so the order of calls is the drawing order under test. Cases cover
// conversion to UTF-8, joining pieces on one baseline with or without a space, dropping glyph
// indices and blank lines, and keeping what was read before damage. A separate test shows the text
// cap raising a ReadError.
struct MetafileCase {
    const char* name;
    std::string bytes;
    Texts expected;
};

// Gives each instantiated case its own name, so a failing case is reported by name; gtest accepts
// only letters, digits and underscores there, which every name below keeps to.
std::string nameOf(const ::testing::TestParamInfo<MetafileCase>& info) {
    return info.param.name;
}

// Advances of `count` characters `width` apart.
std::vector<std::int32_t> advances(std::size_t count, std::int32_t width) {
    // Every character gets the same advance, so a piece of n characters starting at x ends at x +
    // n × width; advances(3, 10) from 100 ends at 130, exactly where the touching piece in the
    // cases below begins.
    return std::vector<std::int32_t>(count, width);
}

// Holds no state of its own, so every case stands alone and is read only from its parameter.
class MetafileTextsTest : public ::testing::TestWithParam<MetafileCase> {};

TEST_P(MetafileTextsTest, GivesTheDrawnTextsInOrder) {
    // With default limits a case can fail only through the lines returned or an exception escaping
    // the read.
    EXPECT_EQ(readMetafileTexts(GetParam().bytes, ReadLimits{}), GetParam().expected);
}

// Touching pieces join without a space: three advances of 10 from 100 end at 130, the next piece's
// start. In the one-by-one case each character still starts past the previous end (284 + 77 = 361,
// before 369), yet all four join, so gaps this small are not word breaks; 'Mail' ends at 140 while
// the next piece starts at 300, which gives a space. With no advances, or with centred alignment,
// a space goes in. A piece to the left of the last one starts a new line, and with
// update-current-position both pieces at 0,0 still join.
INSTANTIATE_TEST_SUITE_P(
    Emf, MetafileTextsTest,
    ::testing::Values(
        MetafileCase{"WideText",
                     EmfWriter().extTextOutW("Ann Lee ann@x.org", 10, 20).finish(),
                     {"Ann Lee ann@x.org"}},
        MetafileCase{"AnsiTextIsWindows1252",
                     EmfWriter().extTextOutA("caf\xE9 \x80", 0, 0).finish(),
                     {"caf\xC3\xA9 \xE2\x82\xAC"}},
        MetafileCase{"SmallTextOutWide",
                     EmfWriter().smallTextOut("r\xC3\xA9sum\xC3\xA9", 0, 0).finish(),
                     {"r\xC3\xA9sum\xC3\xA9"}},
        MetafileCase{
            "SmallTextOutLowBytesWithoutRectangle",
            EmfWriter()
                .smallTextOut("caf\xC3\xA9", 0, 0, testing::kEtoSmallChars | testing::kEtoNoRect)
                .finish(),
            {"caf\xC3\xA9"}},
        MetafileCase{"PolyTextOut",
                     EmfWriter().polyTextOutW({{"one", 0, 0}, {"two", 0, 40}}).finish(),
                     {"one", "two"}},
        MetafileCase{"GlyphIndicesGiveNothing",
                     EmfWriter()
                         .extTextOutW("\x01\x02", 0, 0, {}, testing::kEtoGlyphIndex)
                         .extTextOutW("seen", 0, 40)
                         .finish(),
                     {"seen"}},
        MetafileCase{"LinesInDrawingOrder",
                     EmfWriter().extTextOutW("second", 0, 40).extTextOutW("first", 0, 0).finish(),
                     {"second", "first"}},
        MetafileCase{"PiecesThatTouchJoinWithoutSpace",
                     EmfWriter()
                         .extTextOutW("ann", 100, 20, advances(3, 10))
                         .extTextOutW("@x.org", 130, 20, advances(6, 10))
                         .finish(),
                     {"ann@x.org"}},
        MetafileCase{"CharactersPlacedOneByOneJoin",
                     // Advances smaller than the steps between positions, as writers that
                     // place each character record them.
                     EmfWriter()
                         .extTextOutW("M", 284, 460, {77})
                         .extTextOutW("a", 369, 460, {40})
                         .extTextOutW("f", 420, 460, {19})
                         .extTextOutW("t", 456, 460, {19})
                         .finish(),
                     {"Maft"}},
        MetafileCase{"PiecesApartOnOneBaselineJoinWithSpace",
                     EmfWriter()
                         .extTextOutW("Mail", 100, 20, advances(4, 10))
                         .extTextOutW("ann@x.org", 300, 20, advances(9, 10))
                         .finish(),
                     {"Mail ann@x.org"}},
        MetafileCase{"PiecesWithoutAdvancesJoinWithSpace",
                     EmfWriter().extTextOutW("ann", 100, 20).extTextOutW("x.org", 130, 20).finish(),
                     {"ann x.org"}},
        MetafileCase{"APieceToTheLeftStartsANewLine",
                     EmfWriter().extTextOutW("right", 300, 20).extTextOutW("left", 0, 20).finish(),
                     {"right", "left"}},
        MetafileCase{"CentredPiecesNeverJoinTight",
                     EmfWriter()
                         .setTextAlign(testing::kTaCenter)
                         .extTextOutW("ann", 100, 20, advances(3, 10))
                         .extTextOutW("x.org", 130, 20, advances(5, 10))
                         .finish(),
                     {"ann x.org"}},
        MetafileCase{"CurrentPositionContinuesTheLine",
                     EmfWriter()
                         .setTextAlign(testing::kTaUpdateCp)
                         .extTextOutW("ann", 0, 0)
                         .extTextOutW("@x.org", 0, 0)
                         .finish(),
                     {"ann@x.org"}},
        MetafileCase{"WhiteSpaceOnlyLinesAreDropped",
                     EmfWriter().extTextOutW("  ", 0, 0).extTextOutW("kept", 0, 40).finish(),
                     {"kept"}},
        MetafileCase{"NotAMetafile", std::string("GIF89a not a metafile at all, no"), {}}),
    nameOf);

// With emfPlusHeader(true), the EMF record repeating a DrawString's text is treated as its
// fallback and is not read a second time. After GetDC, the EMF record that follows is read
// alongside the EMF+ text. A driver string whose last argument is false holds glyphs and gives
// nothing, so the EMF record after it supplies the line.
INSTANTIATE_TEST_SUITE_P(
    EmfPlus, MetafileTextsTest,
    ::testing::Values(
        MetafileCase{"DrawStringOverItsFallback",
                     EmfWriter()
                         .emfPlusHeader(true)
                         .emfPlusDrawString("ann@x.org", 10, 20)
                         .extTextOutW("ann@x.org", 10, 20)
                         .finish(),
                     {"ann@x.org"}},
        MetafileCase{"RecordsAfterGetDcAreDrawn",
                     EmfWriter()
                         .emfPlusHeader(false)
                         .emfPlusDrawString("one", 0, 0)
                         .emfPlusGetDc()
                         .extTextOutW("two", 0, 40)
                         .finish(),
                     {"one", "two"}},
        MetafileCase{
            "DriverStringOfCharacters",
            EmfWriter().emfPlusHeader(false).emfPlusDrawDriverString("ann", 0, 0, true).finish(),
            {"ann"}},
        MetafileCase{"GlyphDriverStringFallsBackToTheEmfDrawing",
                     EmfWriter()
                         .emfPlusHeader(true)
                         .emfPlusDrawDriverString("\x05\x06", 0, 0, false)
                         .extTextOutW("fallback", 0, 0)
                         .finish(),
                     {"fallback"}}),
    nameOf);

// Odd-length text checks that the string's padding to whole 16-bit record words is not read as a
// character, since 'abc' and 'de' come back exactly. finish(true) writes the placeable form, whose
// extra header must be passed over before the records. Touching pieces join as in EMF: three
// advances of 8 from 10 end at 34, where the next piece starts.
INSTANTIATE_TEST_SUITE_P(
    Wmf, MetafileTextsTest,
    ::testing::Values(
        MetafileCase{"TextOut", WmfWriter().textOut("ann@x.org", 0, 0).finish(), {"ann@x.org"}},
        MetafileCase{"OddLengthTextOut",
                     WmfWriter().textOut("abc", 0, 0).textOut("de", 0, 40).finish(),
                     {"abc", "de"}},
        MetafileCase{"ExtTextOutWithRectangle",
                     WmfWriter().extTextOut("caf\xE9", 0, 0, {}, 0x0002).finish(),
                     {"caf\xC3\xA9"}},
        MetafileCase{"Placeable", WmfWriter().textOut("placed", 0, 0).finish(true), {"placed"}},
        MetafileCase{"PiecesThatTouchJoin",
                     WmfWriter()
                         .extTextOut("ann", 10, 5, {8, 8, 8})
                         .extTextOut("@x.org", 34, 5, {8, 8, 8, 8, 8, 8})
                         .finish(),
                     {"ann@x.org"}},
        MetafileCase{"GlyphIndicesGiveNothing",
                     WmfWriter().extTextOut("\x01\x02", 0, 0, {}, 0x0010).finish(),
                     {}}),
    nameOf);

// Damage ends the reading, and what was read before it is kept; a text record whose counts
// lie is skipped.
INSTANTIATE_TEST_SUITE_P(
    Damaged, MetafileTextsTest,
    ::testing::Values(
        MetafileCase{"RecordLongerThanTheFile",
                     EmfWriter().extTextOutW("before", 0, 0).raw(84, "xxxx", 0x7FFFFFFF).finish(),
                     {"before"}},
        MetafileCase{"RecordShorterThanItsHeader",
                     EmfWriter()
                         .extTextOutW("before", 0, 0)
                         .raw(84, "", 4)
                         .extTextOutW("after", 0, 40)
                         .finish(),
                     {"before"}},
        MetafileCase{
            "CharacterCountBeyondTheRecord",
            [] {
                // Builds valid bytes and then overwrites single bytes of the first record, so only
                // its character count lies while every record size stays true and reading can move
                // on to the next record.
                std::string bytes =
                    EmfWriter().extTextOutW("lie", 0, 0).extTextOutW("next", 0, 40).finish();
                // Setting the lowest byte to 0xFF and the highest to 0x7F turns the little-endian
                // count into a number far beyond the record's length, so the record is skipped and
                // 'next' is still read.
                bytes[88 + 44] = '\xFF';  // the first record's Chars
                bytes[88 + 47] = '\x7F';
                return bytes;
            }(),
            {"next"}},
        MetafileCase{"PolyTextOutCountBeyondTheRecord",
                     [] {
                         std::string bytes = EmfWriter().polyTextOutW({{"one", 0, 0}}).finish();
                         // Raising only the top byte of the little-endian count makes it claim far
                         // more strings than the record holds; the expected line shows the string
                         // the record does hold is still returned.
                         bytes[88 + 39] = '\x7F';  // cStrings
                         return bytes;
                     }(),
                     {"one"}},
        MetafileCase{
            "EmfPlusRecordBeyondItsComment",
            EmfWriter()
                .emfPlusHeader(false)
                .emfPlusRaw(std::string("\x1C\x40\x00\x00\xFF\xFF\xFF\x0F\x00\x00\x00\x00", 12))
                .extTextOutW("plain", 0, 0)
                .finish(),
            {"plain"}},
        MetafileCase{"NoEndRecord", EmfWriter().extTextOutW("kept", 0, 0).finish(false), {"kept"}},
        MetafileCase{"WmfRecordLongerThanTheFile",
                     WmfWriter().textOut("before", 0, 0).raw(0x0521, "xx", 0x40000000).finish(),
                     {"before"}},
        MetafileCase{"WmfStringBeyondTheRecord",
                     WmfWriter()
                         .raw(0x0521, std::string("\xFF\x7F", 2) + "ab")
                         .textOut("next", 0, 40)
                         .finish(),
                     {"next"}}),
    nameOf);

// Pairs bytes with the kind detectMetafile must report from the header alone, so an empty writer's
// finish() gives enough bytes.
struct KindCase {
    const char* name;
    std::string bytes;
    MetafileKind kind;
};

class MetafileKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(MetafileKindTest, IsToldBySignature) {
    EXPECT_EQ(detectMetafile(GetParam().bytes), GetParam().kind);
}

// Overwriting four header bytes of an otherwise valid EMF must give None, which shows detection
// rests on those bytes. The empty and PNG inputs check that no data, or another format, is never
// taken for a picture.
INSTANTIATE_TEST_SUITE_P(
    Signatures, MetafileKindTest,
    ::testing::Values(KindCase{"Emf", EmfWriter().finish(), MetafileKind::Emf},
                      KindCase{"Wmf", WmfWriter().finish(), MetafileKind::Wmf},
                      KindCase{"Placeable", WmfWriter().finish(true), MetafileKind::PlaceableWmf},
                      KindCase{"Empty", "", MetafileKind::None},
                      KindCase{"Png", "\x89PNG\r\n\x1A\n0000000000000000000000",
                               MetafileKind::None},
                      KindCase{"EmfWithoutSignature", EmfWriter().finish().replace(40, 4, "XXXX"),
                               MetafileKind::None}),
    [](const auto& param) { return std::string(param.param.name); });

// With maxTextBytes at 10 the first ten-byte string fills the cap and the second goes past it, so
// reading must throw TooLarge with a message naming a picture instead of returning part of the
// text.
TEST(MetafileTexts, TextBeyondTheCapIsRefused) {
    ReadLimits limits;
    limits.maxTextBytes = 10;
    const std::string bytes =
        EmfWriter().extTextOutW("0123456789", 0, 0).extTextOutW("more", 0, 40).finish();
    try {
        readMetafileTexts(bytes, limits);
        // FAIL() returns from the test, so reaching it means no error was thrown and the cap was
        // not applied.
        FAIL() << "no error";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::TooLarge);
        EXPECT_NE(std::string(error.what()).find("picture"), std::string::npos);
    }
}

}  // namespace
}  // namespace quorvane::host
