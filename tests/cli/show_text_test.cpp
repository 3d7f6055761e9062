// The text listing with the wider reading's texts: each under the shape whose place it takes,
// notes and links after the slide's shapes, in the order the extraction scans them.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/show_text.h"

using namespace quorvane;
using host::IncludedKind;

// The included texts point at shapes by one-based number (2, 3 and 4 here). Entries with shape 0
// belong to no shape and are written after all of the slide's shapes.
TEST(ShowText, IncludedTextsStandWhereTheyAreScannedWithTheirKindAndPlace) {
    host::Slide slide;
    slide.shapes = {{host::ShapeKind::Shape, true, "Title"},
                    {host::ShapeKind::GraphicFrame, false, ""},
                    {host::ShapeKind::Group, false, ""},
                    {host::ShapeKind::GraphicFrame, false, ""}};
    // The fourth and fifth fields are the table row and column, printed as r1c2. The group path
    // {2, 1} prints as 2.1, and the carriage return in "x\ry" is written escaped.
    slide.included = {
        {IncludedKind::Table, 2, {}, 1, 2, "ann@example.com"},
        {IncludedKind::Table, 2, {}, 2, 1, "x\ry"},
        {IncludedKind::Group, 3, {2, 1}, 0, 0, "in a group"},
        {IncludedKind::Diagram, 4, {}, 0, 0, "node"},
        {IncludedKind::Notes, 0, {}, 0, 0, "speaker"},
        {IncludedKind::Link, 0, {}, 0, 0, "bob@example.com"},
    };
    // The second, empty slide checks that a slide with no shapes still gets its own line and that
    // the header counts both slides.
    const host::Presentation deck{"Office Open XML", {slide, host::Slide{}}};
    std::ostringstream out;
    cli::writeTextListing("d.pptx", deck, out);
    // A shape whose text frame flag is false gets no text clause, and each included text is
    // indented under the shape it belongs to.
    EXPECT_EQ(out.str(),
              "d.pptx: Office Open XML, 2 slides\n"
              "slide 1: 4 shapes\n"
              "  shape 1: shape, HasTextFrame true, text \"Title\"\n"
              "  shape 2: graphic-frame, HasTextFrame false\n"
              "    table cell r1c2, text \"ann@example.com\"\n"
              "    table cell r2c1, text \"x\\ry\"\n"
              "  shape 3: group, HasTextFrame false\n"
              "    group member 2.1, text \"in a group\"\n"
              "  shape 4: graphic-frame, HasTextFrame false\n"
              "    diagram, text \"node\"\n"
              "  notes, text \"speaker\"\n"
              "  link, text \"bob@example.com\"\n"
              "slide 2: 0 shapes\n");
}
