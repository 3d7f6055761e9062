// The binary PowerPoint reader on decks made by our own writer: slides in slide-list order,
// top-level shapes in z-order with their kinds and text frames, text from text atoms and
// from the slide list, and the newest saved edit winning over older ones.

#include <gtest/gtest.h>

#include <string>

#include "host/model/date_field.h"
#include "host/model/read_error.h"
#include "host/ppt/compound_presentation.h"
#include "host/ppt/ppt_document.h"
#include "tests/support/ppt_writer.h"

namespace quorvane::testing {
namespace {

using host::Presentation;
using host::ReadError;
using host::ReadFailure;
using host::ShapeKind;
using Kind = PptShapePlan::Kind;

Presentation readFile(const Bytes& file) {
    return host::readCompoundFilePresentation({file.data(), file.size()}, {});
}

Presentation readStreams(const Bytes& currentUser, const Bytes& document) {
    return host::readPowerPointDocument({currentUser.data(), currentUser.size()},
                                        {document.data(), document.size()}, {});
}

ReadFailure failureOf(const Bytes& file) {
    try {
        readFile(file);
    } catch (const ReadError& error) {
        return error.kind();
    }
    ADD_FAILURE() << "the file was read";
    return ReadFailure::CannotOpen;
}

std::string u8(std::u8string_view text) {
    return {text.begin(), text.end()};
}

PptSlidePlan slideWithText(std::u16string text) {
    PptSlidePlan slide;
    slide.shapes.push_back(PptShapePlan::textBox(std::move(text)));
    return slide;
}

TEST(PptReader, ReadsEveryKindOfTopLevelShapeInZOrder) {
    PptSlidePlan slide;
    slide.outlineTexts = {u"Slide title", u"First point\rSecond point"};
    PptShapePlan autoShape = PptShapePlan::of(Kind::AutoShape);
    autoShape.text = u"In a rectangle";
    PptShapePlan emptyAutoShape = PptShapePlan::of(Kind::AutoShape);
    emptyAutoShape.hasTextbox = false;
    slide.shapes = {PptShapePlan::placeholder(0),
                    PptShapePlan::placeholder(1),
                    PptShapePlan::textBox(u"Write to alice@example.com"),
                    autoShape,
                    emptyAutoShape,
                    PptShapePlan::of(Kind::Picture),
                    PptShapePlan::of(Kind::Line),
                    PptShapePlan::of(Kind::Connector),
                    PptShapePlan::of(Kind::OleObject),
                    PptShapePlan::of(Kind::Group),
                    PptShapePlan::of(Kind::Table)};
    const Presentation deck = readFile(writePptFile(PptDeckPlan::of({slide})));

    EXPECT_EQ(deck.format, "PowerPoint 97-2003");
    ASSERT_EQ(deck.slides.size(), 1u);
    const auto& shapes = deck.slides[0].shapes;
    struct Expected {
        ShapeKind kind;
        bool hasTextFrame;
        std::string text;
    };
    const std::vector<Expected> expected{
        {ShapeKind::Shape, true, "Slide title"},
        {ShapeKind::Shape, true, "First point\rSecond point"},
        {ShapeKind::Shape, true, "Write to alice@example.com"},
        {ShapeKind::Shape, true, "In a rectangle"},
        {ShapeKind::Shape, true, ""},
        {ShapeKind::Picture, false, ""},
        {ShapeKind::Connector, false, ""},
        {ShapeKind::Connector, false, ""},
        {ShapeKind::GraphicFrame, false, ""},
        {ShapeKind::Group, false, ""},
        {ShapeKind::GraphicFrame, false, ""},
    };
    ASSERT_EQ(shapes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shapes[i].kind, expected[i].kind) << "shape " << i;
        EXPECT_EQ(shapes[i].hasTextFrame, expected[i].hasTextFrame) << "shape " << i;
        EXPECT_EQ(shapes[i].text, expected[i].text) << "shape " << i;
    }
}

TEST(PptReader, KeepsParagraphsLineBreaksAndTrailingEmptyParagraphs) {
    PptSlidePlan slide;
    slide.shapes = {PptShapePlan::textBox(u"First\rSecond\vsame paragraph\r"),
                    PptShapePlan::textBox(u"Ends with an empty paragraph\r\r"),
                    PptShapePlan::textBox(u"Gr\u00FC\u00DFe \u2013 \U0001F600")};
    const Presentation deck = readFile(writePptFile(PptDeckPlan::of({slide})));
    const auto& shapes = deck.slides.at(0).shapes;
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].text, "First\rSecond\vsame paragraph\r");
    EXPECT_EQ(shapes[1].text, "Ends with an empty paragraph\r\r");
    EXPECT_EQ(shapes[2].text, u8(u8"Gr\u00FC\u00DFe \u2013 \U0001F600"));
}

