/*
 * Builds the benchmark corpus: makeCorpusDeck draws one deck from a seed and index with a single
 * CorpusRandom sequence, then plantForWiderReading adds addresses from a second generator so the
 * first deck stays unchanged. The deck is written either as a .pptx through writeCorpusPptx and
 * planPptxOnlyKinds, or as a .ppt through writeCorpusPpt. scannedTexts and textFrameTexts give,
 * for each slide, the texts a reader should hand the address scanner, in the same order the
 * writers place the shapes. Both writers and the scanner lists read the same CorpusSlide fields,
 * so a field added to one has to be added to all of them.
 */
#include "bench/corpus_deck.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "bench/corpus_text.h"
#include "tests/support/deck_writer.h"
#include "tests/support/metafile_writer.h"
#include "tests/support/object_writer.h"
#include "tests/support/ppt_writer.h"

namespace quorvane::bench {
namespace {

// Slide count is drawn between these bounds, inclusive; with at least 18 slides, contentPositions
// always has enough content slides for the at most four distinct positions it is asked for.
constexpr std::size_t kMinSlides = 18;
constexpr std::size_t kMaxSlides = 22;
// Picture sizes for the synthetic style; only the sizes are drawn here, and the bytes are made
// when a deck is written.
constexpr std::size_t kMinPictureBytes = 150 * 1024;
constexpr std::size_t kMaxPictureBytes = 450 * 1024;
// Smaller pictures for the realistic style, whose markup is heavier, so that a deck ends up about
// the same weight.
constexpr std::size_t kMinRealisticPictureBytes = 100 * 1024;
constexpr std::size_t kMaxRealisticPictureBytes = 300 * 1024;

// Splits a line into two or three runs at spaces, as a bold or coloured word splits a
// paragraph's runs in real decks.
CorpusParagraph splitIntoRuns(const std::string& line, CorpusRandom& random) {
    // Each later run starts at the space before it, so joining the runs rebuilds the line exactly.
    // For example, "Review the budget now" can split into "Review", " the budget", " now".
    CorpusParagraph runs;
    std::size_t start = 0;
    const std::size_t pieces = random.between(2, 3);
    for (std::size_t piece = 1; piece < pieces; ++piece) {
        // The search starts at least one character past the last cut, plus up to eleven more, so a
        // cut never lands on the space just used and runs vary in length.
        std::size_t cut = line.find(' ', start + 1 + random.below(12));
        // When the line has no further space, it stays in fewer runs than were drawn; the rest of
        // the line goes into the last run.
        if (cut == std::string::npos) {
            break;
        }
        runs.push_back(line.substr(start, cut - start));
        start = cut;
    }
    runs.push_back(line.substr(start));
    return runs;
}

// Turns one line into a paragraph, which is either a single run, runs split at spaces, or two
// halves around a "\v" line break. The draws happen in a fixed order: the line break first, then
// the split.
CorpusParagraph paragraphOf(std::string line, CorpusRandom& random) {
    if (random.chance(8)) {
        // A soft line break inside the paragraph.
        const std::size_t cut = line.rfind(' ', line.size() / 2);
        // A cut at 0 would leave the first half empty, so that case falls through to the other
        // shapes. The space at the cut is dropped, so frameText gives "\v" where the space was.
        if (cut != std::string::npos && cut > 0) {
            return {line.substr(0, cut), "\v", line.substr(cut + 1)};
        }
    }
    if (random.chance(15)) {
        return splitIntoRuns(line, random);
    }
    return {std::move(line)};
}

// A body frame holds three to six paragraphs, mostly bullets and otherwise sentences. Once in a
// while it gets one more paragraph from lookalikeLine.
CorpusFrame bodyFrame(TextMaker& text, CorpusRandom& random) {
    CorpusFrame frame;
    const std::size_t paragraphs = random.between(3, 6);
    for (std::size_t i = 0; i < paragraphs; ++i) {
        frame.push_back(paragraphOf(random.chance(70) ? text.bullet() : text.sentence(), random));
    }
    if (random.chance(5)) {
        frame.push_back({text.lookalikeLine()});
    }
    return frame;
}

// The first row is a fixed header. Each following row puts a team member's address in the Owner
// column, so every table holds addresses even before plantForWiderReading adds its Sign-off row.
std::vector<std::vector<std::string>> tableRows(TextMaker& text, CorpusRandom& random,
                                                const std::vector<Person>& team) {
    std::vector<std::vector<std::string>> rows{{"Item", "Owner", "Status"}};
    const std::size_t count = random.between(3, 6);
    for (std::size_t i = 0; i < count; ++i) {
        const Person& owner = random.pick(team);
        rows.push_back(
            {text.bullet(), owner.address, std::to_string(random.between(0, 100)) + "% done"});
    }
    return rows;
}

// The presenter's name, a two-line paragraph joined by "\v", and the presenter's address make
// three paragraphs in one text box.
CorpusSlide titleSlide(TextMaker& text, CorpusRandom& random, const Person& presenter) {
    CorpusSlide slide;
    slide.title = text.title();
    slide.textBoxes.push_back({{presenter.first + " " + presenter.last},
                               {"Project office", "\v", text.bullet()},
                               {presenter.address}});
    // The title slide is always number 1; content slides follow from 2 and the closing slide takes
    // the slide count.
    slide.number = 1;
    (void)random;
    return slide;
}

CorpusSlide closingSlide(TextMaker& text, CorpusRandom& random, const std::vector<Person>& team,
                         int number) {
    // The closing slide lists every team member's contact line and then the shared mailbox, all in
    // one text box after the title.
    CorpusSlide slide;
    slide.title = random.chance(50) ? "Thank you" : "Questions?";
    CorpusFrame contacts;
    for (const Person& who : team) {
        contacts.push_back({text.contactLine(who)});
    }
    contacts.push_back({"General enquiries: " + text.sharedMailbox()});
    slide.textBoxes.push_back(std::move(contacts));
    slide.number = number;
    return slide;
}

// Positions among the content slides [1, count - 2], distinct.
std::vector<std::size_t> contentPositions(CorpusRandom& random, std::size_t slides,
                                          std::size_t wanted) {
    // The set removes repeats, so the loop keeps drawing until it has `wanted` distinct positions.
    // Index 0 (title) and slides - 1 (closing) are never chosen. With 20 slides, positions come
    // from 1 to 18. The result is sorted ascending.
    std::set<std::size_t> chosen;
    while (chosen.size() < wanted) {
        chosen.insert(random.between(1, slides - 2));
    }
    return {chosen.begin(), chosen.end()};
}

// Decodes UTF-8 by its lead byte and writes UTF-16. Code points at or above U+10000 become a
// surrogate pair. Reserving utf8.size() units is enough, since every byte yields at most one unit.
std::u16string utf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::uint32_t code = lead;
        std::size_t length = 1;
        // The lead byte sets how many bytes the sequence has and keeps its payload bits; any byte
        // below 0xC0 is taken as a one-byte code.
        if (lead >= 0xF0) {
            code = lead & 0x07u;
            length = 4;
        } else if (lead >= 0xE0) {
            code = lead & 0x0Fu;
            length = 3;
        } else if (lead >= 0xC0) {
            code = lead & 0x1Fu;
            length = 2;
        }
        // Each continuation byte adds six bits. The bound on i + k stops the read at the end of
        // the input when a sequence is cut short.
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        }
        i += length;
        // For U+1F600, code becomes 0xF600. The high unit is 0xD800 + 0x3D = 0xD83D and the low
        // unit is 0xDC00 + 0x200 = 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

// Maps the frame's runs one to one onto the test writer's runs. A "\v" run becomes a line break
// element, so a reader gives it back as U+000B, as frameText does.
testing::ShapePlan pptxTextBox(const CorpusFrame& frame) {
    std::vector<testing::Paragraph> paragraphs;
    for (const CorpusParagraph& runs : frame) {
        testing::Paragraph& paragraph = paragraphs.emplace_back();
        for (const std::string& text : runs) {
            paragraph.push_back(text == "\v" ? testing::lineBreak() : testing::run(text));
        }
    }
    return testing::textBox(std::move(paragraphs));
}

testing::ShapePlan pptxLinkBox(const CorpusLink& link) {
    return testing::textBox({testing::Paragraph{testing::linkedRun(link.text, link.target)}});
}

// Bytes that do not compress, as the JPEG pictures of real decks.
testing::Bytes pictureBytes(std::size_t size, CorpusRandom& random) {
    // Filled in 8-byte steps from the generator. The last step copies only what is left: for 10
    // bytes, 8 are copied and then 2.
    testing::Bytes bytes(size);
    for (std::size_t at = 0; at < size; at += 8) {
        const std::uint64_t value = random.next();
        std::memcpy(bytes.data() + at, &value, std::min<std::size_t>(8, size - at));
    }
    return bytes;
}

// Addresses only the wider reading finds, from a generator of their own: the texts, pictures and
// markup drawn above stay what they were before these were planted.
void plantForWiderReading(CorpusDeck& deck, std::uint64_t seed, std::size_t index) {
    // The seed is mixed with a constant different from makeCorpusDeck's, so the two generators
    // differ for the same seed and index. Using index + 1 means deck 0 is mixed too.
    CorpusRandom random(seed ^ (0x8CB92BA72F3D8DD7ull * (index + 1)));
    TextMaker text(random);
    // Runs after makeCorpusDeck has built every slide, so tables and groups already exist; it only
    // adds to them or fills fields still empty.
    const std::size_t slideCount = deck.slides.size();
    for (CorpusSlide& slide : deck.slides) {
        if (!slide.table.empty()) {
            // Only slides that already have a table or group get a planted row or member. Whether
            // the last member nests is drawn here, so the first generator is not touched.
            slide.table.push_back({"Sign-off", text.plantedAddress("tables"), "pending"});
        }
        if (!slide.groupTexts.empty()) {
            slide.groupTexts.push_back("Coordinator: " + text.plantedAddress("groups"));
            slide.groupNestsLast = random.chance(50);
        }
    }
    for (std::size_t at : contentPositions(random, slideCount, 1)) {
        deck.slides[at].diagramNodes = {"Discover", "Decide", "Deliver",
                                        "Owner: " + text.plantedAddress("diagrams")};
    }
    // Speaker notes may go on any content slide, each with its own draw. A second paragraph,
    // separated by "\r", sometimes carries the planted address.
    for (std::size_t at = 1; at + 1 < slideCount; ++at) {
        if (!random.chance(35)) {
            continue;
        }
        std::string notes = text.sentence();
        if (random.chance(50)) {
            notes += "\rFollow up with " + text.plantedAddress("notes") + " after the session.";
        }
        deck.slides[at].notes = std::move(notes);
    }
    // One or two slides get a link. Its text never holds the address; only the target does, as
    // either a percent-encoded "mailto:" or one with a subject query.
    for (std::size_t at : contentPositions(random, slideCount, random.between(1, 2))) {
        const std::string address = text.plantedAddress("links");
        CorpusLink& link = deck.slides[at].link.emplace();
        link.text = "Book a review slot";
        if (random.chance(25)) {
            // Percent-encoded, as some programs write the whole address.
            std::string encoded = address;
            encoded.replace(encoded.find('@'), 1, "%40");
            link.target = "mailto:" + encoded;
        } else {
            link.target = "mailto:" + address + "?subject=Review";
        }
        // In both forms the scanner is given the bare address, not the target as written.
        link.scanned = address;
    }
    // The kinds added later, drawn last so that everything above stays as it was.
    deck.slides.front().masterTexts = {"Questions? Write to " + text.plantedAddress("masters")};
    // Chart texts are title, series name and three categories; chartPart reads them in that order.
    for (std::size_t at : contentPositions(random, slideCount, 1)) {
        deck.slides[at].chartTexts = {"Pipeline by region", "Leads", "North", "South",
                                      "Owner " + text.plantedAddress("charts")};
    }
    for (std::size_t at : contentPositions(random, slideCount, 1)) {
        // Exactly four cells, which workbook lays out in A1:B2.
        deck.slides[at].objectCells = {"Budget", "Contact", "2024", text.plantedAddress("objects")};
    }
    for (std::size_t at : contentPositions(random, slideCount, random.between(1, 2))) {
        deck.slides[at].comments = {"Please check the figures with " +
                                    text.plantedAddress("comments")};
    }
    // A separate position draw, so WordArt may share a slide with a chart, object or comments;
    // writeCorpusPpt writes it, and writeCorpusPptx does not.
    for (std::size_t at : contentPositions(random, slideCount, 1)) {
        deck.slides[at].wordArt = "Sign up: " + text.plantedAddress("wordart");
    }
}

}  // namespace

