// OpenDocument packages made to harm: each is refused quickly with a description, or read
// within the caps; never a crash, a hang or memory beyond the limits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "host/odp/odp_package.h"
#include "host/reader/presentation_reader.h"
#include "host/zip/zip_package.h"
#include "tests/support/odp_writer.h"
#include "tests/support/wider_hostile_decks.h"

namespace quorvane::testing {
namespace {

using host::ReadFailure;
using ::testing::HasSubstr;

// Feeds OpenDocument packages built to be hostile through readPresentationBytes and checks that
// each is either read within its ReadLimits or refused with a ReadError of the expected kind whose
// description holds given words. expectRefused is the shared check, and repeat, packageWithShapes
// and nestedSpans build oversized markup from small pieces. The cases cover inflated size and
// ratio, nesting depth of spans, lists and groups, repeated spaces, counts of slides, shapes and
// elements, entity definitions, truncated and randomly damaged bytes, the wider reading of charts,
// comments and links, and objects that embed themselves. Several tests move a single cap and show
// the same package read at the cap and refused one step below it.
host::Presentation readBytes(const std::string& bytes, const host::ReadLimits& limits = {}) {
    return host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())),
                                       limits);
}

// Expects the package to be refused with `kind` and a description holding `words`.
void expectRefused(const std::string& bytes, ReadFailure kind, const std::string& words,
                   const host::ReadLimits& limits = {}) {
    // Reaching the next line means no ReadError was thrown, which is itself the failure; an
    // exception of any other type escapes and fails the test.
    try {
        readBytes(bytes, limits);
        ADD_FAILURE() << "the package was read";
    } catch (const host::ReadError& error) {
        EXPECT_EQ(error.kind(), kind) << error.what();
        EXPECT_THAT(error.what(), HasSubstr(words));
    }
}

std::string repeat(const std::string& piece, std::size_t times) {
    std::string result;
    // Reserving first avoids repeated regrowth, which matters because some cases repeat a piece
    // two hundred thousand times.
    result.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        result += piece;
    }
    return result;
}

// A package whose only page holds the given shape markup.
std::string packageWithShapes(const std::vector<std::string>& shapes) {
    OdpDeck deck;
    deck.pages.push_back({shapes});
    return writeOdp(deck);
}

// Spans nested `levels` deep inside the paragraph of a text frame.
std::string nestedSpans(std::size_t levels) {
    // Every opening span gets its closing tag, so the markup stays well-formed and only its depth
    // can cause a refusal.
    return odpTextFrame("<text:p>" + repeat("<text:span>", levels) + "deep@example.com" +
                        repeat("</text:span>", levels) + "</text:p>");
}

TEST(OdpHostileInput, HugeMimetypeIsRefusedAfterItsFirstBytes) {
    OdpDeck deck;
    // 8 << 20 adds 8 MiB of spaces after the real media type, so inflating the whole entry would
    // be the cost this test rules out.
    deck.mimetype += std::string(8 << 20, ' ');
    const std::string bytes = writeOdp(deck);
    const host::ReadLimits limits;
    auto package =
        host::ZipPackage::openBuffer(std::as_bytes(std::span(bytes.data(), bytes.size())), limits);
    // Inspection alone must see through the padded entry, and bytesRead is checked only after it
    // so the count reflects what inspection inflated.
    EXPECT_EQ(host::inspectOdfPackage(package, limits).kind, host::OdfPackageKind::NotOpenDocument);
    // One byte more than a media type may take, and no more, was inflated.
    EXPECT_EQ(package.bytesRead(), 257u);
    expectRefused(bytes, ReadFailure::NotAPresentation, "not a presentation");
}

TEST(OdpHostileInput, ContentThatInflatesBeyondThePartCapIsTooLarge) {
    // Four MiB of spaces pack into very little, so the stored part is small while it unpacks past
    // the 1 MiB part cap set below.
    const std::string paragraph = "<text:p>" + std::string(4 << 20, ' ') + "x</text:p>";
    host::ReadLimits limits;
    limits.maxPartBytes = 1 << 20;

    expectRefused(packageWithShapes({odpTextFrame(paragraph)}), ReadFailure::TooLarge,
                  "unpacks to more than", limits);
}

