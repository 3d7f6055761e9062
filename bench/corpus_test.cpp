// The benchmark corpus checks the readers end to end only if the generator's idea of a deck's
// text frames is what the reader finds in the files it writes: checked here for both .pptx
// styles, with the pieces of markup the realistic style adds (runs split anywhere, equations
// with a fallback, pictures through their relationships). With the wider reading the reader must
// also give, in scan order, the texts the generator planted in tables, groups, diagrams, notes,
// links, masters, charts, objects, comments and (.ppt) WordArt, in both formats.

#include <gmock/gmock.h>

#include <span>
#include <string>
#include <vector>

#include "bench/corpus_deck.h"
#include "bench/corpus_realistic.h"
#include "host/model/read_limits.h"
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

bool wordy(const std::string& text) {
    return text != "" && text != " " && text != bench::kEquationText;
}

// What a run reading everything scans on the slide, in its order (as DoItByFile walks it).
std::vector<std::string> scannedTexts(const host::Slide& slide) {
    std::vector<std::string> texts;
    std::size_t next = 0;
    const auto includedUpTo = [&](int shape) {
        for (; next < slide.included.size() &&
               (shape == 0 ||
                (slide.included[next].shape != 0 && slide.included[next].shape <= shape));
             ++next) {
            if (wordy(slide.included[next].text)) {
                texts.push_back(slide.included[next].text);
            }
        }
    };
    for (std::size_t i = 0; i < slide.shapes.size(); ++i) {
        if (slide.shapes[i].hasTextFrame && wordy(slide.shapes[i].text)) {
            texts.push_back(slide.shapes[i].text);
        }
        includedUpTo(static_cast<int>(i + 1));
    }
    includedUpTo(0);
    return texts;
}

void expectWiderReadingFindsWhatWasPlanted(const bench::CorpusDeck& deck, const std::string& bytes,
                                           const std::string& what, bool binary = false) {
    host::ReadLimits limits;
    limits.include = host::IncludedKinds::all();
    const host::Presentation read = host::readPresentationBytes(bytesOf(bytes), limits);
    ASSERT_EQ(read.slides.size(), deck.slides.size()) << what;
    for (std::size_t i = 0; i < deck.slides.size(); ++i) {
        EXPECT_THAT(scannedTexts(read.slides[i]),
                    ElementsAreArray(bench::scannedTexts(deck.slides[i], limits.include, binary)))
            << what << ", slide " << i + 1;
    }
}

TEST(CorpusDeck, WiderReadingFindsWhatTheGeneratorPlantedInBothFormats) {
    std::size_t planted = 0;
    std::size_t later = 0;
    for (std::size_t index : {0u, 7u}) {
        const bench::CorpusDeck synthetic = bench::makeCorpusDeck(bench::kDefaultCorpusSeed, index);
        expectWiderReadingFindsWhatWasPlanted(synthetic, bench::writeCorpusPptx(synthetic), "pptx");
        expectWiderReadingFindsWhatWasPlanted(synthetic, bench::writeCorpusPpt(synthetic), "ppt",
                                              true);
        const bench::CorpusDeck realistic =
            bench::makeCorpusDeck(bench::kDefaultCorpusSeed, index, bench::CorpusStyle::Realistic);
        expectWiderReadingFindsWhatWasPlanted(realistic, bench::writeRealisticPptx(realistic),
                                              "realistic pptx");
        for (const bench::CorpusSlide& slide : synthetic.slides) {
            planted += (slide.diagramNodes.empty() ? 0u : 1u) + (slide.notes.empty() ? 0u : 1u) +
                       (slide.link ? 1u : 0u);
            later += (slide.masterTexts.empty() ? 0u : 1u) + (slide.chartTexts.empty() ? 0u : 1u) +
                     (slide.objectCells.empty() ? 0u : 1u) + (slide.comments.empty() ? 0u : 1u) +
                     (slide.wordArt.empty() ? 0u : 1u);
        }
    }
    EXPECT_GE(planted, 6u);  // every kind is there to be found
    EXPECT_GE(later, 10u);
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
