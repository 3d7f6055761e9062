// Writes the decks that a tree-building XML reader paid for with gigabytes: small files whose
// one slide inflates to millions of empty elements or attributes, and one whose single text run
// holds 60 MB of words, which every reader has to keep; and a binary deck whose document stream
// carries a 200 MB embedded object, which a reader holding that stream whole would pay for;
// binary decks whose master holds 100,000 text boxes, or whose slide embeds a deck that embeds
// a deck, 50 deep; and .pptx and .odp packages aimed at the wider reading's masters, charts,
// embedded objects and comments.
// Usage: make_hostile_decks DIR
// Each deck also holds one text box with an address, so that a reader that reads it shows it.

#include <cstdio>
#include <string>

#include "tests/support/deck_writer.h"
#include "tests/support/ppt_writer.h"
#include "tests/support/wider_hostile_decks.h"

namespace {

using namespace quorvane::testing;

std::string slideAround(const std::string& markup) {
    return "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"><p:cSld>"
           "<p:spTree><p:sp><p:txBody><a:p><a:r><a:t>hostile@example.com</a:t></a:r></a:p>"
           "</p:txBody></p:sp>" +
           markup + "</p:spTree></p:cSld></p:sld>";
}

std::string repeated(const std::string& piece, std::size_t count) {
    std::string out;
    out.reserve(piece.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        out += piece;
    }
    return out;
}

void save(const std::string& path, const std::string& bytes) {
    writeBinaryFile(path, bytes);
    std::printf("%s\n", path.c_str());
}

void write(const std::string& path, const std::string& slideXml, std::size_t slides = 1) {
    DeckPlan deck;
    SlidePlan slide;
    slide.rawXml = slideXml;
    deck.slides.assign(slides, slide);
    writeBinaryFile(path, writeDeck(deck));
    std::printf("%s\n", path.c_str());
}

// A binary deck with one slide showing a 200 MB object kept uncompressed in the document stream.
void writeLargeObjectDeck(const std::string& path) {
    PptSlidePlan slide;
    PptShapePlan object = PptShapePlan::of(PptShapePlan::Kind::OleObject);
    object.objectId = 1;
    slide.shapes = {PptShapePlan::textBox(u"hostile@example.com"), object};
    PptDeckPlan deck = PptDeckPlan::of({slide});
    deck.settings.objects.push_back(PptObjectPlan{1, u"Package", Bytes(200u << 20), false});
    const Bytes file = writePptFile(deck);
    writeBinaryFile(path, {reinterpret_cast<const char*>(file.data()), file.size()});
    std::printf("%s\n", path.c_str());
}

// A binary deck whose main master holds 100,000 text boxes, each with an address.
void writeCrowdedMasterDeck(const std::string& path) {
    PptSlidePlan slide;
    slide.shapes = {PptShapePlan::textBox(u"hostile@example.com")};
    PptDeckPlan deck = PptDeckPlan::of({slide});
    deck.settings.mainMaster = PptMasterPlan{
        std::vector<PptShapePlan>(100'000, PptShapePlan::textBox(u"m@example.com")), true};
    const Bytes file = writePptFile(deck);
    writeBinaryFile(path, {reinterpret_cast<const char*>(file.data()), file.size()});
    std::printf("%s\n", path.c_str());
}

// A binary deck embedding a deck that embeds a deck, 50 deep, each storage compressed.
void writeNestedObjectsDeck(const std::string& path) {
    PptSlidePlan slide;
    slide.shapes = {PptShapePlan::textBox(u"hostile@example.com")};
    Bytes file = writePptFile(PptDeckPlan::of({slide}));
    PptShapePlan object = PptShapePlan::of(PptShapePlan::Kind::OleObject);
    object.objectId = 1;
    slide.shapes.push_back(object);
    for (int level = 0; level < 50; ++level) {
        PptDeckPlan deck = PptDeckPlan::of({slide});
        deck.settings.objects.push_back(PptObjectPlan{1, u"PowerPoint.Show.8", file, true});
        file = writePptFile(deck);
    }
    writeBinaryFile(path, {reinterpret_cast<const char*>(file.data()), file.size()});
    std::printf("%s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hostile_decks DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    write(dir + "/elements-7.9M.pptx", slideAround(repeated("<a/>", 7'900'000)));
    write(dir + "/attributes-12M.pptx", slideAround("<x" + repeated(" a=\"\"", 12'000'000) + "/>"));
    write(dir + "/attributes-3M.pptx", slideAround("<x" + repeated(" a=\"\"", 3'000'000) + "/>"));
    // Words with an address among them, so that the scanner goes through the whole text.
    const std::string words = "lorem ipsum, dolor sit amet. ";
    const std::string textSlide = slideAround(
        "<p:sp><p:txBody><a:p><a:r><a:t>" + repeated(words, (60u << 20) / words.size()) +
        "run@example.com " + repeated(words, 1000) + "</a:t></a:r></a:p></p:txBody></p:sp>");
    write(dir + "/text-60M.pptx", textSlide);
    // The same slide eight times over: the text a file keeps adds up across its slides.
    write(dir + "/slides-8x60M.pptx", textSlide, 8);
    writeLargeObjectDeck(dir + "/object-200M.ppt");
    writeCrowdedMasterDeck(dir + "/master-100000-shapes.ppt");
    writeNestedObjectsDeck(dir + "/objects-50-deep.ppt");
    save(dir + "/master-100000-shapes.pptx", pptxCrowdedMaster(100'000));
    save(dir + "/chart-1000000-categories.pptx", pptxChartWithCategories(1'000'000));
    save(dir + "/object-embeds-itself.pptx", pptxSelfEmbedding());
    save(dir + "/objects-50-deep.pptx", pptxNestedObjects(50));
    save(dir + "/comment-64M.pptx", pptxComment(64u << 20));
    save(dir + "/master-100000-shapes.odp", odpCrowdedMaster(100'000));
    save(dir + "/chart-1000000-rows.odp", odpChartWithRows(1'000'000));
    save(dir + "/object-embeds-itself.odp", odpSelfEmbedding());
    save(dir + "/objects-50-deep.odp", odpNestedPackages(50));
    save(dir + "/object-folders-50-deep.odp", odpNestedFolders(50));
    save(dir + "/comment-64M.odp", odpComment(64u << 20));
    // Just past the per-slide cap on comments and links: enough to meet the cap, while the
    // 8-thread run stays a measure of the reading rather than of a million tiny texts.
    save(dir + "/annotations-120000.odp", odpAnnotations(120'000));
    save(dir + "/links-120000.odp", odpLinks(120'000));
    return 0;
}