TEST(PptReader, ReadsEightBitTextAsWindows1252) {
    PptSlidePlan slide;
    slide.shapes = {PptShapePlan::byteTextBox("\x80 \x93quoted\x94 caf\xE9 \x85 \x81\x9F")};
    const Presentation deck = readFile(writePptFile(PptDeckPlan::of({slide})));
    EXPECT_EQ(deck.slides.at(0).shapes.at(0).text,
              u8(u8"\u20AC \u201Cquoted\u201D caf\u00E9 \u2026 \u0081\u0178"));
}

TEST(PptReader, ListsSlidesInSlideListOrderNotPersistOrder) {
    const PptDeckPlan deck =
        PptDeckPlan::of({slideWithText(u"A"), slideWithText(u"B"), slideWithText(u"C")}, {4, 2, 3});
    const Presentation read = readFile(writePptFile(deck));
    ASSERT_EQ(read.slides.size(), 3u);
    EXPECT_EQ(read.slides[0].shapes.at(0).text, "A");
    EXPECT_EQ(read.slides[1].shapes.at(0).text, "B");
    EXPECT_EQ(read.slides[2].shapes.at(0).text, "C");
}

TEST(PptReader, CountsHiddenSlides) {
    PptSlidePlan hidden = slideWithText(u"hidden");
    hidden.hidden = true;
    const Presentation read = readFile(
        writePptFile(PptDeckPlan::of({slideWithText(u"shown"), hidden, slideWithText(u"last")})));
    ASSERT_EQ(read.slides.size(), 3u);
    EXPECT_EQ(read.slides[1].shapes.at(0).text, "hidden");
}

// A slide-number field is a "*" with a record naming its position; the object model shows the
// slide's number, counted in slide-list order with hidden slides, wherever the text is kept.
TEST(PptReader, ShowsTheSlidesNumberInSlideNumberFields) {
    PptShapePlan ownText = PptShapePlan::textBox(u"Slide * of 3*\r*\U0001F600 * x");
    // Positions count UTF-16 units (the emoji takes two); the "*" at 12 has no field. A position
    // on another character, past the end, negative or repeated changes nothing.
    ownText.slideNumberFields = {18, 6, 14, 0, 21, 0xFFFFFFFF, 6};
    PptShapePlan byteText = PptShapePlan::byteTextBox("p.*");
    byteText.slideNumberFields = {2};
    PptSlidePlan slide;
    slide.shapes = {ownText, byteText, PptShapePlan::placeholder(0), PptShapePlan::placeholder(1)};
    // The slide list's first text has a field; the field does not carry over to the second.
    slide.outlineTexts = {u"Page *", u"*"};
    slide.outlineSlideNumberFields = {{5}};
    PptSlidePlan hidden = slide;
    hidden.hidden = true;

    // Slide records stored in another order than the slide list's.
    const Presentation read =
        readFile(writePptFile(PptDeckPlan::of({slide, hidden, slide}, {4, 2, 3})));
    ASSERT_EQ(read.slides.size(), 3u);
    for (std::size_t i = 0; i < read.slides.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string number = std::to_string(i + 1);
        const auto& shapes = read.slides[i].shapes;
        ASSERT_EQ(shapes.size(), 4u);
        EXPECT_EQ(shapes[0].text,
                  "Slide " + number + " of 3*\r" + number + u8(u8"\U0001F600 ") + number + " x");
        EXPECT_EQ(shapes[1].text, "p." + number);
        EXPECT_EQ(shapes[2].text, "Page " + number);
        EXPECT_EQ(shapes[3].text, "*");
    }
}

