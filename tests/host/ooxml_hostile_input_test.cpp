// Damaged and hostile packages fail with a ReadError that says what is wrong, quickly and
// within the limits.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "tests/host/ooxml_test_support.h"
#include "tests/support/deck_writer.h"
#include "tests/support/wider_hostile_decks.h"
#include "tests/support/zip_writer.h"

namespace quorvane::testing {
namespace {

using host::ReadFailure;
using host::ReadLimits;

// Message fragments shared by several expectations. Each refusal's text must contain the named
// fragment.
constexpr const char* kNotAPresentation = "not a presentation this program can read";
constexpr const char* kCorrupt = "truncated or corrupt";

// The slide part is written verbatim from the given XML, so tests can hand over broken or unusual
// markup.
SlidePlan rawSlide(std::string xml) {
    SlidePlan slide;
    slide.rawXml = std::move(xml);
    return slide;
}

std::string deckWithRawSlide(std::string xml) {
    DeckPlan deck;
    deck.slides = {rawSlide(std::move(xml))};
    return writeDeck(deck);
}

// Opens a slide root with the three namespaces the slide markup uses. Tests append a body and the
// closing tag.
const std::string kSlideOpen =
    "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">";

TEST(OoxmlBadInput, ForeignContentIsNotAPresentation) {
    // Empty input gets a message of its own, not the generic one.
    EXPECT_READ_ERROR(readDeckBytes(""), ReadFailure::NotAPresentation, "empty");
    EXPECT_READ_ERROR(readDeckBytes("Hello, this is plain text."), ReadFailure::NotAPresentation,
                      kNotAPresentation);
    // An archive that holds no package relationships at all is foreign, not corrupt.
    EXPECT_READ_ERROR(readDeckBytes(writeZip({{"notes.txt", "ops@example.com"}})),
                      ReadFailure::NotAPresentation, kNotAPresentation);
    // A word processing package: the main part is there, but it is no presentation.
    EXPECT_READ_ERROR(
        readDeckBytes(writeZip(
            {{"_rels/.rels",
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
              "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
              "</Relationships>"},
             {"word/document.xml",
              "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
              "main\"><w:body/></w:document>"}})),
        ReadFailure::NotAPresentation, kNotAPresentation);
}

TEST(OoxmlBadInput, TruncatedOrDamagedZipIsCorrupt) {
    const std::string deck = simplePptx({{"a@example.com"}, {"b@example.com"}});
    // Cuts the valid deck after 4 bytes, after 100 bytes, at half and 10 bytes short of its end.
    // Each cut must read as damage.
    for (std::size_t keep : {std::size_t{4}, std::size_t{100}, deck.size() / 2, deck.size() - 10}) {
        SCOPED_TRACE(keep);
        EXPECT_READ_ERROR(readDeckBytes(deck.substr(0, keep)), ReadFailure::Corrupt, kCorrupt);
    }
    // A real entry signature followed by filler is corrupt rather than foreign.
    EXPECT_READ_ERROR(readDeckBytes(std::string("PK\x03\x04", 4) + std::string(200, 'x')),
                      ReadFailure::Corrupt, kCorrupt);
}

TEST(OoxmlBadInput, ChecksumMismatchIsCorrupt) {
    ZipWriter zip;
    zip.add(
        "_rels/.rels",
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>",
        true);
    std::string bytes = zip.finish();
    bytes[bytes.find("presentation.xml\"/>")] = 'P';  // still well-formed, no longer the data
    // The altered byte leaves the XML readable, so only the stored checksum can show the change.
    EXPECT_READ_ERROR(readDeckBytes(bytes), ReadFailure::Corrupt, "checksum");
}

TEST(OoxmlBadInput, MissingOrMisdirectedPartsAreCorrupt) {
    DeckPlan deck;
    deck.slides.resize(2);
    // The slide list still names slide 2, so its absence is named in the message.
    deck.omittedParts = {"ppt/slides/slide2.xml"};
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck)), ReadFailure::Corrupt,
                      "slide part /ppt/slides/slide2.xml is missing");

    deck.omittedParts = {"ppt/_rels/presentation.xml.rels"};
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck)), ReadFailure::Corrupt, "relationships");

    deck.omittedParts = {"ppt/presentation.xml"};
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck)), ReadFailure::Corrupt, "missing");

    deck.omittedParts = {};
    // The list's second entry names rId404, which is not among the relationships.
    deck.parts["ppt/presentation.xml"] =
        "<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId1\"/><p:sldId id=\"257\" r:id=\"rId404\"/>"
        "</p:sldIdLst></p:presentation>";
    // rId1 is the slide master: a slide list entry must lead to a slide.
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck)), ReadFailure::Corrupt, "not a slide");
    // Without master and layout, the refusal names an entry whose relationship does not exist.
    deck.withMasterAndLayout = false;
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck)), ReadFailure::Corrupt, "does not exist");
}

