// The benchmark corpus checks the readers end to end only if the generator's idea of a deck's
// text frames is what the reader finds in the files it writes: checked here for both .pptx
// styles, with the pieces of markup the realistic style adds (runs split anywhere, equations
// with a fallback, pictures through their relationships).

#include <gmock/gmock.h>

#include <span>
#include <string>
#include <vector>

#include "bench/corpus_deck.h"
#include "bench/corpus_realistic.h"
#include "host/reader/presentation_reader.h"
#include "host/zip/zip_package.h"

namespace {

using namespace quorvane;
using ::testing::ElementsAreArray;

std::span<const std::byte> bytesOf(const std::string& text) {
    return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

// The texts of a slide's text frames; the realistic style adds frames holding nothing or a
// single space (decorations), and equations, which carry no address.
std::vector<std::string> wordyFrameTexts(const host::Slide& slide) {
    std::vector<std::string> texts;
    for (const host::Shape& shape : slide.shapes) {
        if (shape.hasTextFrame && shape.text != "" && shape.text != " " &&
            shape.text != bench::kEquationText) {
            texts.push_back(shape.text);
        }
    }
    return texts;
}

void expectReaderSeesGeneratorTexts(const bench::CorpusDeck& deck, const std::string& bytes) {
    const host::Presentation read = host::readPresentationBytes(bytesOf(bytes));
    ASSERT_EQ(read.slides.size(), deck.slides.size());
    for (std::size_t i = 0; i < deck.slides.size(); ++i) {
        EXPECT_THAT(wordyFrameTexts(read.slides[i]),
                    ElementsAreArray(bench::textFrameTexts(deck.slides[i])))
            << "slide " << i + 1;
    }
}

TEST(CorpusDeck, ReaderFindsTheTextFramesTheGeneratorWroteInBothStyles) {
    for (std::size_t index : {0u, 7u, 42u}) {
        const bench::CorpusDeck synthetic = bench::makeCorpusDeck(bench::kDefaultCorpusSeed, index);
        expectReaderSeesGeneratorTexts(synthetic, bench::writeCorpusPptx(synthetic));
        const bench::CorpusDeck realistic =
            bench::makeCorpusDeck(bench::kDefaultCorpusSeed, index, bench::CorpusStyle::Realistic);
        expectReaderSeesGeneratorTexts(realistic, bench::writeRealisticPptx(realistic));

        // Both styles carry the same texts, so whole runs print the same addresses.
        ASSERT_EQ(synthetic.slides.size(), realistic.slides.size());
        for (std::size_t i = 0; i < synthetic.slides.size(); ++i) {
            EXPECT_EQ(bench::textFrameTexts(synthetic.slides[i]),
                      bench::textFrameTexts(realistic.slides[i]));
        }
    }
}

TEST(CorpusDeck, RealisticDeckIsTheSameForTheSameSeedAndHeavierThanSynthetic) {
    const auto deck = [](std::size_t index) {
        return bench::makeCorpusDeck(bench::kDefaultCorpusSeed, index,
                                     bench::CorpusStyle::Realistic);
    };
    const std::string first = bench::writeRealisticPptx(deck(3));
    EXPECT_EQ(first, bench::writeRealisticPptx(deck(3)));
    EXPECT_NE(first, bench::writeRealisticPptx(deck(4)));

    host::ZipPackage package = host::ZipPackage::openBuffer(bytesOf(first), {});
    std::size_t slideXml = 0;
    std::size_t pictures = 0;
    for (std::size_t i = 1; i <= deck(3).slides.size(); ++i) {
        const auto part = package.readPart("ppt/slides/slide" + std::to_string(i) + ".xml");
        ASSERT_TRUE(part);
        slideXml += part->size();
        EXPECT_EQ(part->view().find("{rId}"), std::string_view::npos);
        for (auto at = part->view().find("r:embed=\"rId"); at != std::string_view::npos;
             at = part->view().find("r:embed=\"rId", at + 1)) {
            ++pictures;
        }
    }
    std::size_t expectedPictures = 0;
    for (const bench::CorpusSlide& slide : deck(3).slides) {
        expectedPictures += slide.pictureBytes.size();
    }
    EXPECT_EQ(pictures, expectedPictures);
    for (std::size_t i = 1; i <= expectedPictures; ++i) {
        EXPECT_TRUE(package.readPart("ppt/media/image" + std::to_string(i) + ".jpeg"));
    }
    // PowerPoint writes about 12 KB of XML a slide; the plain writer about 5.
    const double perSlide =
        static_cast<double>(slideXml) / static_cast<double>(deck(3).slides.size());
    EXPECT_GT(perSlide, 8000);
    EXPECT_LT(perSlide, 18000);
}

}  // namespace
