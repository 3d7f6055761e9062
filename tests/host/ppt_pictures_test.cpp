// Text in the pictures of binary PowerPoint decks, on request: picture shapes, picture fills
// and the slide's background picture through the run's recognition, metafiles by their drawn
// text, in groups and on masters as those kinds ask; a run without pictures reads none, and a
// picture the store cannot give costs only its own text.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/model/picture_texts.h"
#include "host/ppt/compound_presentation.h"
#include "host/reader/presentation_reader.h"
#include "tests/support/metafile_writer.h"
#include "tests/support/ppt_writer.h"
#include "tests/support/remembering_picture_texts.h"
#include "tests/support/temp_dir.h"

namespace quorvane::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = PptShapePlan::Kind;

constexpr std::uint16_t kJpeg = 0xF01D;
constexpr std::uint16_t kPng = 0xF01E;
constexpr std::uint16_t kDib = 0xF01F;
constexpr std::uint16_t kTiff = 0xF029;

// Recognition as a test wants it: a picture's bytes give "seen in" them (a bitmap file made of
// a stored bitmap, by its signature); "broken" is refused and "slow" runs out of time.
class FakePictureTexts final : public host::PictureTexts {
  public:
    host::PictureReading read(std::span<const std::uint8_t> bytes) override {
        std::string key(bytes.begin(), bytes.end());
        if (key.starts_with("BM")) {
            key = "bitmap file";
        }
        seen.push_back(key);
        if (key == "broken") {
            return {host::PictureReading::Outcome::Refused, "", "damaged"};
        }
        if (key == "slow") {
            return {host::PictureReading::Outcome::Read, "part@example.com", "time ran out"};
        }
        return {host::PictureReading::Outcome::Read, "seen in " + key, ""};
    }
    std::vector<std::string> seen;
};

PptPicturePlan bitmap(std::uint16_t type, std::string bytes) {
    PptPicturePlan picture;
    picture.bitmapType = type;
    picture.bitmap = std::move(bytes);
    return picture;
}

PptPicturePlan metafile(std::string bytes) {
    PptPicturePlan picture;
    picture.emf = false;
    picture.metafile = std::move(bytes);
    return picture;
}

// A one-pixel bitmap as the store keeps it: its info header, then a padded row.
std::string oneDotDib() {
    std::string dib(44, '\0');
    dib[0] = 40;   // header size
    dib[4] = 1;    // width
    dib[8] = 1;    // height
    dib[12] = 1;   // planes
    dib[14] = 24;  // bits per pixel
    return dib;
}

PptShapePlan picture(std::uint32_t index) {
    PptShapePlan shape = PptShapePlan::of(Kind::Picture);
    shape.pictureIndex = index;
    return shape;
}

PptShapePlan filled(std::uint32_t index, bool texture = false) {
    PptShapePlan shape = PptShapePlan::of(Kind::AutoShape);
    shape.hasTextbox = false;
    shape.fillPicture = index;
    shape.textureFill = texture;
    return shape;
}

// The first slide's included texts as "kind shape [source]: text".
std::vector<std::string> picturesOf(const PptDeckPlan& deck, std::string_view kinds,
                                    FakePictureTexts* recognition) {
    host::ReadLimits limits;
    limits.include = host::IncludedKinds::parse(kinds);
    limits.pictures = recognition;
    const Bytes file = writePptFile(deck);
    const host::Presentation presentation =
        host::readCompoundFilePresentation({file.data(), file.size()}, limits);
    std::vector<std::string> lines;
    for (const host::IncludedText& text : presentation.slides.at(0).included) {
        lines.push_back(std::string(host::includedKindName(text.kind)) + " " +
                        std::to_string(text.shape) + " [" + text.source + "]: " + text.text);
    }
    return lines;
}