CorpusDeck makeCorpusDeck(std::uint64_t seed, std::size_t index, CorpusStyle style) {
    // Every choice in the deck comes from this one generator in a fixed order; moving or adding a
    // draw changes every deck that follows from that point.
    CorpusRandom random(seed ^ (0xD1B54A32D192ED03ull * (index + 1)));
    TextMaker text(random);
    // Both bounds are inclusive, so a deck has 18 to 22 slides including title and closing.
    const std::size_t slideCount = random.between(kMinSlides, kMaxSlides);

    std::vector<Person> team;
    const std::size_t teamSize = random.between(2, 4);
    for (std::size_t i = 0; i < teamSize; ++i) {
        // The team is made before any slide, and its first member presents the title slide.
        team.push_back(text.person());
    }

    CorpusDeck deck;
    deck.slides.push_back(titleSlide(text, random, team.front()));
    for (std::size_t i = 1; i + 1 < slideCount; ++i) {
        CorpusSlide& slide = deck.slides.emplace_back();
        // Content slide at index i shows number i + 1, so a slide's number always equals its
        // position plus one.
        slide.number = static_cast<int>(i + 1);
        slide.title = text.title();
        slide.hidden = random.chance(3);
        slide.textBoxes.push_back(bodyFrame(text, random));
        if (random.chance(40)) {
            // A second text box of one to three sentences, kept in textBoxes with the other boxes;
            // it is separate from the speaker notes that plantForWiderReading sets.
            CorpusFrame notes;
            const std::size_t sentences = random.between(1, 3);
            for (std::size_t k = 0; k < sentences; ++k) {
                notes.push_back(paragraphOf(text.sentence(), random));
            }
            slide.textBoxes.push_back(std::move(notes));
        }
        // A contact line from a team member or from someone new. Half the time it is added to the
        // last text box, which always exists because bodyFrame was pushed first.
        if (random.chance(30)) {
            // Someone from outside the team now and then: new addresses keep coming.
            const Person who = random.chance(60) ? random.pick(team) : text.person();
            if (random.chance(50)) {
                slide.textBoxes.back().push_back({text.contactLine(who)});
            } else {
                slide.textBoxes.push_back({{text.contactLine(who)}});
            }
        }
    }
    deck.slides.push_back(closingSlide(text, random, team, static_cast<int>(slideCount)));

    // Tables, groups and pictures go on positions drawn after all slides exist, so these draws
    // never affect the slide texts above.
    for (std::size_t at : contentPositions(random, slideCount, random.between(1, 2))) {
        deck.slides[at].table = tableRows(text, random, team);
    }
    for (std::size_t at : contentPositions(random, slideCount, random.between(1, 2))) {
        auto& members = deck.slides[at].groupTexts;
        members = {"Step 1: " + text.bullet(), "Step 2: " + text.bullet()};
        // Some groups also carry a team member's contact line as a third member.
        if (random.chance(30)) {
            members.push_back(text.contactLine(random.pick(team)));
        }
    }
    // One draw a picture in both styles, so the rest of the deck does not depend on the style.
    const bool realistic = style == CorpusStyle::Realistic;
    const std::size_t minBytes = realistic ? kMinRealisticPictureBytes : kMinPictureBytes;
    const std::size_t maxBytes = realistic ? kMaxRealisticPictureBytes : kMaxPictureBytes;
    // Each chosen slide gets exactly one picture, so a deck has two to four pictures.
    for (std::size_t at : contentPositions(random, slideCount, random.between(2, 4))) {
        deck.slides[at].pictureBytes.push_back(random.between(minBytes, maxBytes));
    }
    // Drawn after the pictures and before the planting step, so the markup choices do not depend
    // on the planted addresses.
    deck.markupSeed = random.next();
    plantForWiderReading(deck, seed, index);
    return deck;
}

