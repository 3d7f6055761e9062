// OpenDocument texts a slide shows from elsewhere: its master page's shapes, charts and
// embedded documents in frames, and review comments; each only when asked for.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "host/reader/presentation_reader.h"
#include "tests/support/metafile_writer.h"
#include "tests/support/object_writer.h"
#include "tests/support/odp_writer.h"

namespace quorvane::testing {
namespace {

using host::IncludedKinds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Each slide's included texts as "kind shape [source]: text".
std::vector<std::vector<std::string>> includedOf(const OdpDeck& deck, std::string_view kinds) {
    // The limits start from their defaults and only the included kinds change, so every other cap
    // stays as ReadLimits sets it.
    host::ReadLimits limits;
    // Kinds come as a comma-separated list such as "masters,groups,notes"; a kind left out of the
    // list adds nothing to a slide's included texts.
    limits.include = IncludedKinds::parse(kinds);
    const std::string bytes = writeOdp(deck);
    const host::Presentation presentation =
        host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())), limits);
    std::vector<std::vector<std::string>> slides;
    for (const host::Slide& slide : presentation.slides) {
        // One vector is added per slide even when the slide includes nothing, so the outer vector
        // lines up with the slides and a slide with no included texts matches IsEmpty().
        std::vector<std::string>& lines = slides.emplace_back();
        for (const host::IncludedText& text : slide.included) {
            lines.push_back(
                std::string(host::includedKindName(text.kind)) + " " + std::to_string(text.shape) +
                (text.source.empty() ? "" : " [" + text.source + "]") + ": " + text.text);
        }
    }
    return slides;
}

// Builds a draw:page named "p": its draw:style-name picks the drawing-page style, and its
// draw:master-page-name names the master page it shows. Passing "dp3" together with
// contentWithPages hides that master's shapes on this page.
std::string page(std::string_view master, std::string_view style, std::string_view shapes) {
    return "<draw:page draw:name=\"p\" draw:style-name=\"" + std::string(style) +
           "\" draw:master-page-name=\"" + std::string(master) + "\">" + std::string(shapes) +
           "</draw:page>";
}

// content.xml whose style "dp3" hides the master page's shapes, as a page's "Show background
// objects" switched off writes it.
std::string contentWithPages(const std::string& pages) {
    std::string content = odpContentXml("<office:presentation>" + pages + "</office:presentation>");
    const std::string hiding =
        "<style:style style:name=\"dp3\" style:family=\"drawing-page\">"
        "<style:drawing-page-properties presentation:background-objects-visible=\"false\"/>"
        "</style:style>";
    // The insertion point is the closing tag of office:automatic-styles, so odpContentXml must
    // write that element; if find returned npos, insert would throw std::out_of_range.
    content.insert(content.find("</office:automatic-styles>"), hiding);
    return content;
}

std::string masterPage(std::string_view name, std::string_view shapes) {
    return "<style:master-page style:name=\"" + std::string(name) + "\">" + std::string(shapes) +
           "</style:master-page>";
}

// Wraps the given master pages in an office:document-styles root for styles.xml, reusing the
// attributes that odpContentXml("") writes on its content root.
std::string stylesWithMasters(const std::string& masters) {
    // The content's namespace declarations serve the styles part too.
    std::string styles = odpContentXml("");
    // open is where the content root starts, declarations lies just past its name and close is its
    // first '>', so substr(declarations, close - declarations) is exactly the root's attribute
    // list; whatever stands before the root is kept as the prefix.
    const std::size_t open = styles.find("<office:document-content");
    const std::size_t declarations = open + std::string("<office:document-content").size();
    const std::size_t close = styles.find('>', declarations);
    return styles.substr(0, open) + "<office:document-styles" +
           styles.substr(declarations, close - declarations) + "><office:master-styles>" + masters +
           "</office:master-styles></office:document-styles>";
}

