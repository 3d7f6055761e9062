// The texts of an embedded object's own content: workbooks within the range they show,
// documents, presentations, OpenDocument objects, and the wrappers around them; within the
// file's caps and budget.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/model/read_error.h"
#include "host/objects/embedded_object_texts.h"
#include "host/zip/zip_package.h"
#include "tests/support/deck_writer.h"
#include "tests/support/object_writer.h"
#include "tests/support/ppt_writer.h"

namespace quorvane::host {
namespace {

using namespace quorvane::testing;
using Texts = std::vector<std::string>;

// These two media types are the first argument to writeOdfPackage. The chart type used in
// ChartIsNotRead shows that this argument decides whether the object is read at all.
constexpr std::string_view kOds = "application/vnd.oasis.opendocument.spreadsheet";
constexpr std::string_view kOdt = "application/vnd.oasis.opendocument.text";

// Each case has a name that becomes the gtest test name, and a generator that builds the bytes
// only when the test runs. It also says whether the reader should report the object as read, and
// gives the texts expected in reading order.
struct ObjectCase {
    const char* name;
    std::function<std::string()> bytes;
    bool read;
    Texts expected;
};

// Every call gets a fresh ObjectReadBudget built from the same limits, so each case starts with a
// full budget. The third argument, 1, is the same value that the other direct calls in this file
// pass.
EmbeddedObjectTexts readObject(const std::string& bytes, const ReadLimits& limits = {}) {
    ObjectReadBudget budget(limits);
    return readEmbeddedObjectTexts(bytes, limits, 1, budget);
}

class EmbeddedObjectTextsTest : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(EmbeddedObjectTextsTest, ReadsTheObjectsOwnContent) {
    const EmbeddedObjectTexts result = readObject(GetParam().bytes());
    EXPECT_EQ(result.read, GetParam().read);
    EXPECT_EQ(result.texts, GetParam().expected);
}

std::string nameOf(const ::testing::TestParamInfo<ObjectCase>& info) {
    return info.param.name;
}

// The "s" cells hold indexes into sharedStrings, so A1 "0" gives "Name". The type-less C2 gives
// the number 42.5, and the "b" cell B3 with value 1 comes out as TRUE. Z40 holds shared string 4,
// far outside any small range.
WorkbookPlan contactsWorkbook() {
    WorkbookPlan book;
    book.sharedStrings = {"Name", "Mail", "Ann", "ann@x.org", "far@outside.org"};
    book.sheets = {{
        {1, {{"A1", "s", "0"}, {"B1", "s", "1"}}},
        {2, {{"A2", "s", "2"}, {"B2", "s", "3"}, {"C2", "", "42.5"}}},
        {3, {{"A3", "inlineStr", "bob@y.org"}, {"B3", "b", "1"}, {"C3", "str", "sum"}}},
        {40, {{"Z40", "s", "4"}}},
    }};
    return book;
}

INSTANTIATE_TEST_SUITE_P(
    Workbooks, EmbeddedObjectTextsTest,
    ::testing::Values(
        ObjectCase{"OnlyTheRangeShown",
                   [] {
                       WorkbookPlan book = contactsWorkbook();
                       book.oleSize = "A1:C3";
                       return writeWorkbook(book);
                   },
                   true,
                   {"Name", "Mail", "Ann", "ann@x.org", "42.5", "bob@y.org", "TRUE", "sum"}},
        ObjectCase{"RangeOfPartOfARow",
                   [] {
                       WorkbookPlan book = contactsWorkbook();
                       book.oleSize = "$B$2:$B$3";
                       return writeWorkbook(book);
                   },
                   true,
                   {"ann@x.org", "TRUE"}},
        ObjectCase{"WithoutRangeEveryCell",
                   [] { return writeWorkbook(contactsWorkbook()); },
                   true,
                   {"Name", "Mail", "Ann", "ann@x.org", "42.5", "bob@y.org", "TRUE", "sum",
                    "far@outside.org"}},
        ObjectCase{"TheActiveSheet",
                   [] {
                       WorkbookPlan book;
                       book.sheets = {{{1, {{"A1", "inlineStr", "first"}}}},
                                      {{1, {{"A1", "inlineStr", "second"}}}}};
                       // activeTab counts from zero, so 1 picks the second sheet, and its A1 alone
                       // is read.
                       book.activeTab = 1;
                       return writeWorkbook(book);
                   },
                   true,
                   {"second"}},
        ObjectCase{"CellsWithoutReferences",
                   [] {
                       WorkbookPlan book;
                       book.sheets = {{{1, {{"", "inlineStr", "a"}, {"", "inlineStr", "b"}}},
                                       {2, {{"", "inlineStr", "c"}}}}};
                       // Cells without references take their places from their order: a at A1, b
                       // at B1, c at A2. B1:B2 covers only b, since row 2 has nothing in column B.
                       book.oleSize = "B1:B2";
                       return writeWorkbook(book);
                   },
                   true,
                   {"b"}}),
    nameOf);

INSTANTIATE_TEST_SUITE_P(
    Documents, EmbeddedObjectTextsTest,
    ::testing::Values(
        ObjectCase{"BodyParagraphs",
                   [] {
                       // The empty middle paragraph adds no entry to the texts.
                       return writeWordDocument(wordParagraphs({"Dear Ann,", "", "ann@x.org"}));
                   },
                   true,
                   {"Dear Ann,", "ann@x.org"}},
        ObjectCase{"TabsBreaksDeletionsAndFieldCodes",
                   [] {
                       // Within one paragraph, the tab becomes \t and the break becomes \v, and
                       // the runs join into a single text. The deleted run and the field
                       // instruction text add nothing.
                       return writeWordDocument(
                           "<w:p><w:r><w:t>a</w:t><w:tab/><w:t>b</w:t><w:br/><w:t>c</w:t></w:r>"
                           "<w:del><w:r><w:delText>gone@x.org</w:delText></w:r></w:del>"
                           "<w:r><w:instrText>HYPERLINK \"mailto:code@x.org\"</w:instrText></w:r>"
                           "</w:p>");
                   },
                   true,
                   {"a\tb\vc"}},
        ObjectCase{"TableCells",
                   [] {
                       // Paragraphs inside table cells come out the same way as body paragraphs.
                       return writeWordDocument("<w:tbl><w:tr><w:tc>" + wordParagraphs({"cell"}) +
                                                "</w:tc></w:tr></w:tbl>");
                   },
                   true,
                   {"cell"}},
        ObjectCase{"ObjectsInsideFollow",
                   [] {
                       WorkbookPlan book = contactsWorkbook();
                       book.oleSize = "B2";
                       return writeWordDocument(wordParagraphs({"outer"}),
                                                {{"Book1.xlsx", writeWorkbook(book)}});
                   },
                   true,
                   {"outer", "ann@x.org"}}),
    nameOf);

// A document at the last level may still embed what is no package: it is not read, and the
// reading goes on.
TEST(EmbeddedObjectTexts, ForeignBytesAtTheLastLevelAreLeftAlone) {
    // The PNG signature bytes sit in the inner document, one level below the outer one, and give
    // no text and no error.
    const std::string inner =
        writeWordDocument(wordParagraphs({"inner"}), {{"picture.png", "\x89PNG\r\n\x1A\n"}});
    const std::string outer = writeWordDocument(wordParagraphs({"outer"}), {{"inner.docx", inner}});
    EXPECT_EQ(readObject(outer).texts, (Texts{"outer", "inner"}));
}

INSTANTIATE_TEST_SUITE_P(
    Presentations, EmbeddedObjectTextsTest,
    ::testing::Values(ObjectCase{"OfficeOpenXml",
                                 [] {
                                     // Each slide's texts come out in order, one slide after
                                     // another.
                                     return simplePptx({{"one", "ann@x.org"}, {"two"}});
                                 },
                                 true,
                                 {"one", "ann@x.org", "two"}},
                      ObjectCase{"BinaryInItsStorage",
                                 [] {
                                     PptSlidePlan slide;
                                     slide.shapes.push_back(PptShapePlan::textBox(u"ppt@x.org"));
                                     const Bytes file = writePptFile(PptDeckPlan::of({slide}));
                                     // The Bytes from writePptFile are copied byte for byte into a
                                     // std::string, which is what the case generator returns.
                                     return std::string(reinterpret_cast<const char*>(file.data()),
                                                        file.size());
                                 },
                                 true,
                                 {"ppt@x.org"}}),
    nameOf);

INSTANTIATE_TEST_SUITE_P(
    OpenDocument, EmbeddedObjectTextsTest,
    ::testing::Values(
        ObjectCase{"TextDocument",
                   [] {
                       // Both the heading and the paragraph give text. The empty text:p gives
                       // none.
                       return writeOdfPackage(
                           kOdt,
                           odfContentXml("<office:text><text:h>Title</text:h><text:p>ann@x.org"
                                         "</text:p><text:p/></office:text>"));
                   },
                   true,
                   {"Title", "ann@x.org"}},
        ObjectCase{
            "SpreadsheetVisibleArea",
            [] {
                // Columns 2 cm wide, rows 1 cm high; the area shows B1:C2.
                const std::string styles =
                    "<style:style style:name=\"co1\" style:family=\"table-column\">"
                    "<style:table-column-properties style:column-width=\"2cm\"/></style:style>"
                    "<style:style style:name=\"ro1\" style:family=\"table-row\">"
                    "<style:table-row-properties style:row-height=\"10mm\"/></style:style>";
                const std::string table =
                    "<office:spreadsheet><table:table table:name=\"Sheet1\">"
                    "<table:table-column table:style-name=\"co1\" "
                    "table:number-columns-repeated=\"5\"/>"
                    "<table:table-row table:style-name=\"ro1\">"
                    "<table:table-cell><text:p>A1</text:p></table:table-cell>"
                    "<table:table-cell><text:p>B1</text:p></table:table-cell>"
                    "<table:table-cell table:number-columns-repeated=\"2\"/>"
                    "<table:table-cell><text:p>E1</text:p></table:table-cell>"
                    "</table:table-row>"
                    "<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\"2\">"
                    "<table:table-cell/><table:table-cell table:number-columns-repeated=\"2\">"
                    "<text:p>x</text:p><text:p>y</text:p></table:table-cell></table:table-row>"
                    "<table:table-row table:style-name=\"ro1\">"
                    "<table:table-cell table:number-columns-repeated=\"3\"/>"
                    "<table:table-cell><text:p>far@outside.org</text:p></table:table-cell>"
                    "</table:table-row>"
                    "</table:table></office:spreadsheet>";
                return writeOdfPackage(kOds, odfContentXml(table, styles),
                                       odfSettingsXml({2000, 0, 4000, 2000}, "Sheet1"));
            },
            true,
            {"B1", "x\ry", "x\ry"}},
        ObjectCase{"RepeatedCellsGiveWhatTheAreaShows",
                   [] {
                       // Default sizes: 2258 by 452 hundredths of a millimetre.
                       const std::string table =
                           "<office:spreadsheet><table:table table:name=\"S\">"
                           "<table:table-row table:number-rows-repeated=\"1048576\">"
                           "<table:table-cell table:number-columns-repeated=\"16384\">"
                           "<text:p>x</text:p></table:table-cell></table:table-row>"
                           "</table:table></office:spreadsheet>";
                       // With default columns 2258 wide, x 3000 to 5000 falls in columns B (2258
                       // to 4516) and C. With default rows 452 high, y 500 to 1100 falls in rows 2
                       // (452 to 904) and 3. That makes four cells, even though the repeats
                       // describe every row and column of the sheet.
                       return writeOdfPackage(kOds, odfContentXml(table),
                                              odfSettingsXml({3000, 500, 2000, 600}));
                   },
                   true,
                   {"x", "x", "x", "x"}},
        ObjectCase{"SpreadsheetActiveTableWithoutSettingsAreaEveryCell",
                   [] {
                       // With no settings part there is no visible area, so every cell of the
                       // table is read.
                       return writeOdfPackage(
                           kOds,
                           odfContentXml("<office:spreadsheet><table:table table:name=\"S\">"
                                         "<table:table-row><table:table-cell><text:p>a</text:p>"
                                         "</table:table-cell></table:table-row></table:table>"
                                         "</office:spreadsheet>"));
                   },
                   true,
                   {"a"}},
        ObjectCase{"ChartIsNotRead",
                   [] {
                       // A chart package is reported as not read, with no texts, rather than as an
                       // error.
                       return writeOdfPackage("application/vnd.oasis.opendocument.chart",
                                              odfContentXml("<office:chart/>"));
                   },
                   false,
                   {}}),
    nameOf);

// The storage and stream contents used here are only illustrative. The cases cover a package found
// inside an OLE storage, and storages whose streams are reported as not read without throwing.
INSTANTIATE_TEST_SUITE_P(
    Wrappers, EmbeddedObjectTextsTest,
    ::testing::Values(
        ObjectCase{"PackageStream",
                   [] { return oleStorage(writeWordDocument(wordParagraphs({"in storage"}))); },
                   true,
                   {"in storage"}},
        ObjectCase{"PackagedFileInOle10Native",
                   [] {
                       // The document is placed in an Ole10Native stream built by oleNativeStream
                       // with its default form, and is still read.
                       return oleStorage(
                           oleNativeStream(writeWordDocument(wordParagraphs({"packaged"}))),
                           "\x01Ole10Native");
                   },
                   true,
                   {"packaged"}},
        ObjectCase{"BareNativeData",
                   [] {
                       // With oleNativeStream's second argument set to false, the document in the
                       // stream is still found.
                       return oleStorage(
                           oleNativeStream(writeWordDocument(wordParagraphs({"bare"})), false),
                           "\x01Ole10Native");
                   },
                   true,
                   {"bare"}},
        ObjectCase{"EncryptedPackageGivesNothing",
                   [] { return oleStorage(std::string(600, 'x'), "EncryptedPackage"); },
                   false,
                   {}},
        ObjectCase{"BinaryWorkbookGivesNothing",
                   [] { return oleStorage(std::string(600, 'x'), "Workbook"); },
                   false,
                   {}},
        ObjectCase{"ForeignBytesGiveNothing",
                   [] { return std::string("%PDF-1.7 not an object"); },
                   false,
                   {}},
        ObjectCase{"DamagedPackageGivesNothing",
                   [] { return writeWordDocument(wordParagraphs({"lost"})).substr(0, 200); },
                   false,
                   {}},
        ObjectCase{"LyingNativeSizeGivesNothing",
                   [] {
                       // The stream holds seven bytes: four leading ones and then "abc". The case
                       // name marks this as a size that the data cannot back. The object is
                       // reported as not read rather than raising an error.
                       return oleStorage(std::string("\xFF\xFF\xFF\x7F"
                                                     "abc",
                                                     7),
                                         "\x01Ole10Native");
                   },
                   false,
                   {}}),
    nameOf);

// The subdocument is looked up as a folder inside an already opened package. The leading "./" of
// the first path is accepted.
TEST(EmbeddedObjectTexts, OdfSubdocumentIsReadFromItsFolder) {
    const std::string deck =
        writeZip({{"mimetype", "application/vnd.oasis.opendocument.presentation"},
                  {"Object 1/content.xml",
                   odfContentXml("<office:text><text:p>inside@x.org</text:p></office:text>")}});
    ReadLimits limits;
    // The package is opened from memory under the same limits that the budget and the reads use.
    ZipPackage package =
        ZipPackage::openBuffer(std::as_bytes(std::span(deck.data(), deck.size())), limits);
    ObjectReadBudget budget(limits);
    const EmbeddedObjectTexts result =
        readOdfSubdocumentTexts(package, "./Object 1", limits, 1, budget);
    EXPECT_TRUE(result.read);
    EXPECT_EQ(result.texts, Texts{"inside@x.org"});
    // A folder that the package does not have gives read false, not an exception. This happens
    // even on a budget that has already been drawn on.
    EXPECT_FALSE(readOdfSubdocumentTexts(package, "Object 2", limits, 1, budget).read);
}

// A chain of documents each embedding the next, `levels` deep, the innermost holding text.
std::string nestedDocuments(int levels) {
    // The innermost document is built first and then wrapped levels - 1 times, so "level 1" is the
    // outermost text. For example, nestedDocuments(3) gives three documents, one inside the next.
    std::string bytes = writeWordDocument(wordParagraphs({"level " + std::to_string(levels)}));
    for (int level = levels - 1; level >= 1; --level) {
        bytes = writeWordDocument(wordParagraphs({"level " + std::to_string(level)}),
                                  {{"inner.docx", bytes}});
    }
    return bytes;
}

// A refusal case gives the limits for the read and a substring that the ReadError message must
// contain.
struct RefusalCase {
    const char* name;
    std::function<std::string()> bytes;
    ReadLimits limits;
    const char* message;
};

class EmbeddedObjectRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// A read that returns normally reaches FAIL. Any exception other than ReadError escapes, and gtest
// counts it as a failure too. Every case expects the TooLarge kind.
TEST_P(EmbeddedObjectRefusalTest, EndsWithAClearMessage) {
    try {
        readObject(GetParam().bytes(), GetParam().limits);
        FAIL() << "no error";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::TooLarge);
        EXPECT_THAT(error.what(), ::testing::HasSubstr(GetParam().message));
    }
}

// Eight bytes of text are fewer than the ten of "0123456789", so the TextBeyondTheBudget case must
// be refused.
ReadLimits smallText() {
    ReadLimits limits;
    limits.maxTextBytes = 8;
    return limits;
}

// A 2000-byte total is less than the 4000-character paragraph of BytesBeyondTheBudget, and the
// message names that figure.
ReadLimits smallTotal() {
    ReadLimits limits;
    limits.maxTotalBytes = 2000;
    return limits;
}

// Three nested documents already pass the depth of 2 that the message names. Fifty are refused
// with the same message, and so is a deck repeatedly embedded in a copy of itself.
INSTANTIATE_TEST_SUITE_P(
    Bounds, EmbeddedObjectRefusalTest,
    ::testing::Values(
        RefusalCase{"ThreeLevels", [] { return nestedDocuments(3); }, {}, "nested more than 2"},
        RefusalCase{"FiftyLevels", [] { return nestedDocuments(50); }, {}, "nested more than 2"},
        RefusalCase{"PackageThatEmbedsItself",
                    [] {
                        // The same deck as its own object, as far as the reader can tell: its
                        // embedding is a deck embedding the same deck again.
                        std::string deck = writeEmbeddedDeck({"self"});
                        // Each pass puts the previous deck inside a new one, giving five decks in
                        // all. That is deeper than the nesting the expected message allows.
                        for (int i = 0; i < 4; ++i) {
                            deck = writeEmbeddedDeck({"self"}, {{"self.pptx", deck}});
                        }
                        return deck;
                    },
                    {},
                    "nested more than 2"},
        RefusalCase{"WrappersFiftyDeep",
                    [] {
                        std::string bytes = writeWordDocument(wordParagraphs({"deep"}));
                        // Fifty OLE storages are wrapped around one document. The refusal message
                        // names four wrappers as the limit.
                        for (int i = 0; i < 50; ++i) {
                            bytes = oleStorage(bytes);
                        }
                        return bytes;
                    },
                    {},
                    "wrapped in more than 4"},
        RefusalCase{"TextBeyondTheBudget",
                    [] { return writeWordDocument(wordParagraphs({"0123456789"})); }, smallText(),
                    "text"},
        RefusalCase{"BytesBeyondTheBudget",
                    [] { return writeWordDocument(wordParagraphs({std::string(4000, 'a')})); },
                    smallTotal(), "more than 2000 bytes"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(EmbeddedObjectTexts, ObjectsDrawOnOneBudget) {
    const ReadLimits limits;
    // The test expects 10 bytes left after one ten-character paragraph. So this budget starts with
    // 20 bytes of text left, and the same budget object is shared by all three reads.
    ObjectReadBudget budget(limits, 0, limits.maxTextBytes - 20);
    const std::string document = writeWordDocument(wordParagraphs({"0123456789"}));
    EXPECT_TRUE(readEmbeddedObjectTexts(document, limits, 1, budget).read);
    EXPECT_EQ(budget.textBytesLeft(), 10u);
    // The second read uses the last 10 bytes.
    EXPECT_TRUE(readEmbeddedObjectTexts(document, limits, 1, budget).read);
    // The third read finds no text budget left and throws.
    EXPECT_THROW(readEmbeddedObjectTexts(document, limits, 1, budget), ReadError);
}

}  // namespace
}  // namespace quorvane::host