TEST(OdpHostileInput, ContentWithAnInflationRatioBeyondTheCapIsTooLarge) {
    // Two MiB of spaces against a ratio cap of 50 with the floor lowered to 64 KiB: the part is
    // far above the floor and repetitive text packs much better than 50 to one, so the ratio
    // refusal applies.
    const std::string paragraph = "<text:p>" + std::string(2 << 20, ' ') + "x</text:p>";
    host::ReadLimits limits;
    limits.ratioFloorBytes = 64 << 10;
    limits.maxInflateRatio = 50;

    expectRefused(packageWithShapes({odpTextFrame(paragraph)}), ReadFailure::TooLarge,
                  "times its packed size", limits);
}

TEST(OdpHostileInput, ParagraphNestingIsCappedAtTheDepthLimitExactly) {
    // The paragraph sits at depth 7 (document, body, presentation, page, frame, text box, p),
    // so 249 spans reach depth 256, the cap.
    const host::Presentation atCap = readBytes(packageWithShapes({nestedSpans(249)}));
    EXPECT_EQ(atCap.slides.at(0).shapes.at(0).text, "deep@example.com");

    // One more span puts the paragraph one level past the cap, and 100000 levels are refused with
    // the same description instead of crashing.
    expectRefused(packageWithShapes({nestedSpans(250)}), ReadFailure::TooLarge,
                  "nested too deeply");
    expectRefused(packageWithShapes({nestedSpans(100000)}), ReadFailure::TooLarge,
                  "nested too deeply");
}

TEST(OdpHostileInput, DeeplyNestedListsAreTooLarge) {
    // Each level opens both a list and a list item, so 5000 levels nest 10000 elements deep, far
    // past the cap.
    const std::string lists = repeat("<text:list><text:list-item>", 5000) + "<text:p>x</text:p>" +
                              repeat("</text:list-item></text:list>", 5000);
    expectRefused(packageWithShapes({odpTextFrame(lists)}), ReadFailure::TooLarge,
                  "nested too deeply");
}

TEST(OdpHostileInput, DeeplyNestedGroupsAreRefusedWithoutRecursion) {
    // Two hundred thousand levels would exhaust the stack if each level were handled by a
    // recursive call, so a plain refusal shows they are not; 200 levels stay under the cap.
    const std::string groups = repeat("<draw:g>", 200000) + repeat("</draw:g>", 200000);
    expectRefused(packageWithShapes({groups}), ReadFailure::TooLarge, "nested too deeply");
    const std::string within = repeat("<draw:g>", 200) + repeat("</draw:g>", 200);
    const host::Presentation presentation = readBytes(packageWithShapes({within}));
    // Groups nested inside one another come back as the single outer group, so the page lists one
    // shape.
    ASSERT_EQ(presentation.slides.at(0).shapes.size(), 1u);
    EXPECT_EQ(presentation.slides[0].shapes[0].kind, host::ShapeKind::Group);
}