PptDeckPlan deckOf(std::vector<PptShapePlan> shapes, std::vector<PptPicturePlan> pictures) {
    PptSlidePlan slide;
    slide.shapes = std::move(shapes);
    PptDeckPlan deck = PptDeckPlan::of({slide});
    deck.settings.pictures = std::move(pictures);
    return deck;
}

TEST(PptPictures, EachKindOfPictureGivesItsTextAtItsShape) {
    struct Case {
        const char* name;
        PptPicturePlan picture;
        std::vector<std::string> included;
        std::vector<std::string> recognised;
    };
    const std::vector<Case> cases{
        {"png", bitmap(kPng, "png"), {"pictures 1 [picture 1]: seen in png"}, {"png"}},
        {"jpeg", bitmap(kJpeg, "jpeg"), {"pictures 1 [picture 1]: seen in jpeg"}, {"jpeg"}},
        {"tiff", bitmap(kTiff, "tiff"), {"pictures 1 [picture 1]: seen in tiff"}, {"tiff"}},
        {"dib gets a file header",
         bitmap(kDib, oneDotDib()),
         {"pictures 1 [picture 1]: seen in bitmap file"},
         {"bitmap file"}},
        {"dib too short to head", bitmap(kDib, "dib"), {}, {}},
        {"metafile read as drawn, never recognised",
         metafile(WmfWriter().textOut("drawn@example.com", 1, 1).textOut("two", 1, 20).finish()),
         {"pictures 1 [picture 1]: drawn@example.com\rtwo"},
         {}},
        {"refused picture gives nothing", bitmap(kPng, "broken"), {}, {"broken"}},
        {"late picture keeps what was read",
         bitmap(kPng, "slow"),
         {"pictures 1 [picture 1]: part@example.com"},
         {"slow"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FakePictureTexts recognition;
        EXPECT_EQ(picturesOf(deckOf({picture(1)}, {test.picture}), "pictures", &recognition),
                  test.included);
        EXPECT_EQ(recognition.seen, test.recognised);
    }
}

TEST(PptPictures, PicturesOfAnUnchangedFileAreKnownByTheirPlace) {
    const TempDir folder;
    FakePictureTexts fake;
    RememberingPictureTexts recognition(fake);
    host::ReadLimits limits;
    limits.include = host::IncludedKinds::parse("pictures");
    limits.pictures = &recognition;
    const auto fileOf = [](std::string png) {
        const Bytes file = writePptFile(
            deckOf({picture(1), picture(2), picture(3)},
                   {bitmap(kPng, std::move(png)), bitmap(kDib, oneDotDib()),
                    metafile(WmfWriter().textOut("drawn@example.com", 1, 1).finish())}));
        return std::string(reinterpret_cast<const char*>(file.data()), file.size());
    };
    const auto texts = [&](const std::string& path) {
        std::vector<std::string> lines;
        const host::Presentation presentation = host::readPresentationFile(path, limits);
        for (const host::IncludedText& text : presentation.slides.at(0).included) {
            lines.push_back(text.text);
        }
        return lines;
    };
    const std::string path = folder.write("deck.ppt", fileOf("png"));
    const std::vector<std::string> first = texts(path);
    EXPECT_THAT(first, ElementsAre("seen in png", "seen in bitmap file", "drawn@example.com"));
    EXPECT_EQ(texts(path), first);
    EXPECT_EQ(fake.seen.size(), 2u);  // the metafile is read as it is drawn, the rest once

    folder.write("deck.ppt", fileOf("another png"));
    texts(path);
    EXPECT_THAT(fake.seen, ::testing::Contains("another png"));
    // Read from memory, a deck has no place to remember.
    fake.seen.clear();
    const std::string bytes = fileOf("png");
    host::readPresentationBytes(std::as_bytes(std::span(bytes.data(), bytes.size())), limits);
    EXPECT_EQ(fake.seen.size(), 2u);
}

TEST(PptPictures, FillsAndBackgroundGiveTheirPicturesInOrder) {
    PptDeckPlan deck =
        deckOf({PptShapePlan::textBox(u"own"), filled(1), filled(2, true),
                PptShapePlan::of(Kind::AutoShape)},
               {bitmap(kPng, "stretched"), bitmap(kPng, "tiled"), bitmap(kJpeg, "backdrop")});
    deck.slides[0].backgroundPicture = 3;
    FakePictureTexts recognition;
    EXPECT_THAT(picturesOf(deck, "pictures", &recognition),
                ElementsAre("pictures 2 [picture 1]: seen in stretched",
                            "pictures 3 [picture 2]: seen in tiled",
                            "pictures 0 [picture 3]: seen in backdrop"));
}

TEST(PptPictures, GroupsAndMastersAddTheirPicturesOnlyWhenAsked) {
    PptDeckPlan deck =
        deckOf({PptShapePlan::group({picture(2)}), picture(1)},
               {bitmap(kPng, "card"), bitmap(kPng, "grouped"), bitmap(kPng, "logo")});
    deck.settings.mainMaster = PptMasterPlan{{picture(3)}, true};
    FakePictureTexts recognition;
    EXPECT_THAT(picturesOf(deck, "pictures", &recognition),
                ElementsAre("pictures 2 [picture 1]: seen in card"));
    EXPECT_THAT(picturesOf(deck, "pictures,groups,masters", &recognition),
                ElementsAre("pictures 1 [picture 2]: seen in grouped",
                            "pictures 2 [picture 1]: seen in card",
                            "pictures 0 [main master, picture 3]: seen in logo"));
}

TEST(PptPictures, RunWithoutPicturesReadsNoPictureByte) {
    PptDeckPlan deck = deckOf({picture(1), filled(2)}, {bitmap(kPng, "a"), bitmap(kPng, "b")});
    deck.slides[0].backgroundPicture = 1;
    FakePictureTexts recognition;
    EXPECT_THAT(picturesOf(deck, "all", &recognition), IsEmpty());
    EXPECT_THAT(picturesOf(deck, "groups,masters,objects", &recognition), IsEmpty());
    EXPECT_THAT(recognition.seen, IsEmpty());
    EXPECT_THAT(picturesOf(deck, "pictures", nullptr), IsEmpty());
}

TEST(PptPictures, PictureTheStoreCannotGiveCostsOnlyItsText) {
    struct Case {
        const char* name;
        std::uint32_t index;
        std::optional<std::uint32_t> statedOffset;
    };
    const std::vector<Case> cases{
        {"offset past the stream", 1, 0xFFFF'FFF0u},
        {"offset inside another picture", 1, 3},
        {"index past the store", 7, std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PptPicturePlan lost = bitmap(kPng, "lost");
        lost.statedOffset = test.statedOffset;
        PptDeckPlan deck = deckOf({picture(test.index), PptShapePlan::textBox(u"kept")},
                                  {lost, bitmap(kPng, "fine")});
        deck.slides[0].shapes.push_back(picture(2));
        FakePictureTexts recognition;
        EXPECT_THAT(picturesOf(deck, "pictures", &recognition),
                    ElementsAre("pictures 3 [picture 2]: seen in fine"));
    }
}

TEST(PptPictures, PictureLargerThanAPartIsNotHeld) {
    FakePictureTexts recognition;
    host::ReadLimits limits;
    limits.include = host::IncludedKinds::parse("pictures");
    limits.pictures = &recognition;
    limits.maxPartBytes = 64;
    const Bytes file = writePptFile(deckOf(
        {picture(1), picture(2)}, {bitmap(kPng, std::string(100, 'x')), bitmap(kPng, "small")}));
    const host::Presentation presentation =
        host::readCompoundFilePresentation({file.data(), file.size()}, limits);
    EXPECT_THAT(recognition.seen, ElementsAre("small"));
    EXPECT_EQ(presentation.slides.at(0).included.size(), 1u);
}

}  // namespace
}  // namespace quorvane::testing