TEST(PptReader, ReadsEmptyDecksAndSlides) {
    EXPECT_TRUE(readFile(writePptFile(PptDeckPlan{})).slides.empty());
    const Presentation read = readFile(writePptFile(PptDeckPlan::of({PptSlidePlan{}})));
    ASSERT_EQ(read.slides.size(), 1u);
    EXPECT_TRUE(read.slides[0].shapes.empty());
}

TEST(PptReader, GivesAPlaceholderWithoutItsSlideListTextAnEmptyText) {
    PptSlidePlan slide;
    slide.outlineTexts = {u"only one"};
    slide.shapes = {PptShapePlan::placeholder(1), PptShapePlan::placeholder(0xFFFFFFFF)};
    const Presentation read = readFile(writePptFile(PptDeckPlan::of({slide})));
    for (const auto& shape : read.slides.at(0).shapes) {
        EXPECT_TRUE(shape.hasTextFrame);
        EXPECT_EQ(shape.text, "");
    }
}

TEST(PptReader, TakesTheNewestEditOfAnIncrementallySavedDeck) {
    PptDeckStreams streams =
        buildPptDeck(PptDeckPlan::of({slideWithText(u"old first"), slideWithText(u"kept")}));
    const std::uint32_t firstEdit = streams.newestEdit;

    // Second save: slide 2 (persist id 2) rewritten; the stale record stays in the stream.
    const std::uint32_t rewritten =
        streams.document.append(pptSlideContainer(slideWithText(u"new first")));
    const std::uint32_t secondEdit =
        streams.document.appendEdit({{2, rewritten}}, PptEditPlan::after(firstEdit));

    // Third save: a new document record listing a third slide, added as persist id 4.
    const PptSlidePlan added = slideWithText(u"added");
    const PptSlidePlan placeholderPlan;
    const std::uint32_t addedOffset = streams.document.append(pptSlideContainer(added));
    const std::uint32_t newDocument = streams.document.append(
        pptDocumentContainer({{2, &placeholderPlan}, {3, &placeholderPlan}, {4, &added}}));
    const std::uint32_t thirdEdit = streams.document.appendEdit(
        {{1, newDocument}, {4, addedOffset}}, PptEditPlan::after(secondEdit));

    const Presentation read =
        readStreams(pptCurrentUserStream(thirdEdit), streams.document.bytes());
    ASSERT_EQ(read.slides.size(), 3u);
    EXPECT_EQ(read.slides[0].shapes.at(0).text, "new first");
    EXPECT_EQ(read.slides[1].shapes.at(0).text, "kept");
    EXPECT_EQ(read.slides[2].shapes.at(0).text, "added");

    // The current user record still naming the second save gives that state.
    const Presentation older =
        readStreams(pptCurrentUserStream(secondEdit), streams.document.bytes());
    ASSERT_EQ(older.slides.size(), 2u);
    EXPECT_EQ(older.slides[0].shapes.at(0).text, "new first");
}

TEST(PptReader, ReadsSlidesThatShareOneSlideRecord) {
    PptDeckStreams streams = buildPptDeck(PptDeckPlan::of({slideWithText(u"shared")}));
    const PptSlidePlan plan;
    std::vector<std::pair<std::uint32_t, const PptSlidePlan*>> list(50, {2, &plan});
    const std::uint32_t document = streams.document.append(pptDocumentContainer(list));
    const std::uint32_t edit =
        streams.document.appendEdit({{1, document}}, PptEditPlan::after(streams.newestEdit));
    const Presentation read = readStreams(pptCurrentUserStream(edit), streams.document.bytes());
    ASSERT_EQ(read.slides.size(), 50u);
    EXPECT_EQ(read.slides[49].shapes.at(0).text, "shared");
}

