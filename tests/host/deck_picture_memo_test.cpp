// A deck's remembered picture texts: kept and put back at their places, and a memo damaged in
// any way read as none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/model/deck_picture_memo.h"

namespace quorvane::testing {
namespace {

using host::DeckPictureMemo;
using host::IncludedKind;
using host::IncludedText;

host::Slide slideOf(std::vector<IncludedText> included) {
    host::Slide slide;
    slide.included = std::move(included);
    return slide;
}

const IncludedText kTable{IncludedKind::Table, 1, {}, 1, 1, "cell", ""};
const IncludedText kCard{IncludedKind::Picture, 2, {}, 0, 0, "card@example.com",
                         "/ppt/media/a.png"};
const IncludedText kGrouped{IncludedKind::Picture, 3, {1, 2}, 0, 0, "in\rgroup",
                            "/ppt/media/b.emf"};

TEST(DeckPictureMemo, PicturesGoBackWhereTheyStoodAndDamageReadsAsNoMemo) {
    DeckPictureMemo memo;
    memo.addSlide(slideOf({kCard, kTable, kGrouped}));
    memo.addSlide(slideOf({kTable}));
    const std::string bytes = memo.encode();
    ASSERT_EQ(DeckPictureMemo::decode(bytes), memo);

    host::Slide slide = slideOf({kTable});
    ASSERT_TRUE(host::putBackPictureTexts(DeckPictureMemo::decode(bytes)->slide(0), slide));
    ASSERT_EQ(slide.included.size(), 3u);
    EXPECT_EQ(slide.included[0].text, kCard.text);
    EXPECT_EQ(slide.included[2].groupPath, kGrouped.groupPath);
    // A slide with fewer texts than the memo says is left as it is.
    host::Slide shorter = slideOf({});
    EXPECT_FALSE(host::putBackPictureTexts(memo.slide(0), shorter));
    EXPECT_TRUE(shorter.included.empty());

    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(DeckPictureMemo::decode(bytes.substr(0, size))) << size;
    }
    EXPECT_FALSE(DeckPictureMemo::decode(bytes + "x"));
    std::string lyingCount = bytes;
    lyingCount[12] = '\xFF';  // the slide count, right after the magic
    EXPECT_FALSE(DeckPictureMemo::decode(lyingCount));
}

}  // namespace
}  // namespace quorvane::testing