// Paragraphs are joined with '\r' and runs are concatenated. For example, {{"a"},{"b","\v","c"}}
// gives "a\rb\vc", and an empty frame gives "".
std::string frameText(const CorpusFrame& frame) {
    std::string text;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (i > 0) {
            text += '\r';
        }
        for (const std::string& run : frame[i]) {
            text += run;
        }
    }
    return text;
}

std::vector<std::string> textFrameTexts(const CorpusSlide& slide) {
    // The order matches writeCorpusPptx: title, each text box, the link's text, then the
    // slide-number box last.
    std::vector<std::string> texts{slide.title};
    for (const CorpusFrame& frame : slide.textBoxes) {
        texts.push_back(frameText(frame));
    }
    if (slide.link) {
        texts.push_back(slide.link->text);
    }
    texts.push_back(std::to_string(slide.number));
    return texts;
}

std::vector<std::string> scannedTexts(const CorpusSlide& slide, const host::IncludedKinds& kinds,
                                      bool binary) {
    using host::IncludedKind;
    std::vector<std::string> texts = textFrameTexts(slide);
    // The number is taken off so that table, group and diagram texts can sit before it, matching
    // the shape order in both writers.
    const std::string number = texts.back();
    texts.pop_back();
    if (kinds.has(IncludedKind::Table)) {
        for (const auto& row : slide.table) {
            texts.insert(texts.end(), row.begin(), row.end());
        }
    }
    if (kinds.has(IncludedKind::Group)) {
        texts.insert(texts.end(), slide.groupTexts.begin(), slide.groupTexts.end());
    }
    if (kinds.has(IncludedKind::Diagram)) {
        texts.insert(texts.end(), slide.diagramNodes.begin(), slide.diagramNodes.end());
    }
    texts.push_back(number);
    const auto add = [&](IncludedKind kind, const std::vector<std::string>& more) {
        if (kinds.has(kind)) {
            texts.insert(texts.end(), more.begin(), more.end());
        }
    };
    // In a .ppt deck the chart is written as an embedded object, so its texts depend on the Object
    // kind rather than Chart.
    add(binary ? IncludedKind::Object : IncludedKind::Chart, slide.chartTexts);
    add(IncludedKind::Object, slide.objectCells);
    // WordArt is only written to .ppt decks, so it is listed only when `binary` is set.
    if (binary && kinds.has(IncludedKind::WordArt) && !slide.wordArt.empty()) {
        texts.push_back(slide.wordArt);
    }
    // After the shapes come the master texts, notes, comments and the link target, in that fixed
    // order, whatever order the slide's fields were filled in.
    add(IncludedKind::Master, slide.masterTexts);
    if (kinds.has(IncludedKind::Notes) && !slide.notes.empty()) {
        texts.push_back(slide.notes);
    }
    add(IncludedKind::Comment, slide.comments);
    if (kinds.has(IncludedKind::Link) && slide.link) {
        texts.push_back(slide.link->scanned);
    }
    return texts;
}