TEST(PptReader, RefusesEncryptedDecks) {
    const PptDeckStreams plain = buildPptDeck(PptDeckPlan::of({slideWithText(u"secret")}));
    EXPECT_EQ(
        failureOf(packPptFile(pptCurrentUserStream(plain.newestEdit, kPptEncryptedHeaderToken),
                              plain.document.bytes())),
        ReadFailure::PasswordProtected);

    // An encrypted document names its encryption session in the newest edit.
    PptDeckStreams streams = buildPptDeck(PptDeckPlan::of({slideWithText(u"secret")}));
    const std::uint32_t session = streams.document.append(pptContainer(0x2F14, {}));
    PptEditPlan encrypted = PptEditPlan::after(streams.newestEdit);
    encrypted.encryptionSessionPersistId = 7;
    const std::uint32_t edit = streams.document.appendEdit({{7, session}}, encrypted);
    EXPECT_EQ(failureOf(packPptFile(pptCurrentUserStream(edit), streams.document.bytes())),
              ReadFailure::PasswordProtected);

    // An encrypted Office Open XML package wrapped in a compound file.
    const Bytes package = writeCompoundFile({{"EncryptionInfo", Bytes(200, std::byte{1})},
                                             {"EncryptedPackage", Bytes(5000, std::byte{2})}})
                              .bytes;
    try {
        readFile(package);
        FAIL() << "an encrypted package was read";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::PasswordProtected);
        EXPECT_STREQ(error.what(), "The file is password protected.");
    }
}

TEST(PptReader, RefusesCompoundFilesThatAreNoPresentation) {
    const Bytes document = writeCompoundFile({{"WordDocument", Bytes(6000, std::byte{0})}}).bytes;
    try {
        readFile(document);
        FAIL() << "a word processing file was read";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::NotAPresentation);
        EXPECT_STREQ(error.what(), "The file is not a presentation this program can read.");
    }
}

TEST(PptReader, CountsSlideNumbersFromTheDecksFirstSlideNumber) {
    PptShapePlan numbered = PptShapePlan::textBox(u"Page *");
    numbered.slideNumberFields = {5};
    PptSlidePlan slide;
    slide.shapes = {numbered};
    PptDeckPlan deck = PptDeckPlan::of({slide, slide});
    deck.settings.firstSlideNumber = 10;
    const Presentation read = readFile(writePptFile(deck));
    ASSERT_EQ(read.slides.size(), 2u);
    EXPECT_EQ(read.slides[0].shapes.at(0).text, "Page 10");
    EXPECT_EQ(read.slides[1].shapes.at(0).text, "Page 11");
    deck.settings.firstSlideNumber = 0;
    EXPECT_EQ(readFile(writePptFile(deck)).slides.at(1).shapes.at(0).text, "Page 1");
}

// Footer, header and date fields show what the header and footer settings give: the slide's
// own when it has them, else the document's for slides; the header comes from the notes and
// handouts settings. Dates are the fixed text, or now in the field's or the settings' format.
TEST(PptReader, ShowsHeaderFooterAndDateFieldsAsTheSlideShowsThem) {
    using Field = PptFieldPlan::Kind;
    PptShapePlan footer = PptShapePlan::textBox(u"* | * | * | *");
    footer.fields = {
        {Field::Footer, 0}, {Field::HeaderFooterDate, 4}, {Field::Header, 8}, {Field::Date, 12, 1}};
    PptShapePlan times = PptShapePlan::byteTextBox("*;*;*;*");
    times.fields = {
        {Field::Date, 0, 8}, {Field::Date, 2, 200}, {Field::RtfDate, 4}, {Field::Date, 6, 4}};
    PptSlidePlan inherits;
    inherits.shapes = {footer, times};
    // The slide list's texts have fields too.
    inherits.outlineTexts = {u"Contact: *"};
    inherits.outlineFields = {{{Field::Footer, 9}}};
    inherits.shapes.push_back(PptShapePlan::placeholder(0));
    PptSlidePlan own = inherits;
    own.headersFooters =
        PptHeadersFootersPlan{0, 0x04, u"Summer 2001", std::nullopt, u"own@example.org"};

    PptDeckPlan deck = PptDeckPlan::of({inherits, own});
    deck.settings.slideHeadersFooters =
        PptHeadersFootersPlan{3, 0x02, u"never shown", std::nullopt, u"sales@example.com"};
    deck.settings.notesHeadersFooters =
        PptHeadersFootersPlan{0, 0, std::nullopt, u"Handout header", std::nullopt};
    const PptDeckStreams streams = buildPptDeck(deck);
    const host::FieldDateTime now{2026, 7, 4, 6, 13, 5, 9};
    const Presentation read =
        host::readPowerPointDocument(pptCurrentUserStream(streams.newestEdit),
                                     streams.document.bytes(), {}, [&] { return now; });
    ASSERT_EQ(read.slides.size(), 2u);
    const auto& first = read.slides[0].shapes;
    EXPECT_EQ(first.at(0).text,
              "sales@example.com | July 4, 2026 | Handout header | Saturday, July 4, 2026");
    EXPECT_EQ(first.at(1).text, "7/4/2026 1:05:09 PM;7/4/2026;7/4/2026;4-Jul-26");
    EXPECT_EQ(first.at(2).text, "Contact: sales@example.com");
    const auto& second = read.slides[1].shapes;
    EXPECT_EQ(second.at(0).text,
              "own@example.org | Summer 2001 | Handout header | Saturday, July 4, 2026");
    EXPECT_EQ(second.at(2).text, "Contact: own@example.org");

    // Without any settings the fields show nothing, and the date fields today's date.
    const PptDeckStreams bare = buildPptDeck(PptDeckPlan::of({inherits}));
    const Presentation plain = host::readPowerPointDocument(
        pptCurrentUserStream(bare.newestEdit), bare.document.bytes(), {}, [&] { return now; });
    EXPECT_EQ(plain.slides.at(0).shapes.at(0).text, " | 7/4/2026 |  | Saturday, July 4, 2026");
}