TEST(OoxmlBadInput, MalformedXmlIsCorrupt) {
    // The slide's elements are never closed.
    EXPECT_READ_ERROR(readDeckBytes(deckWithRawSlide(kSlideOpen + "<p:cSld><p:spTree>")),
                      ReadFailure::Corrupt, "slide1.xml is not well-formed XML");
    // A well-formed part with the wrong root element.
    EXPECT_READ_ERROR(readDeckBytes(deckWithRawSlide("<p:notASlide/>")), ReadFailure::Corrupt,
                      "is not a slide");
    // An empty slide part is refused as not well-formed.
    EXPECT_READ_ERROR(readDeckBytes(deckWithRawSlide("")), ReadFailure::Corrupt, "well-formed");
}

TEST(OoxmlBadInput, PartNamesDifferingOnlyInCaseAreAmbiguous) {
    DeckPlan deck;
    deck.slides.resize(1);
    // Adds a part whose name differs from the first slide's only in case, so a case-insensitive
    // lookup cannot pick one.
    deck.parts["PPT/Slides/Slide1.xml"] = "<p:sld/>";
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(deck)), ReadFailure::Corrupt,
                      "several parts are named");
}

TEST(OoxmlHostileInput, ZipBombPartsStopAtTheCaps) {
    // 3 MiB of one repeated byte packs very small, so it passes the ratio and size checks only if
    // they are missing.
    const std::string zeros(3 << 20, ' ');
    const std::string bomb = deckWithRawSlide(kSlideOpen + zeros + "</p:sld>");

    ReadLimits partCap;
    // With a 1 MiB part cap, the 3 MiB slide is refused while it unpacks.
    partCap.maxPartBytes = 1 << 20;
    EXPECT_READ_ERROR(readDeckBytes(bomb, partCap), ReadFailure::TooLarge,
                      "one of its parts unpacks to more than 1 MB");

    ReadLimits ratioCap;
    // With a 64 KiB floor and a ratio of 100, the same slide trips the ratio check instead.
    ratioCap.ratioFloorBytes = 64 << 10;
    ratioCap.maxInflateRatio = 100;
    EXPECT_READ_ERROR(readDeckBytes(bomb, ratioCap), ReadFailure::TooLarge,
                      "more than 100 times its packed size");

    // Each slide is small; together they pass the file's budget.
    DeckPlan many;
    // Eight slides of 200 KiB each: each one is small, but together they are 1600 KiB, past the 1
    // MiB budget below.
    for (int i = 0; i < 8; ++i) {
        many.slides.push_back(rawSlide(kSlideOpen + std::string(200 << 10, ' ') + "</p:sld>"));
    }
    ReadLimits budget;
    budget.maxTotalBytes = 1 << 20;
    EXPECT_READ_ERROR(readDeckBytes(writeDeck(many), budget), ReadFailure::TooLarge, "together");
    // Under the default limits, the same eight slides read.
    EXPECT_EQ(readDeckBytes(writeDeck(many)).slides.size(), 8u);
}

TEST(OoxmlHostileInput, MediaAreNeverInflated) {
    DeckPlan deck;
    deck.slides = {SlidePlan{.shapes = {picture(100), textBox("still read")}}};
    // Media that would unpack past the caps, one of them not even named by a slide.
    deck.parts["ppt/media/image1.jpeg"] = std::string(8 << 20, '\0');
    deck.parts["ppt/media/extra.jpeg"] = std::string(1 << 20, 'x');
    std::string bytes = writeDeck(deck);
    ReadLimits limits;
    limits.maxPartBytes = 1 << 20;
    limits.maxTotalBytes = 2 << 20;
    auto presentation = readDeckBytes(bytes, limits);
    EXPECT_EQ(presentation.slides.at(0).shapes.at(1).text, "still read");
}