std::string writeCorpusPptx(const CorpusDeck& deck) {
    testing::DeckPlan plan;
    for (const CorpusSlide& slide : deck.slides) {
        testing::SlidePlan& out = plan.slides.emplace_back();
        out.hidden = slide.hidden;
        // Shapes are pushed in the same order scannedTexts lists them: title, text boxes, link,
        // table, group, diagram, pictures, and the number field.
        out.shapes.push_back(testing::textBox(slide.title));
        for (const CorpusFrame& frame : slide.textBoxes) {
            out.shapes.push_back(pptxTextBox(frame));
        }
        if (slide.link) {
            out.shapes.push_back(pptxLinkBox(*slide.link));
        }
        if (!slide.table.empty()) {
            out.shapes.push_back(testing::table(slide.table));
        }
        if (!slide.groupTexts.empty()) {
            std::vector<testing::ShapePlan> members;
            for (const std::string& member : slide.groupTexts) {
                members.push_back(testing::textBox(member));
            }
            if (slide.groupNestsLast) {
                // The last member is wrapped in a group of its own, which still holds the same
                // text at the same place in reading order.
                members.back() = testing::group({members.back()});
            }
            out.shapes.push_back(testing::group(std::move(members)));
        }
        if (!slide.diagramNodes.empty()) {
            out.shapes.push_back(testing::diagram(slide.diagramNodes));
        }
        if (!slide.notes.empty()) {
            out.notes = slide.notes;
        }
        for (std::size_t bytes : slide.pictureBytes) {
            out.shapes.push_back(testing::picture(bytes));
        }
        out.shapes.push_back(
            testing::textBox({testing::Paragraph{testing::field(std::to_string(slide.number))}}));
    }
    // Charts, embedded workbooks and comments are appended after each slide's number box, and the
    // master's boxes are added to the plan.
    planPptxOnlyKinds(deck, plan);
    return testing::writeDeck(plan);
}