// Page one uses master "Hidden" with style dp3, so that master's text is dropped. Page three
// shares master "Default" with page two yet is expected to be empty, so a master's shapes are
// given only on the first slide that uses it. The master's title placeholder never appears, and
// master texts carry shape 0.
TEST(OdpShownElsewhere, MasterPagesGiveTheirOwnShapesOnceUnlessThePageHidesThem) {
    OdpDeck deck;
    deck.parts["styles.xml"] = stylesWithMasters(
        masterPage("Default", odpPlaceholderFrame("title", odpParagraphs("prompt@example.com")) +
                                  odpTextFrame(odpParagraphs("logo@example.com")) +
                                  odpGroup({odpTextFrame(odpParagraphs("grouped@example.com"))})) +
        masterPage("Hidden", odpTextFrame(odpParagraphs("hidden@example.com"))));
    deck.parts["content.xml"] =
        contentWithPages(page("Hidden", "dp3", odpTextFrame(odpParagraphs("own"))) +
                         page("Default", "dp1",
                              odpTextFrame(odpParagraphs("own")) + "<presentation:notes>" +
                                  odpTextFrame(odpParagraphs("note")) + "</presentation:notes>") +
                         page("Default", "dp1", ""));

    // With "masters" alone, the frame grouped on the master stays out and the notes are not read.
    EXPECT_THAT(
        includedOf(deck, "masters"),
        ElementsAre(IsEmpty(), ElementsAre("masters 0 [master page Default]: logo@example.com"),
                    IsEmpty()));
    // Groups on a master page are read as the slide's own are; its notes master is never read.
    EXPECT_THAT(includedOf(deck, "masters,groups,notes"),
                ElementsAre(IsEmpty(),
                            ElementsAre("masters 0 [master page Default]: logo@example.com",
                                        "masters 0 [master page Default]: grouped@example.com",
                                        "notes 0: note"),
                            IsEmpty()));
    // All other kinds together still give no master text, because a master's shapes come only
    // through "masters".
    EXPECT_THAT(includedOf(deck, "tables,groups,notes,links,charts,objects,comments"),
                ElementsAre(IsEmpty(), ElementsAre("notes 0: note"), IsEmpty()));
}

TEST(OdpShownElsewhere, CommentsGiveWhatAPersonReadsAfterTheNotes) {
    // The first comment uses the officeooo namespace and the reply uses office:annotation, and
    // both are read. Creator and date are not part of the text, and the paragraphs within one
    // comment are joined by a carriage return.
    const std::string annotation =
        "<officeooo:annotation xmlns:officeooo=\"http://openoffice.org/2009/office\">"
        "<dc:creator>ann@sign-in.example</dc:creator><dc:date>2024-03-01T10:00:00</dc:date>"
        "<text:p>Ask bob@example.com</text:p><text:p>today</text:p></officeooo:annotation>";
    const std::string reply =
        "<office:annotation><dc:creator>Bob</dc:creator><text:p>done</text:p></office:annotation>";
    OdpDeck deck;
    deck.pages.push_back(OdpPage{{odpTextFrame(odpParagraphs("own"))},
                                 false,
                                 odpTextFrame(odpParagraphs("note")),
                                 annotation + reply});
    // Notes come before comments on the slide, and each comment is its own entry with shape 0.
    EXPECT_THAT(includedOf(deck, "comments,notes"),
                ElementsAre(ElementsAre("notes 0: note", "comments 0: Ask bob@example.com\rtoday",
                                        "comments 0: done")));
    // Without "comments" in the list, the annotations add nothing.
    EXPECT_THAT(includedOf(deck, "notes"), ElementsAre(ElementsAre("notes 0: note")));
}

// A chart document with a title, an axis title and one data row holding a string cell and a float
// cell of value 3. Only the two titles and the string cell are expected among its texts.
std::string chartContent() {
    return odpContentXml(
        "<office:chart xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\">"
        "<chart:chart><chart:title><text:p>Leads by chart@example.com</text:p></chart:title>"
        "<chart:plot-area><chart:axis><chart:title><text:p>Month</text:p></chart:title>"
        "</chart:axis></chart:plot-area>"
        "<table:table><table:table-rows><table:table-row>"
        "<table:table-cell office:value-type=\"string\"><text:p>cat@example.com</text:p>"
        "</table:table-cell><table:table-cell office:value-type=\"float\" office:value=\"3\">"
        "<text:p>3</text:p></table:table-cell></table:table-row></table:table-rows>"
        "</table:table></chart:chart></office:chart>");
}

// A frame holding the object link, either draw:object or the element passed in such as
// draw:object-ole, plus a draw:image that points to a replacement picture of the same name under
// ObjectReplacements/.
std::string objectFrame(std::string_view object, std::string_view element = "draw:object") {
    return "<draw:frame><" + std::string(element) + " xlink:href=\"./" + std::string(object) +
           "\"/><draw:image xlink:href=\"./ObjectReplacements/" + std::string(object) +
           "\"/></draw:frame>";
}

