// Office Open XML text in pictures: picture shapes, picture fills, the background picture and
// pictures in groups, each read through the run's recognition only when pictures are asked for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/model/picture_texts.h"
#include "host/ooxml/ooxml_picture_texts.h"
#include "host/reader/presentation_reader.h"
#include "tests/support/deck_writer.h"
#include "tests/support/metafile_writer.h"
#include "tests/support/remembering_picture_texts.h"
#include "tests/support/temp_dir.h"

namespace quorvane::testing {
namespace {

using host::IncludedKinds;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Recognises every picture as "seen in <its bytes>"; bytes starting with "bad" are refused.
class FakePictureTexts final : public host::PictureTexts {
  public:
    // Records the key before deciding, so refused pictures show up in seen as well, which the test
    // of a refusal relies on; a refusal carries an empty text and a reason, a reading the text and
    // an empty reason.
    host::PictureReading read(std::span<const std::uint8_t> bytes) override {
        const std::string key(bytes.begin(), bytes.end());
        seen.push_back(key);
        if (key.starts_with("bad")) {
            return {host::PictureReading::Outcome::Refused, "", "the picture is damaged"};
        }
        return {host::PictureReading::Outcome::Read, "seen in " + key, ""};
    }
    // Keys in call order with repeats kept, so counting one key tells how often the same bytes
    // were handed over.
    std::vector<std::string> seen;
};

// Declares the a, r and p prefixes and opens p:cSld; each caller closes p:cSld and p:sld itself.
const std::string kSlideOpen =
    "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
    "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld>";

// Every picture shape carries the same cNvPr id, so the shape numbers the tests expect come from
// places in the tree, not from ids.
std::string pictureShape(const std::string& id) {
    return "<p:pic><p:nvPicPr><p:cNvPr id=\"9\" name=\"p\"/><p:cNvPicPr/><p:nvPr/></p:nvPicPr>"
           "<p:blipFill><a:blip r:embed=\"" +
           id + "\"/></p:blipFill><p:spPr/></p:pic>";
}

// A plain shape whose spPr carries a picture fill, together with its own text body.
std::string filledShape(const std::string& id, const std::string& text) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"8\" name=\"s\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
           "<p:spPr><a:blipFill><a:blip r:embed=\"" +
           id + "\"/></a:blipFill></p:spPr><p:txBody><a:bodyPr/><a:p><a:r><a:t>" + text +
           "</a:t></a:r></a:p></p:txBody></p:sp>";
}

std::string textShape(const std::string& text) {
    return "<p:sp><p:nvSpPr><p:cNvPr id=\"7\" name=\"t\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr>"
           "<p:spPr/><p:txBody><a:bodyPr/><a:p><a:r><a:t>" +
           text + "</a:t></a:r></a:p></p:txBody></p:sp>";
}

// Members go after the group's own properties, in the order given.
std::string groupShape(const std::string& members) {
    return "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"6\" name=\"g\"/><p:cNvGrpSpPr/><p:nvPr/>"
           "</p:nvGrpSpPr><p:grpSpPr/>" +
           members + "</p:grpSp>";
}

// Every media part is related as "image" under ppt/media/ with the same content type, whatever its
// name; the .wmf part too.
RelatedPart media(std::string id, std::string name, std::string content) {
    return RelatedPart{std::move(id), "image", "ppt/media/" + std::move(name), std::move(content),
                       "image/png"};
}

// A slide with a background picture, a text box, a picture, a filled shape, a group holding a
// picture and a text box, a metafile picture, a refused picture and a picture whose part is
// missing; the first picture is shown twice.
DeckPlan picturesDeck() {
    SlidePlan slide;
    // The background sits in p:bg outside p:spTree. The tree's children, counted from 1, are: own
    // text 1, card 2, fill 3, group 4, metafile 5, refused 6, missing 7, card again 8; the
    // expected lines use these numbers, with the background as shape 0.
    slide.rawXml =
        kSlideOpen +
        "<p:bg><p:bgPr><a:blipFill><a:blip r:embed=\"rIdBg\"/></a:blipFill></p:bgPr></p:bg>"
        "<p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
        "</p:nvGrpSpPr><p:grpSpPr/>" +
        textShape("own text") + pictureShape("rIdCard") + filledShape("rIdFill", "filled") +
        groupShape(textShape("grouped text") + pictureShape("rIdGrouped")) +
        pictureShape("rIdChart") + pictureShape("rIdBad") + pictureShape("rIdMissing") +
        pictureShape("rIdCard") + "</p:spTree></p:cSld></p:sld>";
    // No entry is given for rIdMissing, so that picture's relationship leads nowhere; the content
    // of rIdBad starts with "bad", so the fake refuses it.
    slide.related = {
        media("rIdBg", "bg.png", "background"),
        media("rIdCard", "card.png", "card"),
        media("rIdFill", "fill.png", "fill"),
        media("rIdGrouped", "grouped.png", "grouped"),
        media("rIdChart", "chart.wmf", WmfWriter().textOut("drawn@example.com", 10, 10).finish()),
        media("rIdBad", "bad.png", "bad bytes")};
    slide.notes = "notes@example.com";
    DeckPlan deck;
    deck.slides = {slide};
    return deck;
}

// The slide's included texts as "kind shape [group path] source: text".
std::vector<std::string> includedOf(const DeckPlan& deck, std::string_view kinds,
                                    host::PictureTexts* pictures, std::size_t slide = 0) {
    // Each call builds its own limits, so the kinds and the recognition apply to this one reading
    // only.
    host::ReadLimits limits;
    limits.include = IncludedKinds::parse(kinds);
    limits.pictures = pictures;
    const std::string bytes = writeDeck(deck);
    const host::Presentation presentation =
        host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())), limits);
    std::vector<std::string> lines;
    // Formats each text as kind, shape, group path and source; for example the grouped picture
    // gives "pictures 4 [/2] /ppt/media/grouped.png: seen in grouped", the group being shape 4 and
    // the picture its second member.
    for (const host::IncludedText& text : presentation.slides.at(slide).included) {
        std::string path;
        // Members are joined as "/1/2" and so on; a text outside any group gives "[]".
        for (int member : text.groupPath) {
            path += "/" + std::to_string(member);
        }
        lines.push_back(std::string(host::includedKindName(text.kind)) + " " +
                        std::to_string(text.shape) + " [" + path + "] " + text.source + ": " +
                        text.text);
    }
    return lines;
}