namespace {

// Needs at least two texts: texts[0] is the title, texts[1] the series name, and the rest are
// categories indexed from 0. With the five chart texts planted, that gives three categories.
std::string chartPart(const std::vector<std::string>& texts) {
    // The title, one series' name, its categories.
    std::string categories;
    for (std::size_t i = 2; i < texts.size(); ++i) {
        categories +=
            "<c:pt idx=\"" + std::to_string(i - 2) + "\"><c:v>" + texts[i] + "</c:v></c:pt>";
    }
    return "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"><c:chart><c:title>"
           "<c:tx><c:rich><a:bodyPr/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>" +
           texts[0] +
           "</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea><c:barChart><c:ser><c:idx "
           "val=\"0\"/><c:tx><c:strRef><c:f>Sheet1!$B$1</c:f><c:strCache><c:ptCount val=\"1\"/>"
           "<c:pt idx=\"0\"><c:v>" +
           texts[1] +
           "</c:v></c:pt></c:strCache></c:strRef></c:tx><c:cat><c:strRef><c:f>"
           "Sheet1!$A$2:$A$4</c:f><c:strCache>" +
           categories +
           "</c:strCache></c:strRef></c:cat><c:val><c:numRef><c:f>Sheet1!$B$2:$B$4</c:f>"
           "<c:numCache><c:pt idx=\"0\"><c:v>12</c:v></c:pt><c:pt idx=\"1\"><c:v>7</c:v></c:pt>"
           "</c:numCache></c:numRef></c:val></c:ser></c:barChart></c:plotArea></c:chart>"
           "</c:chartSpace>";
}

// Wraps content in a graphic frame that always has the same shape id, name, position and size. The
// uri tells a reader which kind of graphic data it holds.
testing::ShapePlan graphicFrame(const std::string& uri, const std::string& content) {
    return testing::rawShape(
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"90\" name=\"Frame\"/>"
        "<p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/>"
        "<a:ext cx=\"4000000\" cy=\"3000000\"/></p:xfrm><a:graphic><a:graphicData uri=\"" +
        uri + "\">" + content + "</a:graphicData></a:graphic></p:graphicFrame>");
}

// A workbook of two rows and two columns, all of which the object shows.
std::string workbook(const std::vector<std::string>& cells) {
    // The four cells become shared strings 0 to 3, placed in A1, B1, A2 and B2. The shown range
    // A1:B2 covers them all.
    testing::WorkbookPlan plan;
    plan.sharedStrings = cells;
    plan.sheets = {
        {{1, {{"A1", "s", "0"}, {"B1", "s", "1"}}}, {2, {{"A2", "s", "2"}, {"B2", "s", "3"}}}}};
    plan.oleSize = "A1:B2";
    return testing::writeWorkbook(plan);
}

}  // namespace