// Shape numbers are one-based positions among the slide's own shapes. The object frames at
// positions 2, 3 and 4 give shapes 2, 3 and 4, while texts from a master page or notes carry 0.
TEST(OdpShownElsewhere, ChartsAndEmbeddedDocumentsStandAtTheirFramesPlace) {
    OdpDeck deck;
    deck.pages.push_back(OdpPage{
        {odpTextFrame(odpParagraphs("first")), objectFrame("Object 1"), objectFrame("Object 2"),
         objectFrame("Object 3", "draw:object-ole"), odpTextFrame(odpParagraphs("last"))}});
    // Object 1 is a chart, so it answers to "charts"; Object 2 is a text document, so it answers
    // to "objects".
    deck.parts["Object 1/content.xml"] = chartContent();
    deck.parts["Object 2/content.xml"] =
        odpContentXml("<office:text><text:p>Write to doc@example.com</text:p></office:text>");
    // An object of another program, whose replacement picture draws its text.
    deck.parts["Object 3"] = "not a storage this reader knows";
    // Object 3's bytes are not a storage the reader knows, so its text comes from this EMF, and
    // the source names the replacement part instead of the object.
    deck.parts["ObjectReplacements/Object 3"] =
        EmfWriter().extTextOutW("ole@example.com", 10, 10).finish();

    EXPECT_THAT(includedOf(deck, "charts"),
                ElementsAre(ElementsAre("charts 2 [Object 1]: Leads by chart@example.com",
                                        "charts 2 [Object 1]: Month",
                                        "charts 2 [Object 1]: cat@example.com")));
    EXPECT_THAT(
        includedOf(deck, "objects"),
        ElementsAre(ElementsAre("objects 3 [Object 2]: Write to doc@example.com",
                                "objects 4 [ObjectReplacements/Object 3]: ole@example.com")));
    // Every other kind leaves these frames out. The text frames "first" and "last" are the slide's
    // own shapes, not included texts.
    EXPECT_THAT(includedOf(deck, "tables,groups,notes,links,masters,comments"),
                ElementsAre(IsEmpty()));
}

// An object of another program holding a workbook that names no shown range gives every cell
// of its sheet, even one far outside what it shows: its replacement picture, when it draws text,
// is what a person sees.
TEST(OdpShownElsewhere, AWorkbookNamingNoShownRangeGivesItsReplacementPicture) {
    WorkbookPlan unsized;
    // Two cells far apart, A1 in row 1 and Z400 in row 400, each naming a shared string by its
    // index.
    unsized.sharedStrings = {"cell@example.com", "far-away@example.com"};
    unsized.sheets = {{{1, {{"A1", "s", "0"}}}, {400, {{"Z400", "s", "1"}}}}};
    struct Case {
        const char* name;
        std::string picture;
        std::vector<std::string> expected;
    };
    // The first case expects the replacement picture's drawn text in place of the cells. In the
    // second case the EMF draws nothing, so the reader falls back to every cell, with the object
    // itself as the source.
    const std::vector<Case> cases = {
        {"a picture that draws text",
         EmfWriter().extTextOutW("shown@example.com", 10, 10).finish(),
         {"objects 1 [ObjectReplacements/Object 1]: shown@example.com"}},
        {"a picture without text: every cell",
         EmfWriter().finish(),
         {"objects 1 [Object 1]: cell@example.com", "objects 1 [Object 1]: far-away@example.com"}},
    };
    for (const Case& c : cases) {
        OdpDeck deck;
        deck.pages.push_back(OdpPage{{objectFrame("Object 1", "draw:object-ole")}});
        // The workbook bytes are wrapped by oleStorage under the name "Package".
        deck.parts["Object 1"] = oleStorage(writeWorkbook(unsized), "Package");
        deck.parts["ObjectReplacements/Object 1"] = c.picture;
        EXPECT_THAT(includedOf(deck, "objects"),
                    ElementsAre(::testing::ElementsAreArray(c.expected)))
            << c.name;
    }
}

// Chart texts count against maxShapesPerSlide. Fifty rows of one cell each exceed the cap of 20,
// so reading must throw a ReadError of kind TooLarge instead of returning.
TEST(OdpShownElsewhere, AChartWithMoreTextsThanASlideMayHoldIsRefused) {
    std::string cells;
    for (int i = 0; i < 50; ++i) {
        cells +=
            "<table:table-row><table:table-cell><text:p>c</text:p></table:table-cell>"
            "</table:table-row>";
    }
    OdpDeck deck;
    deck.pages.push_back(OdpPage{{objectFrame("Object 1")}});
    deck.parts["Object 1/content.xml"] =
        odpContentXml("<office:chart><table:table>" + cells + "</table:table></office:chart>");
    host::ReadLimits limits;
    limits.include = IncludedKinds::parse("charts");
    limits.maxShapesPerSlide = 20;
    const std::string bytes = writeOdp(deck);
    try {
        host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())), limits);
        // FAIL records a fatal failure and returns from the test body, so reaching this line means
        // no exception was thrown.
        FAIL() << "a chart beyond the cap was read";
    } catch (const host::ReadError& error) {
        EXPECT_EQ(error.kind(), host::ReadFailure::TooLarge);
        EXPECT_THAT(error.what(), ::testing::HasSubstr("a chart holds more than 20 texts"));
    }
}

}  // namespace
}  // namespace quorvane::testing