TEST(OdpHostileInput, RepeatedSpacesAreCappedPerElementPerShapeAndPerFile) {
    // 2,000 elements of 1,000 spaces each: more than one shape may ask for.
    const std::string manySpaces =
        "<text:p>" + repeat("<text:s text:c=\"4000000000\"/>", 2000) + "</text:p>";
    // The refusal must name repeated spaces, which shows the requested counts are measured against
    // a budget rather than spaces being produced until memory runs out.
    expectRefused(packageWithShapes({odpTextFrame(manySpaces)}), ReadFailure::TooLarge,
                  "repeated spaces");

    // Each shape stays within its own budget; together they exceed the file's.
    const std::string someSpaces =
        "<text:p>" + repeat("<text:s text:c=\"1000\"/>", 300) + "</text:p>";
    host::ReadLimits limits;
    limits.maxPartBytes = 2 << 20;
    const std::string package =
        packageWithShapes(std::vector<std::string>(10, odpTextFrame(someSpaces)));
    // Ten shapes each ask for 300 × 1000 = 300,000 spaces, 3,000,000 in all, which is more than a
    // 2 MiB part cap of 2,097,152 bytes allows.
    expectRefused(package, ReadFailure::TooLarge, "repeated spaces", limits);

    // Only maxPartBytes changes between the refusal and this reading, so the file-wide space
    // budget follows that cap: 4 MiB is 4,194,304, above the 3,000,000 spaces.
    limits.maxPartBytes = 4 << 20;
    const host::Presentation withinBudget = readBytes(package, limits);
    // The tenth shape holds exactly its 300,000 spaces, so nothing was cut to fit the budget.
    EXPECT_EQ(withinBudget.slides.at(0).shapes.at(9).text.size(), 300'000u);
}

TEST(OdpHostileInput, SlideAndShapeCountsAreCapped) {
    OdpDeck deck;
    for (int i = 0; i < 4; ++i) {
        deck.pages.push_back({{odpImageFrame(), odpImageFrame(), odpImageFrame()}});
    }
    const std::string package = writeOdp(deck);

    // Four pages of three images read exactly at caps of 4 and 3; lowering either cap by one
    // refuses, and the message repeats the cap's value.
    host::ReadLimits limits;
    limits.maxSlides = 4;
    limits.maxShapesPerSlide = 3;
    EXPECT_EQ(readBytes(package, limits).slides.size(), 4u);

    limits.maxSlides = 3;
    expectRefused(package, ReadFailure::TooLarge, "more than 3 slides", limits);

    limits.maxSlides = 4;
    limits.maxShapesPerSlide = 2;
    expectRefused(package, ReadFailure::TooLarge, "more than 2 shapes", limits);
}

TEST(OdpHostileInput, ContentWithTooManyElementsIsTooLarge) {
    host::ReadLimits limits;
    limits.maxXmlNodes = 1000;
    // Five hundred shapes alone stay under 1000, so the refusal shows the count covers every
    // element of the content, not only shapes.
    expectRefused(packageWithShapes(std::vector<std::string>(500, odpImageFrame())),
                  ReadFailure::TooLarge, "XML elements", limits);
}

TEST(OdpHostileInput, EntityDefinitionsAreNeverExpanded) {
    // Each entity lN is ten copies of the one before, so l9 would expand to 10^9 copies of 'lol';
    // the reader must leave it unexpanded, keeping the text under 100 bytes, or refuse the content
    // as corrupt.
    std::string laughs = "<!DOCTYPE d [<!ENTITY l0 \"lol\">";
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"" +
                  repeat("&l" + std::to_string(i - 1) + ";", 10) + "\">";
    }
    laughs += "]>";
    std::string content = odpContentXml(
        "<office:presentation><draw:page><draw:frame><draw:text-box><text:p>&l9;</text:p>"
        "</draw:text-box></draw:frame></draw:page></office:presentation>");
    // A DOCTYPE must come before the root element, so it is inserted right before the
    // document-content start tag.
    content.insert(content.find("<office:document-content"), laughs);
    OdpDeck deck;
    deck.parts["content.xml"] = content;

    try {
        const host::Presentation presentation = readBytes(writeOdp(deck));
        EXPECT_LT(presentation.slides.at(0).shapes.at(0).text.size(), 100u);
    } catch (const host::ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::Corrupt) << error.what();
    }
}