// Master text boxes from every slide are gathered first, in slide order, into the single master's
// shape list.
void planPptxOnlyKinds(const CorpusDeck& deck, testing::DeckPlan& plan) {
    for (const CorpusSlide& slide : deck.slides) {
        for (const std::string& text : slide.masterTexts) {
            plan.masterShapes.push_back(testing::textBox(text));
        }
    }
    // Slides are matched by position. The part names use i + 1, so each slide's chart, workbook
    // and comments get their own part, while the relationship ids can repeat across slides.
    for (std::size_t i = 0; i < deck.slides.size() && i < plan.slides.size(); ++i) {
        const CorpusSlide& slide = deck.slides[i];
        testing::SlidePlan& out = plan.slides[i];
        const std::string number = std::to_string(i + 1);
        if (!slide.chartTexts.empty()) {
            out.shapes.push_back(graphicFrame(
                "http://schemas.openxmlformats.org/drawingml/2006/chart",
                "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                "r:id=\"rIdChart\"/>"));
            out.related.push_back(
                {"rIdChart", "chart", "ppt/charts/chart" + number + ".xml",
                 chartPart(slide.chartTexts),
                 "application/vnd.openxmlformats-officedocument.drawingml.chart+xml"});
        }
        if (!slide.objectCells.empty()) {
            out.shapes.push_back(graphicFrame(
                "http://schemas.openxmlformats.org/presentationml/2006/ole",
                "<p:oleObj name=\"Worksheet\" r:id=\"rIdObject\" progId=\"Excel.Sheet.12\">"
                "<p:embed/></p:oleObj>"));
            out.related.push_back({"rIdObject", "package",
                                   "ppt/embeddings/Microsoft_Excel_Worksheet" + number + ".xlsx",
                                   workbook(slide.objectCells),
                                   "application/vnd.openxmlformats-officedocument.spreadsheetml."
                                   "sheet"});
        }
        if (!slide.comments.empty()) {
            std::string list =
                "<p:cmLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">";
            for (std::size_t k = 0; k < slide.comments.size(); ++k) {
                // Comment indexes start at 1 and follow the order of slide.comments.
                list += "<p:cm authorId=\"0\" dt=\"2024-05-02T09:30:00.000\" idx=\"" +
                        std::to_string(k + 1) + "\"><p:pos x=\"10\" y=\"10\"/><p:text>" +
                        slide.comments[k] + "</p:text></p:cm>";
            }
            out.related.push_back(
                {"rIdComments", "comments", "ppt/comments/comment" + number + ".xml",
                 list + "</p:cmLst>",
                 "application/vnd.openxmlformats-officedocument.presentationml.comments+xml"});
        }
    }
}