TEST(OoxmlHostileInput, DirectoryDeclaringMillionsOfEntriesIsRefusedBeforeOpening) {
    // Encodes the value's low `width` bytes, least significant first.
    auto le = [](std::uint64_t value, int width) {
        std::string bytes;
        for (int i = 0; i < width; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
        return bytes;
    };
    // A lone entry header: its signature followed by 26 zero bytes.
    const std::string localHeader = std::string("PK\x03\x04", 4) + std::string(26, '\0');
    // A ZIP64 end record declaring 50,000,000 entries, with a directory size in proportion to that
    // count.
    const std::string zip64End = std::string("PK\x06\x06", 4) + le(44, 8) + le(45, 2) + le(45, 2) +
                                 le(0, 4) + le(0, 4) + le(50'000'000, 8) + le(50'000'000, 8) +
                                 le(50'000'000ull * 46, 8) + le(0, 8);
    // Points back at the ZIP64 record, which starts right after the entry header.
    const std::string locator =
        std::string("PK\x06\x07", 4) + le(0, 4) + le(localHeader.size(), 8) + le(1, 4);
    // A classic end record with every count and size at its maximum, which sends a reader to the
    // ZIP64 values.
    const std::string end = std::string("PK\x05\x06", 4) + le(0xFFFF, 2) + le(0xFFFF, 2) +
                            le(0xFFFF, 2) + le(0xFFFF, 2) + le(0xFFFFFFFF, 4) + le(0xFFFFFFFF, 4) +
                            le(0, 2);
    // The entry count alone must be refused, before any directory is read.
    EXPECT_READ_ERROR(readDeckBytes(localHeader + zip64End + locator + end), ReadFailure::TooLarge,
                      "entries");
}

TEST(OoxmlHostileInput, CountsAreCapped) {
    ReadLimits limits;
    limits.maxSlides = 2;
    EXPECT_READ_ERROR(readDeckBytes(simplePptx({{"a"}, {"b"}, {"c"}}), limits),
                      ReadFailure::TooLarge, "more than 2 slides");
    limits = {};
    limits.maxShapesPerSlide = 3;
    // Four shapes on one slide pass a cap of 3.
    EXPECT_READ_ERROR(readDeckBytes(simplePptx({{"a", "b", "c", "d"}}), limits),
                      ReadFailure::TooLarge, "more than 3 shapes");
    limits = {};
    limits.maxXmlNodes = 50;
    // A cap of 50 elements is exceeded by a small four-shape deck.
    EXPECT_READ_ERROR(readDeckBytes(simplePptx({{"a", "b", "c", "d"}}), limits),
                      ReadFailure::TooLarge, "XML elements");
    // Text counts across shapes and slides: 4 bytes in each of 3 shapes, 2 slides.
    limits = {};
    // Six shapes of 4 bytes make exactly 24 bytes, which passes. The cap is inclusive, so 23
    // fails.
    limits.maxTextBytes = 24;
    const std::string texts = simplePptx({{"abcd", "efgh", "ijkl"}, {"mnop", "qrst", "uvwx"}});
    EXPECT_EQ(readDeckBytes(texts, limits).slides.size(), 2u);
    limits.maxTextBytes = 23;
    EXPECT_READ_ERROR(readDeckBytes(texts, limits), ReadFailure::TooLarge,
                      "more than 23 bytes of text");
}

TEST(OoxmlHostileInput, DeepNestingIsRefusedWhereverItIs) {
    // Alternate content inside fallbacks is walked, so its nesting meets the cap.
    std::string nested;
    // 200 pairs give 400 open elements inside the shape tree, beyond the nesting cap.
    for (int i = 0; i < 200; ++i) {
        nested += "<mc:AlternateContent><mc:Fallback>";
    }
    for (int i = 0; i < 200; ++i) {
        nested += "</mc:Fallback></mc:AlternateContent>";
    }
    const std::string mc =
        " xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\"";
    const std::string slide =
        kSlideOpen + "<p:cSld" + mc + "><p:spTree>" + nested + "</p:spTree></p:cSld></p:sld>";
    EXPECT_READ_ERROR(readDeckBytes(deckWithRawSlide(slide)), ReadFailure::TooLarge,
                      "nested too deeply");

    // Markup the reader skips is nested within the same cap: the reader keeps the open
    // elements, so their number is what it bounds.
    std::string deep;
    // 100,000 unknown elements inside a picture: skipped content still counts against the depth
    // cap.
    for (int i = 0; i < 100'000; ++i) {
        deep += "<x>";
    }
    for (int i = 0; i < 100'000; ++i) {
        deep += "</x>";
    }
    EXPECT_READ_ERROR(
        readDeckBytes(deckWithRawSlide(kSlideOpen + "<p:cSld><p:spTree><p:pic>" + deep +
                                       "</p:pic></p:spTree></p:cSld></p:sld>")),
        ReadFailure::TooLarge, "nested too deeply");
}

TEST(OoxmlHostileInput, DocumentTypeDeclarationsAndEntitiesAreNotExpanded) {
    // Nine levels of ten references each: a billion "lol"s if anything expanded them.
    std::string laughs = "<!DOCTYPE p:sld [<!ENTITY lol0 \"lol\">";
    // Each level's entity refers ten times to the one below, so level 9 would expand to 10^9
    // copies.
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY lol" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            laughs += "&lol" + std::to_string(level - 1) + ";";
        }
        laughs += "\">";
    }
    laughs +=
        "<!ENTITY mail \"secret@example.com\">"
        "<!ENTITY file SYSTEM \"file:///etc/passwd\">]>";
    const std::string slide = laughs + kSlideOpen +
                              "<p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>&lol9;&mail;&file;"
                              "&amp;&#65;&#x42;</a:t></a:r></a:p></p:txBody></p:sp></p:spTree>"
                              "</p:cSld></p:sld>";
    // Reading must finish within two seconds, which no expansion of that size would allow.
    const auto started = std::chrono::steady_clock::now();
    auto presentation = readDeckBytes(deckWithRawSlide(slide));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    // Declared entities stay as written; only the predefined and numeric ones are expanded.
    EXPECT_EQ(presentation.slides.at(0).shapes.at(0).text, "&lol9;&mail;&file;&AB");
}