TEST(OdpHostileInput, TruncatedAndDamagedPackagesAreReadOrRefused) {
    OdpDeck deck;
    deck.pages.push_back({{odpTextFrame(odpParagraphs("one@example.com\rtwo  three")),
                           odpGroup({odpImageFrame()}), odpTableFrame({{"a", "b"}})}});
    deck.pages.push_back({{odpDrawingShape("draw:custom-shape", odpParagraphs("shape"))}, true});
    const std::string package = writeOdp(deck);

    // Every seventh prefix is tried, from empty up to just short of the whole package; reading it
    // or throwing ReadError both pass, and anything else fails the test.
    for (std::size_t length = 0; length < package.size(); length += 7) {
        try {
            readBytes(package.substr(0, length));
        } catch (const host::ReadError&) {
        }
    }
    // A fixed seed gives the same 500 rounds of four random byte changes on every run, so a
    // failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> position(0, package.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 500; ++round) {
        std::string damaged = package;
        for (int flips = 0; flips < 4; ++flips) {
            damaged[position(random)] = static_cast<char>(value(random));
        }
        try {
            readBytes(damaged);
        } catch (const host::ReadError& error) {
            // A refusal must carry a real sentence, so a description of 20 characters or fewer
            // fails.
            EXPECT_GT(std::string(error.what()).size(), 20u);
        }
    }
}

TEST(OdpHostileInput, WiderReadingMeetsTheCapsWithADescription) {
    struct Case {
        const char* name;
        std::string deck;
        host::ReadLimits limits;
        const char* words;
    };
    // Each limit set lowers one cap for the cases below it: 20 shapes, 1 MB parts or 64 KiB of
    // text.
    host::ReadLimits fewShapes;
    fewShapes.maxShapesPerSlide = 20;
    host::ReadLimits smallParts;
    smallParts.maxPartBytes = 1 << 20;
    host::ReadLimits littleText;
    // 64 << 10 is 65536, the figure the text-cap message must repeat, just as 1 << 20 is reported
    // as 1 MB.
    littleText.maxTextBytes = 64 << 10;
    const Case cases[] = {
        {"crowded master page", odpCrowdedMaster(30), fewShapes, "more than 20 shapes"},
        {"chart of many rows", odpChartWithRows(50), fewShapes,
         "a chart holds more than 20 texts or more text than can be read"},
        {"chart beyond the part cap", odpChartWithRows(20'000), smallParts,
         "one of its parts unpacks to more than 1 MB"},
        {"more annotations than shapes", odpAnnotations(30), fewShapes,
         "a slide has more than 20 comments"},
        {"more links than shapes", odpLinks(30), fewShapes, "a slide has more than 20 links"},
        {"annotation beyond the text cap", odpComment(100 << 10), littleText,
         "more than 65536 bytes of text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::ReadLimits limits = c.limits;
        limits.include = host::IncludedKinds::all();
        // With every included kind read, the lowered cap must refuse the deck; with none included
        // the same bytes read as one slide.
        expectRefused(c.deck, ReadFailure::TooLarge, c.words, limits);
        // The exact reading never opens those parts.
        limits.include = {};
        EXPECT_EQ(readBytes(c.deck, limits).slides.size(), 1u);
    }
    // An annotation lives in the page's own content, so the part cap meets it in any reading.
    expectRefused(odpComment(2 << 20), ReadFailure::TooLarge,
                  "one of its parts unpacks to more than 1 MB", smallParts);
}

TEST(OdpHostileInput, ObjectsNamingThemselvesOrNestedDeepAreReadOneLevelDeep) {
    host::ReadLimits limits;
    limits.include = host::IncludedKinds::all();
    // Each deck embeds objects that name themselves or nest packages or folders 50 deep; exactly
    // one object text must come back, so reading stops after one level instead of looping or
    // descending further.
    for (const std::string& deck :
         {odpSelfEmbedding(), odpNestedPackages(50), odpNestedFolders(50)}) {
        const host::Presentation presentation = readBytes(deck, limits);
        std::vector<std::string> objects;
        for (const host::IncludedText& text : presentation.slides.at(0).included) {
            if (text.kind == host::IncludedKind::Object) {
                objects.push_back(text.text);
            }
        }
        // The embedded presentation's own page, never what it embeds in turn.
        EXPECT_THAT(objects, ::testing::ElementsAre("hostile@example.com"));
    }
}

}  // namespace
}  // namespace quorvane::testing
