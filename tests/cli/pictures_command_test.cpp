/*
 * Builds a one-slide deck in memory whose only address is drawn inside an embedded PNG picture,
 * writes it to a temporary folder and runs the extract command on it three ways: plain, with
 * pictures included, and with pictures plus the text listing. The plain run must print nothing,
 * which shows the address can only come from recognising the picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/cli/command_runner.h"
#include "tests/support/deck_writer.h"
#include "tests/support/temp_dir.h"

using namespace quorvane::testing;

// A deck whose only address is drawn in a picture: found with pictures asked for, and listed
// with the picture's recognised text.
TEST(PicturesCommand, AnAddressInAPptxPictureIsFoundAndItsTextShown) {
    // Recognition needs the English trained data on disk, so the test is skipped rather than
    // failed when that file is absent.
    if (!std::filesystem::exists("/usr/share/tesseract-ocr/5/tessdata/eng.traineddata")) {
        GTEST_SKIP() << "no English data for the recogniser (tesseract-ocr-eng)";
    }
    std::ifstream in(std::string(QUORVANE_SOURCE_DIR) + "/tests/fixtures/pictures/clean.png",
                     std::ios::binary);
    std::ostringstream png;
    png << in.rdbuf();
    ShapePlan shape = picture(0);
    // The blip's r:embed names rIdCard, the relationship id given to the PNG part below; if the
    // two ids differ, the picture shape has no image to read.
    shape.xml =
        "<p:pic><p:nvPicPr><p:cNvPr id=\"4\" name=\"card\"/><p:cNvPicPr/><p:nvPr/>"
        "</p:nvPicPr><p:blipFill><a:blip r:embed=\"rIdCard\"/></p:blipFill><p:spPr/>"
        "</p:pic>";
    SlidePlan slide;
    slide.shapes = {textBox("Contact"), rawShape(shape.xml)};
    slide.related = {RelatedPart{"rIdCard", "image", "ppt/media/card.png", png.str(), "image/png"}};
    DeckPlan deck;
    deck.slides = {slide};
    TempDir dir;
    const std::string path = dir.write("card.pptx", writeDeck(deck));

    EXPECT_EQ(runExtract({path}).out, "");
    const CommandResult found = runExtract({"--no-cache", "--include", "pictures", path});
    EXPECT_EQ(found.status, 0) << found.err;
    // With pictures included the output is exactly the one address and a line feed, so the
    // recognised text itself is not printed without --show-text.
    EXPECT_EQ(found.out, "ann.weber@example.org\n");
    const CommandResult shown =
        runExtract({"--no-cache", "--include", "pictures", "--show-text", path});
    EXPECT_NE(shown.out.find("ann.weber@example.org"), std::string::npos) << shown.out;
}