namespace {

// Copies the string's bytes unchanged into a byte vector.
testing::Bytes bytesOf(const std::string& text) {
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    return testing::Bytes(data, data + text.size());
}

// An object of another program kept as a binary storage, shown by its preview picture, which
// draws each of `lines` on a line of its own: what a .ppt deck keeps of a chart (an EMF preview)
// or of a workbook (a WMF preview).
testing::PptShapePlan pptObjectWithPreview(testing::PptDeckPlan& plan, std::u16string progId,
                                           const std::string& streamName,
                                           const std::vector<std::string>& lines, bool emf) {
    // Object ids start at 1 and go up in the order objects are added to the plan.
    const auto id = static_cast<std::uint32_t>(plan.settings.objects.size() + 1);
    plan.settings.objects.push_back(
        {id, std::move(progId), bytesOf(testing::oleStorage("binary contents", streamName)), true});
    std::string preview;
    if (emf) {
        testing::EmfWriter writer;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            writer.extTextOutW(lines[i], 100, static_cast<std::int32_t>(200 + 300 * i));
        }
        preview = writer.finish();
    } else {
        testing::WmfWriter writer;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            writer.textOut(lines[i], 100, static_cast<std::int16_t>(200 + 300 * i));
        }
        preview = writer.finish();
    }
    // The preview is added to the picture store, and the shape refers to it by its 1-based place
    // there, which is the store's size right after the push.
    plan.settings.pictures.push_back({emf, std::move(preview), true});
    testing::PptShapePlan shape = testing::PptShapePlan::of(testing::PptShapePlan::Kind::OleObject);
    shape.objectId = id;
    shape.pictureIndex = static_cast<std::uint32_t>(plan.settings.pictures.size());
    return shape;
}

}  // namespace