TEST(OoxmlPictures, EachPictureGivesItsTextAtItsPlaceAsTheKindsAsk) {
    struct Case {
        std::string kinds;
        std::vector<std::string> included;
    };
    // With pictures alone the group's picture gives nothing, so groups must be asked for too. The
    // refused picture 6 and the missing one 7 give no line, card appears at 2 and at 8 with one
    // text, and the background comes after the tree's pictures; with groups the grouped text comes
    // before its sibling picture.
    const std::vector<Case> cases = {
        {"pictures",
         {"pictures 2 [] /ppt/media/card.png: seen in card",
          "pictures 3 [] /ppt/media/fill.png: seen in fill",
          "pictures 5 [] /ppt/media/chart.wmf: drawn@example.com",
          "pictures 8 [] /ppt/media/card.png: seen in card",
          "pictures 0 [] /ppt/media/bg.png: seen in background"}},
        {"pictures,groups,notes",
         {"pictures 2 [] /ppt/media/card.png: seen in card",
          "pictures 3 [] /ppt/media/fill.png: seen in fill", "groups 4 [/1] : grouped text",
          "pictures 4 [/2] /ppt/media/grouped.png: seen in grouped",
          "pictures 5 [] /ppt/media/chart.wmf: drawn@example.com",
          "pictures 8 [] /ppt/media/card.png: seen in card",
          "pictures 0 [] /ppt/media/bg.png: seen in background", "notes 0 [] : notes@example.com"}},
    };
    for (const Case& c : cases) {
        FakePictureTexts recognition;
        EXPECT_THAT(includedOf(picturesDeck(), c.kinds, &recognition), ElementsAreArray(c.included))
            << c.kinds;
        // Each media part is read once per file, a metafile never by the recognition, and a
        // refused picture leaves the rest of the deck read.
        EXPECT_EQ(std::count(recognition.seen.begin(), recognition.seen.end(), "card"), 1)
            << c.kinds;
        // The refused bytes were handed over, and the lines after shape 6 are still expected
        // above.
        EXPECT_THAT(recognition.seen, ::testing::Contains("bad bytes")) << c.kinds;
        // The metafile's text appears in the results yet never came from the recognition.
        EXPECT_THAT(recognition.seen,
                    ::testing::Not(::testing::Contains(::testing::HasSubstr("drawn@example.com"))));
    }
}