namespace quorvane::testing {
namespace {

// Recognition as a test wants it: each picture's bytes give the text the test set for them.
class FakePictureTexts final : public host::PictureTexts {
  public:
    // Turns the picture's bytes into a string key, records it in seen so a test can check which
    // pictures reached recognition and in what order, and reports the picture as read with "seen
    // in " plus the key. For example, the bytes "card" give "seen in card".
    host::PictureReading read(std::span<const std::uint8_t> bytes) override {
        const std::string key(bytes.begin(), bytes.end());
        seen.push_back(key);
        return host::PictureReading{host::PictureReading::Outcome::Read, "seen in " + key, ""};
    }
    // Grows across calls; a test clears it when it needs a fresh record.
    std::vector<std::string> seen;
};

std::string imageFrame(std::string_view href) {
    return "<draw:frame><draw:image xlink:href=\"" + std::string(href) + "\"/></draw:frame>";
}

// The missing.png frame has no part and gives nothing. The .wmf never reaches recognition but
// gives the text it draws. The source of grouped.png drops the "./" that begins its link.
TEST(OdpPictures, PicturesGiveTheirTextAtTheirPlaceAndMetafilesTheirDrawnText) {
    OdpDeck deck;
    deck.parts["styles.xml"] =
        stylesWithMasters(masterPage("Default", imageFrame("Pictures/logo.png")));
    deck.parts["content.xml"] = contentWithPages(
        page("Default", "dp1",
             odpTextFrame(odpParagraphs("own")) + imageFrame("Pictures/card.png") +
                 odpGroup({imageFrame("./Pictures/grouped.png")}) +
                 imageFrame("Pictures/chart.wmf") + imageFrame("Pictures/missing.png")));
    deck.parts["Pictures/logo.png"] = "logo";
    deck.parts["Pictures/card.png"] = "card";
    deck.parts["Pictures/grouped.png"] = "grouped";
    deck.parts["Pictures/chart.wmf"] = WmfWriter().textOut("drawn@example.com", 10, 10).finish();

    FakePictureTexts recognition;
    // Each call writes the deck again and reads it with the same recognizer, so seen keeps growing
    // across calls until it is cleared.
    const auto read = [&](std::string_view kinds) {
        host::ReadLimits limits;
        limits.include = IncludedKinds::parse(kinds);
        limits.pictures = &recognition;
        const std::string bytes = writeOdp(deck);
        const host::Presentation presentation = host::readPresentationBytes(
            std::as_bytes(std::span(bytes.data(), bytes.size())), limits);
        std::vector<std::string> lines;
        for (const host::IncludedText& text : presentation.slides.at(0).included) {
            lines.push_back(std::string(host::includedKindName(text.kind)) + " " +
                            std::to_string(text.shape) + " [" + text.source + "]: " + text.text);
        }
        return lines;
    };
    EXPECT_THAT(read("pictures"),
                ElementsAre("pictures 2 [Pictures/card.png]: seen in card",
                            "pictures 4 [Pictures/chart.wmf]: drawn@example.com"));
    // Only card.png reaches recognition: the grouped and master pictures need their own kinds, and
    // the metafile is read without recognition.
    EXPECT_THAT(recognition.seen, ElementsAre("card"));
    // The master page's picture comes after the slide's own pictures and carries shape 0.
    EXPECT_THAT(read("pictures,groups,masters"),
                ElementsAre("pictures 2 [Pictures/card.png]: seen in card",
                            "pictures 3 [Pictures/grouped.png]: seen in grouped",
                            "pictures 4 [Pictures/chart.wmf]: drawn@example.com",
                            "pictures 0 [master page Default]: seen in logo"));
    // Cleared so the next check sees only what the "all" read passes to recognition.
    recognition.seen.clear();
    EXPECT_THAT(read("all"), IsEmpty());
    EXPECT_THAT(recognition.seen, IsEmpty());
}

}  // namespace
}  // namespace quorvane::testing