// Texts of one kind the wider reading took from the deck's slides.
std::vector<std::string> includedTexts(const host::Presentation& presentation,
                                       host::IncludedKind kind) {
    // Collects, across all slides, the included texts of one kind, in slide order.
    std::vector<std::string> texts;
    for (const host::Slide& slide : presentation.slides) {
        for (const host::IncludedText& text : slide.included) {
            if (text.kind == kind) {
                texts.push_back(text.text);
            }
        }
    }
    return texts;
}

TEST(OoxmlHostileInput, WiderReadingMeetsTheCapsWithADescription) {
    // One case per cap: the deck, the limits to apply and a message fragment.
    struct Case {
        const char* name;
        std::string deck;
        ReadLimits limits;
        const char* words;
    };
    ReadLimits fewShapes;
    fewShapes.maxShapesPerSlide = 20;
    ReadLimits smallParts;
    smallParts.maxPartBytes = 1 << 20;
    ReadLimits littleText;
    littleText.maxTextBytes = 64 << 10;
    // Each deck is built to pass just one cap, and only when the wider reading opens the parts the
    // exact reading skips.
    const Case cases[] = {
        {"crowded master and layout", pptxCrowdedMaster(30), fewShapes,
         "a slide layout or master has more than 20 shapes"},
        {"chart of many categories", pptxChartWithCategories(50), fewShapes,
         "a chart has more than 20 titles, labels and data texts"},
        {"comment part beyond the part cap", pptxComment(2 << 20), smallParts,
         "one of its parts unpacks to more than 1 MB"},
        {"comment beyond the text cap", pptxComment(100 << 10), littleText,
         "more than 65536 bytes of text"},
        {"objects nested 3 deep",
         pptxNestedObjects(3),
         {},
         "its embedded objects are nested more than 2 levels deep"},
        {"objects nested 50 deep",
         pptxNestedObjects(50),
         {},
         "its embedded objects are nested more than 2 levels deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadLimits limits = c.limits;
        // The wider reading must refuse the deck, with the case's description.
        limits.include = host::IncludedKinds::all();
        EXPECT_READ_ERROR(readDeckBytes(c.deck, limits), ReadFailure::TooLarge, c.words);
        // The exact reading never opens those parts.
        limits.include = {};
        EXPECT_EQ(readDeckBytes(c.deck, limits).slides.size(), 1u);
    }
}

TEST(OoxmlHostileInput, ObjectsNamingThemselvesOrNestedWithinTheCapAreReadOnce) {
    ReadLimits limits;
    // Every kind is included, so embedded objects are opened.
    limits.include = host::IncludedKinds::all();
    // The object that leads back to its own slide is no package; the copy of the deck is read
    // once, without following its own object (which holds nothing) any further.
    EXPECT_THAT(
        includedTexts(readDeckBytes(pptxSelfEmbedding(), limits), host::IncludedKind::Object),
        ::testing::ElementsAre("hostile@example.com"));
    // Two levels of nesting are within the cap, and each level's text is reported once.
    EXPECT_THAT(
        includedTexts(readDeckBytes(pptxNestedObjects(2), limits), host::IncludedKind::Object),
        ::testing::ElementsAre("hostile@example.com", "hostile@example.com"));
}

}  // namespace
}  // namespace quorvane::testing