TEST(OoxmlPictures, WithoutPicturesNoPictureByteIsRead) {
    FakePictureTexts recognition;
    // Every other kind, with a recognition at hand.
    const std::vector<std::string> included = includedOf(picturesDeck(), "all", &recognition);
    // "all" is expected to give no pictures line, even with a recognition given.
    for (const std::string& line : included) {
        EXPECT_FALSE(line.starts_with("pictures")) << line;
    }
    // Pictures asked for, but no recognition given: nothing read either.
    EXPECT_THAT(includedOf(picturesDeck(), "pictures", nullptr), IsEmpty());
}

TEST(OoxmlPictures, PicturesOfAnUnchangedFileAreKnownByTheirPlace) {
    const TempDir folder;
    host::ReadLimits limits;
    limits.include = IncludedKinds::parse("pictures,groups");
    FakePictureTexts fake;
    // Wraps the fake so repeated readings of one file can be served without handing bytes to it;
    // lookups and decks count what the wrapper did.
    RememberingPictureTexts recognition(fake);
    limits.pictures = &recognition;
    const auto texts = [&](const std::string& path) {
        std::vector<std::string> lines;
        const host::Presentation presentation = host::readPresentationFile(path, limits);
        for (const host::IncludedText& text : presentation.slides.at(0).included) {
            lines.push_back(text.source + ": " + text.text);
        }
        return lines;
    };
    const std::string path = folder.write("deck.pptx", writeDeck(picturesDeck()));
    const std::vector<std::string> first = texts(path);
    // Five byte reads: background, card once, fill, grouped and the refused bytes; the missing
    // picture gives none.
    EXPECT_EQ(fake.seen.size(), 5u);  // the metafile is read as it is drawn
    // Kept to show that the second reading makes no lookup at all.
    const std::size_t lookups = recognition.lookups;
    EXPECT_EQ(texts(path), first);
    EXPECT_EQ(fake.seen.size(), 5u);  // not one picture byte read again
    // Nor looked up one by one: the deck's memo put them back.
    EXPECT_EQ(recognition.lookups, lookups);
    // One memo is kept, for the one file.
    EXPECT_EQ(recognition.decks.size(), 1u);
    // Drops the last entry of that memo; the reading after it must still give the same lines
    // without handing any byte to the fake.
    recognition.decks.begin()->second.pop_back();  // a memo torn when it was written
    EXPECT_EQ(texts(path), first);
    EXPECT_EQ(fake.seen.size(), 5u);

    DeckPlan changed = picturesDeck();
    // Changes the card's bytes, so the file is no longer the one remembered and the new bytes must
    // reach the fake.
    changed.slides[0].related[1].content = "another card";
    folder.write("deck.pptx", writeDeck(changed));
    texts(path);
    EXPECT_THAT(fake.seen, Contains("another card"));
    // Read from memory, a package has no place to remember.
    const std::string bytes = writeDeck(picturesDeck());
    // Cleared so the count below covers only the reading from memory, which again hands over all
    // five.
    fake.seen.clear();
    host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())), limits);
    EXPECT_EQ(fake.seen.size(), 5u);
}