std::string writeCorpusPpt(const CorpusDeck& deck) {
    using testing::PptShapePlan;
    testing::PptDeckPlan plan;
    // The sizes of all pictures are summed here; their bytes are only made after the document
    // stream is built.
    std::size_t pictureTotal = 0;
    // Makes one UTF-16 text box per string, for group members and diagram nodes.
    const auto textBoxes = [](const std::vector<std::string>& texts) {
        std::vector<PptShapePlan> shapes;
        for (const std::string& text : texts) {
            shapes.push_back(PptShapePlan::textBox(utf16(text)));
        }
        return shapes;
    };
    for (const CorpusSlide& slide : deck.slides) {
        testing::PptSlidePlan& out = plan.slides.emplace_back();
        out.hidden = slide.hidden;
        // The title and the first text box are placeholders whose text lives in the slide
        // list, as PowerPoint stores them; further text boxes hold their own text.
        out.outlineTexts.push_back(utf16(slide.title));
        // Placeholder 0 takes its text from the first outline entry, the title. Placeholder 1
        // takes the first text box's text from the second entry.
        out.shapes.push_back(PptShapePlan::placeholder(0));
        for (std::size_t i = 0; i < slide.textBoxes.size(); ++i) {
            const std::u16string text = utf16(frameText(slide.textBoxes[i]));
            if (i == 0) {
                out.outlineTexts.push_back(text);
                out.shapes.push_back(PptShapePlan::placeholder(1));
            } else {
                out.shapes.push_back(PptShapePlan::textBox(text));
            }
        }
        if (slide.link) {
            // Hyperlink ids start at 1 across the whole deck. The box shows the link text and
            // points at the link by id, so the target itself is never shown as text.
            const auto id = static_cast<std::uint32_t>(plan.settings.hyperlinks.size() + 1);
            plan.settings.hyperlinks.push_back(
                {id, utf16(slide.link->text), utf16(slide.link->target)});
            PptShapePlan& box =
                out.shapes.emplace_back(PptShapePlan::textBox(utf16(slide.link->text)));
            box.textHyperlink = id;
        }
        if (!slide.table.empty()) {
            PptShapePlan& table =
                out.shapes.emplace_back(PptShapePlan::of(PptShapePlan::Kind::Table));
            // The table's member list is emptied first so that it holds only the cells added
            // below. Rows and columns are numbered from 1.
            table.members.clear();
            for (std::size_t row = 0; row < slide.table.size(); ++row) {
                for (std::size_t column = 0; column < slide.table[row].size(); ++column) {
                    table.members.push_back(PptShapePlan::cell(static_cast<int>(row + 1),
                                                               static_cast<int>(column + 1),
                                                               utf16(slide.table[row][column])));
                }
            }
        }
        if (!slide.groupTexts.empty()) {
            std::vector<PptShapePlan> members = textBoxes(slide.groupTexts);
            if (slide.groupNestsLast) {
                members.back() = PptShapePlan::group({members.back()});
            }
            out.shapes.push_back(PptShapePlan::group(std::move(members)));
        }
        if (!slide.diagramNodes.empty()) {
            PptShapePlan& diagram =
                out.shapes.emplace_back(PptShapePlan::group(textBoxes(slide.diagramNodes)));
            // The diagram is written as a group of text boxes, flagged as a diagram.
            diagram.diagram = true;
        }
        if (!slide.notes.empty()) {
            // The notes page gets a single text box, which keeps the "\r" separators between
            // paragraphs.
            out.notes = std::vector<PptShapePlan>{PptShapePlan::textBox(utf16(slide.notes))};
        }
        for (std::size_t bytes : slide.pictureBytes) {
            // A picture shape is added per size; its bytes are not written here but counted for
            // the filler.
            out.shapes.push_back(PptShapePlan::of(PptShapePlan::Kind::Picture));
            pictureTotal += bytes;
        }
        out.shapes.push_back(PptShapePlan::textBox(utf16(std::to_string(slide.number))));
        // Chart and object come after the slide-number box, matching where scannedTexts puts their
        // texts.
        if (!slide.chartTexts.empty()) {
            out.shapes.push_back(
                pptObjectWithPreview(plan, u"MSGraph.Chart.8", "CONTENTS", slide.chartTexts, true));
        }
        if (!slide.objectCells.empty()) {
            out.shapes.push_back(
                pptObjectWithPreview(plan, u"Excel.Sheet.8", "Workbook", slide.objectCells, false));
        }
        if (!slide.wordArt.empty()) {
            PptShapePlan& art =
                out.shapes.emplace_back(PptShapePlan::of(PptShapePlan::Kind::AutoShape));
            art.hasTextbox = false;
            art.wordArt = utf16(slide.wordArt);
        }
        for (const std::string& comment : slide.comments) {
            out.comments.push_back({u"Reviewer", u"R", utf16(comment)});
        }
        for (const std::string& text : slide.masterTexts) {
            // The main master is created when the first master text appears, so a deck with no
            // master texts leaves it unset.
            if (!plan.settings.mainMaster) {
                plan.settings.mainMaster.emplace();
            }
            plan.settings.mainMaster->shapes.push_back(PptShapePlan::textBox(utf16(text)));
        }
    }
    // Seeded from the total size, so the filler is the same for the same deck without drawing from
    // the deck's generators.
    CorpusRandom random(pictureTotal);
    const testing::PptDeckStreams streams = testing::buildPptDeck(plan);
    // The objects' previews come first in the picture store; the pictures' bytes follow them.
    testing::Bytes pictures = streams.pictures;
    // Filler bytes are placed after the previews, so each preview keeps the place its shape refers
    // to.
    const testing::Bytes filler = pictureBytes(pictureTotal, random);
    pictures.insert(pictures.end(), filler.begin(), filler.end());
    // The file is packed from the current-user stream, pointing at the newest edit, together with
    // the document stream and the "Pictures" stream.
    const testing::Bytes file =
        testing::packPptFile(testing::pptCurrentUserStream(streams.newestEdit),
                             streams.document.bytes(), {{"Pictures", pictures}});
    return std::string(reinterpret_cast<const char*>(file.data()), file.size());
}

}  // namespace quorvane::bench
