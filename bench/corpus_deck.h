#pragma once
// One deck of the benchmark corpus, described once and written as .pptx or .ppt with our own
// test writers. A deck has about 20 slides: a title slide, content slides with a title, text
// boxes of bullet points and sentences, now and then a contact line with a fictional address,
// a table, a group, a few pictures of a few hundred KB of incompressible bytes, a slide number,
// and a closing slide with contacts. Addresses are also planted where only the wider reading
// looks: a table row, a group member, diagram nodes, speaker notes, a hyperlink's target, a text
// box on the slide master, a chart's title and categories, a workbook embedded on a slide, review
// comments, and in .ppt decks a legacy WordArt shape.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/model/included_text.h"
#include "tests/support/deck_writer.h"

namespace quorvane::bench {

// A text frame's paragraphs; each paragraph is a list of runs, and a run "\v" is a line break.
using CorpusParagraph = std::vector<std::string>;
using CorpusFrame = std::vector<CorpusParagraph>;

// A text box whose one run links to `target`; its text holds no address.
struct CorpusLink {
    std::string text;
    std::string target;
    std::string scanned;  // what the address scanner is given of the target
};

struct CorpusSlide {
    std::string title;
    std::vector<CorpusFrame> textBoxes;           // after the title, in z-order
    std::vector<std::vector<std::string>> table;  // rows of cells; empty when none
    std::vector<std::string> groupTexts;          // texts of a group's members; empty when none
    // The last member sits in a group of its own inside the group (plain .pptx and .ppt; the
    // realistic style keeps its groups flat). Its text is read at the same place either way.
    bool groupNestsLast = false;
    std::vector<std::string> diagramNodes;  // a diagram's node texts; empty when none
    std::optional<CorpusLink> link;         // after the text boxes
    std::string notes;                      // speaker notes, "\r" between paragraphs
    std::vector<std::size_t> pictureBytes;  // one picture each
    int number = 0;                         // shown by the slide-number box
    bool hidden = false;
    // Texts of the master's text boxes (the first slide shows them first); a chart's title,
    // series name and categories; the cells of a workbook embedded on the slide, within the
    // range it shows; the slide's review comments. The chart and the object stand after the
    // slide-number box. A .ppt deck keeps the chart as an object of another program and both
    // objects as binary storages, so what they show is read from their preview pictures.
    std::vector<std::string> masterTexts{};
    std::vector<std::string> chartTexts{};
    std::vector<std::string> objectCells{};
    std::vector<std::string> comments{};
    // Only in .ppt decks, after the objects: the text of a legacy WordArt shape, which only its
    // geometry keeps (in .pptx WordArt is a text frame like any other).
    std::string wordArt{};
};

struct CorpusDeck {
    std::vector<CorpusSlide> slides;
    // Seeds the choices of markup that carry no text (realistic style).
    std::uint64_t markupSeed = 0;
};

inline constexpr std::uint64_t kDefaultCorpusSeed = 20240611;

// Synthetic: our writer's lean markup (about 5 KB of XML a slide) and pictures of 150 to
// 450 KB. Realistic: PowerPoint's markup (about 12 KB a slide, corpus_realistic.h) and pictures
// of 100 to 300 KB, so that a deck weighs what a real one does. Both styles have the same
// slides and texts for a seed, so the same addresses.
enum class CorpusStyle { Synthetic, Realistic };

// Deck `index` of the corpus made from `seed`; the same pair gives the same deck.
CorpusDeck makeCorpusDeck(std::uint64_t seed, std::size_t index,
                          CorpusStyle style = CorpusStyle::Synthetic);

// The text of a frame as a reader gives it: CR between paragraphs, U+000B for line breaks.
std::string frameText(const CorpusFrame& frame);
// The texts of the slide's shapes that have a text frame, in z-order: what the address
// scanner is given for this slide. Tables and groups hold text, but no text frame of the slide.
std::vector<std::string> textFrameTexts(const CorpusSlide& slide);

// What a run with the wider reading of `kinds` gives the address scanner for this slide, in
// its order: each shape's text frame, then the cells, members or nodes of a table, group or
// diagram, or the texts of a chart or object, where it stands; after the shapes the master's
// texts, the notes, the comments, then the links' targets. `binary`: of the deck written as .ppt,
// whose chart is an object (its texts come with objects, not charts) and which has WordArt.
std::vector<std::string> scannedTexts(const CorpusSlide& slide, const host::IncludedKinds& kinds,
                                      bool binary = false);

// Adds to a planned .pptx deck the master's text boxes, and each slide's chart, embedded workbook
// (after all its other shapes) and comments.
void planPptxOnlyKinds(const CorpusDeck& deck, testing::DeckPlan& plan);

// The deck as an Office Open XML package.
std::string writeCorpusPptx(const CorpusDeck& deck);
// The deck as a binary PowerPoint file; its pictures fill a "Pictures" stream, as they do in
// files PowerPoint writes.
std::string writeCorpusPpt(const CorpusDeck& deck);

}  // namespace quorvane::bench