TEST(OoxmlPictures, OnlySlidesThatCanNamePicturesAreWalkedAgain) {
    // Built with an explicit length of 16 so the embedded NUL bytes are kept; a constructor
    // without a length would stop at the first NUL.
    const std::string utf16("<\0p\0:\0s\0l\0d\0/\0>\0", 16);
    struct Case {
        std::string markup;
        const char* kinds;
        bool walked;
    };
    // A slide with text only needs no second walk even with masters asked for; one with a picture
    // does. showMasterSp="0" needs one only when masters are asked for too. The UTF-16 part, after
    // its byte-order mark, is always walked.
    const std::vector<Case> cases = {
        {kSlideOpen + textShape("no picture") + "</p:cSld></p:sld>", "pictures,masters", false},
        {kSlideOpen + pictureShape("rId1") + "</p:cSld></p:sld>", "pictures", true},
        {"<p:sld showMasterSp=\"0\"/>", "pictures,masters", true},
        {"<p:sld showMasterSp=\"0\"/>", "pictures", false},
        {"\xFF\xFE" + utf16, "pictures", true},  // its names are not bytes a search finds
    };
    for (const Case& c : cases) {
        host::ReadLimits limits;
        limits.include = IncludedKinds::parse(c.kinds);
        EXPECT_EQ(host::ooxmlPartMayNamePictures(c.markup, limits), c.walked) << c.markup;
    }
}

TEST(OoxmlPictures, LayoutAndMasterPicturesComeWithTheirTextsOnTheFirstSlideShowingThem) {
    // A picture placeholder on the master; its picture is expected never to reach the recognition.
    const std::string placeholder =
        "<p:pic><p:nvPicPr><p:cNvPr id=\"5\" name=\"ph\"/><p:cNvPicPr/><p:nvPr><p:ph "
        "type=\"pic\"/></p:nvPr></p:nvPicPr><p:blipFill><a:blip r:embed=\"rIdPrompt\"/>"
        "</p:blipFill><p:spPr/></p:pic>";
    DeckPlan deck;
    deck.masterShapes = {rawShape(textShape("master text")), rawShape(pictureShape("rIdLogo")),
                         rawShape(placeholder)};
    deck.masterRelated = {media("rIdLogo", "logo.png", "logo"),
                          media("rIdPrompt", "prompt.png", "prompt")};
    deck.layoutShapes = {rawShape(pictureShape("rIdBadge"))};
    deck.layoutRelated = {media("rIdBadge", "emblem.png", "emblem")};
    SlidePlan first;
    first.shapes = {textBox("own")};
    first.notes = "notes@example.com";
    // Two identical slides: the layout's and master's texts and pictures are expected only with
    // the first, and the second gets its notes alone.
    deck.slides = {first, first};

    FakePictureTexts recognition;
    // Order expected: master text, master picture, layout picture, then notes.
    EXPECT_THAT(includedOf(deck, "pictures,masters,notes", &recognition),
                ElementsAre("masters 0 [] /ppt/slideMasters/slideMaster1.xml: master text",
                            "pictures 0 [] /ppt/media/logo.png: seen in logo",
                            "pictures 0 [] /ppt/media/emblem.png: seen in emblem",
                            "notes 0 [] : notes@example.com"));
    EXPECT_THAT(includedOf(deck, "pictures,masters,notes", &recognition, 1),
                ElementsAre("notes 0 [] : notes@example.com"));
    // Without masters the layout and master pictures are left out as well.
    EXPECT_THAT(includedOf(deck, "pictures,notes", &recognition),
                ElementsAre("notes 0 [] : notes@example.com"));
    EXPECT_THAT(recognition.seen, ::testing::Not(::testing::Contains("prompt")));

    // Put back from a deck's memo, every slide's texts are those a reading gives.
    const TempDir folder;
    const std::string path = folder.write("deck.pptx", writeDeck(deck));
    host::ReadLimits limits;
    limits.include = IncludedKinds::parse("pictures,masters,notes");
    FakePictureTexts fake;
    RememberingPictureTexts remembering(fake);
    limits.pictures = &remembering;
    // Each line starts with its slide's count of texts, so a change in how texts spread over
    // slides changes the lines.
    const auto slides = [&] {
        std::vector<std::string> lines;
        for (const host::Slide& slide : host::readPresentationFile(path, limits).slides) {
            for (const host::IncludedText& text : slide.included) {
                lines.push_back(std::to_string(slide.included.size()) + text.source + text.text);
            }
        }
        return lines;
    };
    const std::vector<std::string> read = slides();
    EXPECT_EQ(slides(), read);
    // Two pictures (logo and emblem), each read once over both readings; the second reading is
    // served by the memo.
    EXPECT_EQ(fake.seen.size(), 2u);
}

}  // namespace
}  // namespace quorvane::testing