// A current user stream as PowerPoint 95 wrote it: a length, then what it counts.
Bytes oldCurrentUserStream() {
    const Bytes data = patternBytes(20, 9);
    return pptConcat({pptU32(static_cast<std::uint32_t>(data.size())), data});
}

TEST(PptReader, ReadsThePowerPoint97CopyOfADeckSavedForBothVersions) {
    const PptDeckStreams streams =
        buildPptDeck(PptDeckPlan::of({slideWithText(u"one"), slideWithText(u"two")}));
    // The root holds the PowerPoint 95 streams, which this reader cannot read.
    const Bytes file =
        writeCompoundFile(
            {{"PowerPoint Document", patternBytes(6000, 1)},
             {"Current User", oldCurrentUserStream()},
             {"PP97_DUALSTORAGE/PowerPoint Document", streams.document.bytes()},
             {"PP97_DUALSTORAGE/Current User", pptCurrentUserStream(streams.newestEdit)},
             {"PP97_DUALSTORAGE/Pictures", patternBytes(100, 2)}})
            .bytes;
    const Presentation read = readFile(file);
    ASSERT_EQ(read.slides.size(), 2u);
    EXPECT_EQ(read.slides[1].shapes.at(0).text, "two");
}

TEST(PptReader, SaysThatAFileSavedByPowerPoint95OrEarlierIsNotRead) {
    const std::vector<Bytes> oldFiles{
        // PowerPoint 95: its document stream with the old current user stream.
        writeCompoundFile({{"PowerPoint Document", patternBytes(6000, 1)},
                           {"Current User", oldCurrentUserStream()}})
            .bytes,
        // PowerPoint 4.0: one stream of its own.
        writeCompoundFile({{"PP40", patternBytes(6000, 1)}}).bytes,
        writeCompoundFile(
            {{"PowerPoint Document", patternBytes(6000, 1)}, {"PP40", patternBytes(100, 1)}})
            .bytes,
        // A dual storage without the PowerPoint 97 copy in it.
        writeCompoundFile({{"PowerPoint Document", patternBytes(6000, 1)},
                           {"Current User", oldCurrentUserStream()},
                           {"PP97_DUALSTORAGE/Pictures", patternBytes(100, 2)}})
            .bytes,
    };
    for (std::size_t i = 0; i < oldFiles.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            readFile(oldFiles[i]);
            ADD_FAILURE() << "an old file was read";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.kind(), ReadFailure::NotAPresentation);
            EXPECT_NE(std::string(error.what()).find("saved by PowerPoint 95 or earlier"),
                      std::string::npos)
                << error.what();
        }
    }
}

}  // namespace
}  // namespace quorvane::testing
