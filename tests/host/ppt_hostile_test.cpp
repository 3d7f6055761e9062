// Broken and hostile binary PowerPoint documents: each fails with a ReadError of the right
// kind, quickly, and a sweep of single-byte damage never crashes the reader.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "host/model/read_error.h"
#include "host/ppt/compound_presentation.h"
#include "host/ppt/ppt_document.h"
#include "tests/support/ppt_writer.h"

namespace quorvane::testing {
namespace {

using host::ReadError;
using host::ReadFailure;
using host::ReadLimits;

// Offsets inside a user edit record (header included).
constexpr std::size_t kEditPreviousEdit = 8 + 8;
// The 8 is the record header and the second term the field's place in the body, so the directory
// offset lies 20 bytes past the edit's start.
constexpr std::size_t kEditDirectoryOffset = 8 + 12;
constexpr std::size_t kEditDocumentPersistId = 8 + 16;

// Overwrites the four bytes at `at` with pptU32's encoding of value; at + 4 must not pass the end,
// as std::copy checks no bounds.
void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    const Bytes four = pptU32(value);
    std::copy(four.begin(), four.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// read is true on success; otherwise failure and message hold the ReadError's kind and text, and
// the CannotOpen default means nothing while read is true.
struct Outcome {
    bool read = false;
    ReadFailure failure = ReadFailure::CannotOpen;
    std::string message;
};

// Folds either result of the reader into an Outcome; exceptions other than ReadError escape and
// fail the calling test.
Outcome readStreams(const Bytes& currentUser, const Bytes& document,
                    const ReadLimits& limits = {}) {
    Outcome outcome;
    try {
        host::readPowerPointDocument({currentUser.data(), currentUser.size()},
                                     {document.data(), document.size()}, limits);
        outcome.read = true;
    } catch (const ReadError& error) {
        outcome.failure = error.kind();
        outcome.message = error.what();
    }
    return outcome;
}

// The ASSERT returns from this helper only. An empty detail matches any message, because find("")
// returns 0.
void expectFailure(const Outcome& outcome, ReadFailure kind, const std::string& detail) {
    ASSERT_FALSE(outcome.read) << "expected: " << detail;
    EXPECT_EQ(outcome.failure, kind) << outcome.message;
    EXPECT_NE(outcome.message.find(detail), std::string::npos) << outcome.message;
}

PptSlidePlan slideWithText(std::u16string text) {
    PptSlidePlan slide;
    slide.shapes.push_back(PptShapePlan::textBox(std::move(text)));
    return slide;
}

// In this deck persist id 1 holds the document record and id 2 the first slide, as the tests below
// rely on.
PptDeckStreams twoSlideDeck() {
    return buildPptDeck(PptDeckPlan::of({slideWithText(u"one"), slideWithText(u"two")}));
}

TEST(PptHostile, RejectsACycleInTheChainOfEdits) {
    PptDeckStreams streams = twoSlideDeck();
    const std::uint32_t first = streams.newestEdit;
    // The second edit re-stores persist id 2 at its old offset and links back to the first edit.
    const std::uint32_t second =
        streams.document.appendEdit({{2, streams.persistOffsets[2]}}, PptEditPlan::after(first));
    Bytes& bytes = streams.document.bytes();
    {
        Bytes looped = bytes;
        putU32(looped, first + kEditPreviousEdit, second);  // the older edit points forward
        // With the first edit pointing at the second, the chain runs second, first, second, and
        // the reader must stop with "loops".
        expectFailure(readStreams(pptCurrentUserStream(second), looped), ReadFailure::Corrupt,
                      "loops");
    }
    {
        // The newest edit loops onto itself; the older one is intact and is read instead.
        Bytes self = bytes;
        putU32(self, second + kEditPreviousEdit, second);
        // The self-loop makes only the newest edit unusable, so the reader falls back to the first
        // edit and succeeds.
        EXPECT_TRUE(readStreams(pptCurrentUserStream(second), self).read);
    }
}

TEST(PptHostile, RejectsOffsetsAndLengthsOutsideTheStream) {
    const PptDeckStreams streams = twoSlideDeck();
    const Bytes& bytes = streams.document.bytes();
    const Bytes currentUser = pptCurrentUserStream(streams.newestEdit);

    {
        Bytes document = bytes;
        // Persist id 1 is the document record; its length field starts 4 bytes into its header,
        // and 0x7FFFFFFF runs far past the stream's end.
        putU32(document, streams.persistOffsets.at(1) + 4, 0x7FFFFFFF);  // document length
        expectFailure(readStreams(currentUser, document), ReadFailure::Corrupt,
                      "past the end of the presentation stream");
    }
    {
        Bytes document = bytes;
        // The directory offset names a slide record instead.
        putU32(document, streams.newestEdit + kEditDirectoryOffset, streams.persistOffsets.at(2));
        expectFailure(readStreams(currentUser, document), ReadFailure::Corrupt,
                      "persist directory");
    }
    {
        const Bytes cut(bytes.begin(), bytes.end() - 4);  // the edit record loses its tail
        // Only the kind is checked; the empty detail accepts any message.
        expectFailure(readStreams(currentUser, cut), ReadFailure::Corrupt, "");
    }
    // An empty document stream is refused as corrupt too.
    expectFailure(readStreams(currentUser, {}), ReadFailure::Corrupt, "");
}

// Throws on any failure, including a missing first slide or shape through at(), so a mismatch
// cannot pass as an empty string.
std::string firstText(const Bytes& currentUser, const Bytes& document) {
    const auto deck = host::readPowerPointDocument(currentUser, document, {});
    return deck.slides.at(0).shapes.at(0).text;
}

// When the edit the current user record names is not intact (its record, its persist
// directory, an older edit it links to or its document record broken or out of reach), the
// newest intact edit among the stream's records is read, as PowerPoint recovers a deck.
TEST(PptHostile, RecoversTheNewestIntactEditWhenTheLastSaveIsBroken) {
    // The second save rewrites slide id 2 as "second save", so the text shows which edit was read:
    // "second save" for the newest, "one" for a fallback to the first.
    PptDeckStreams streams = twoSlideDeck();
    const std::uint32_t firstEdit = streams.newestEdit;
    const std::uint32_t rewritten =
        streams.document.append(pptSlideContainer(slideWithText(u"second save")));
    const std::uint32_t secondEdit =
        streams.document.appendEdit({{2, rewritten}}, PptEditPlan::after(firstEdit));
    const Bytes& good = streams.document.bytes();
    const Bytes currentUser = pptCurrentUserStream(secondEdit);
    ASSERT_EQ(firstText(currentUser, good), "second save");

    // The current user record names an offset outside the stream: the newest edit is intact.
    EXPECT_EQ(firstText(pptCurrentUserStream(0x7FFFFFF0), good), "second save");
    // firstEdit + 1 is not the start of any record, yet the newest intact edit is still found.
    EXPECT_EQ(firstText(pptCurrentUserStream(firstEdit + 1), good), "second save");

    const auto broken = [&](std::uint32_t edit, std::size_t field, std::uint32_t value) {
        Bytes bytes = good;
        putU32(bytes, edit + field, value);
        return bytes;
    };
    // The last save cut short, its directory or its document out of reach.
    EXPECT_EQ(firstText(currentUser, Bytes(good.begin(), good.end() - 4)), "one");
    // Directory offset aimed at the rewritten slide record instead of a persist directory.
    EXPECT_EQ(firstText(currentUser, broken(secondEdit, kEditDirectoryOffset, rewritten)), "one");
    // Document persist id 77, which no edit stored.
    EXPECT_EQ(firstText(currentUser, broken(secondEdit, kEditDocumentPersistId, 77)), "one");
    // Previous edit aimed 8 bytes before the second edit, where no edit record starts.
    EXPECT_EQ(firstText(currentUser, broken(secondEdit, kEditPreviousEdit, secondEdit - 8)), "one");

    // Every edit broken: the named edit's fault is reported.
    Bytes allBroken = broken(secondEdit, kEditDirectoryOffset, rewritten);
    // With both edits' directory offsets broken no intact edit remains, and the error reported is
    // the second edit's, the one the current user record names.
    putU32(allBroken, firstEdit + kEditDirectoryOffset, rewritten);
    expectFailure(readStreams(currentUser, allBroken), ReadFailure::Corrupt, "persist directory");
    // An encrypted edit met while recovering keeps the deck password protected.
    PptDeckStreams locked = twoSlideDeck();
    // The appended container is stored under persist id 7 and named as the edit's encryption
    // session.
    const std::uint32_t session = locked.document.append(pptContainer(0x2F14, {}));
    PptEditPlan encrypted = PptEditPlan::after(locked.newestEdit);
    encrypted.encryptionSessionPersistId = 7;
    const std::uint32_t lockedEdit = locked.document.appendEdit({{7, session}}, encrypted);
    // lockedEdit + 1 names no record, so the encrypted edit is reached only through recovery,
    // which must still report PasswordProtected rather than Corrupt.
    expectFailure(readStreams(pptCurrentUserStream(lockedEdit + 1), locked.document.bytes()),
                  ReadFailure::PasswordProtected, "password");
}

TEST(PptHostile, RejectsMissingOrWrongPersistObjects) {
    const PptDeckStreams streams = twoSlideDeck();
    const Bytes currentUser = pptCurrentUserStream(streams.newestEdit);
    {
        Bytes document = streams.document.bytes();
        // No edit stored persist id 77.
        putU32(document, streams.newestEdit + kEditDocumentPersistId, 77);
        expectFailure(readStreams(currentUser, document), ReadFailure::Corrupt,
                      "document record is missing");
    }
    {
        Bytes document = streams.document.bytes();
        // Persist id 2 exists but holds a slide, which is rejected with the same message as a
        // missing record.
        putU32(document, streams.newestEdit + kEditDocumentPersistId, 2);  // a slide
        expectFailure(readStreams(currentUser, document), ReadFailure::Corrupt,
                      "document record is missing");
    }
    {
        // A slide list entry naming a persist id that no edit stored.
        PptDeckStreams extra = twoSlideDeck();
        const PptSlidePlan plan;
        const std::uint32_t document =
            extra.document.append(pptDocumentContainer({{2, &plan}, {40, &plan}}));
        const std::uint32_t edit =
            extra.document.appendEdit({{1, document}}, PptEditPlan::after(extra.newestEdit));
        expectFailure(readStreams(pptCurrentUserStream(edit), extra.document.bytes()),
                      ReadFailure::Corrupt, "slide record is missing");
    }
}

TEST(PptHostile, RejectsBrokenCurrentUserRecords) {
    const PptDeckStreams streams = twoSlideDeck();
    const Bytes& document = streams.document.bytes();
    Bytes currentUser = pptCurrentUserStream(streams.newestEdit);
    // Twelve bytes of the current user stream are too few; only the kind is checked.
    expectFailure(readStreams(Bytes(currentUser.begin(), currentUser.begin() + 12), document),
                  ReadFailure::Corrupt, "");
    currentUser[2] = std::byte{0};  // another record type
    // Another record type is reported as a broken current user record.
    expectFailure(readStreams(currentUser, document), ReadFailure::Corrupt, "current user");
    // With this second argument, the current user stream is taken as not belonging to a
    // presentation rather than as corrupt.
    expectFailure(readStreams(pptCurrentUserStream(streams.newestEdit, 0x12345678), document),
                  ReadFailure::NotAPresentation, "not a presentation");
}

TEST(PptHostile, RejectsAPersistDirectoryCutShort) {
    PptStreamBuilder stream;
    const std::uint32_t document = stream.append(pptDocumentContainer({}));
    // An entry announcing three offsets but holding one.
    const std::uint32_t directory =
        stream.append(pptAtom(0x1772, pptConcat({pptU32(1 | (3u << 20)), pptU32(document)})));
    const std::uint32_t edit = stream.appendEdit({{1, document}}, PptEditPlan{});
    Bytes bytes = stream.bytes();
    // appendEdit wrote its own directory; the edit is then redirected to this hand-built entry.
    putU32(bytes, edit + kEditDirectoryOffset, directory);
    expectFailure(readStreams(pptCurrentUserStream(edit), bytes), ReadFailure::Corrupt,
                  "persist directory is cut short");
}

TEST(PptHostile, RefusesDecksBeyondTheLimits) {
    const PptDeckStreams streams = twoSlideDeck();
    const Bytes currentUser = pptCurrentUserStream(streams.newestEdit);
    ReadLimits fewSlides;
    // Two slides against a limit of one.
    fewSlides.maxSlides = 1;
    expectFailure(readStreams(currentUser, streams.document.bytes(), fewSlides),
                  ReadFailure::TooLarge, "slides");

    PptSlidePlan crowded;
    crowded.shapes.assign(5, PptShapePlan::textBox(u"x"));
    const PptDeckStreams crowdedDeck = buildPptDeck(PptDeckPlan::of({crowded}));
    ReadLimits fewShapes;
    // Five shapes against a limit of four.
    fewShapes.maxShapesPerSlide = 4;
    expectFailure(readStreams(pptCurrentUserStream(crowdedDeck.newestEdit),
                              crowdedDeck.document.bytes(), fewShapes),
                  ReadFailure::TooLarge, "shapes");
}

TEST(PptHostile, BoundsTheWorkOfManySlidesSharingOneHugeSlideRecord) {
    // One slide record with a long text, listed 20,000 times: real work would be 20,000
    // times its size. The budget stops it instead.
    PptDeckStreams streams =
        buildPptDeck(PptDeckPlan::of({slideWithText(std::u16string(100'000, u'a'))}));
    const PptSlidePlan plan;
    std::vector<std::pair<std::uint32_t, const PptSlidePlan*>> list(20'000, {2, &plan});
    const std::uint32_t document = streams.document.append(pptDocumentContainer(list));
    const std::uint32_t edit =
        streams.document.appendEdit({{1, document}}, PptEditPlan::after(streams.newestEdit));
    ReadLimits limits;
    // 20,000 listings of 100,000 characters come to 2,000,000,000 characters, far past the
    // 8,388,608-byte budget (8 << 20).
    limits.maxTotalBytes = 8ull << 20;
    const auto start = std::chrono::steady_clock::now();
    expectFailure(readStreams(pptCurrentUserStream(edit), streams.document.bytes(), limits),
                  ReadFailure::TooLarge, "");
    // The budget must stop the reading early, not after doing the work, so the failure must come
    // within five seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(PptHostile, BoundsTheWorkOfAHugeFooterGivenToManySlides) {
    // Every slide gets the document's footer text, whether it shows it or not.
    PptDeckStreams streams = buildPptDeck(PptDeckPlan::of({slideWithText(u"shared")}));
    const PptSlidePlan plan;
    // 2,000 slides each given a 100,000-character footer make 200,000,000 characters against the
    // same 8,388,608-byte budget.
    std::vector<std::pair<std::uint32_t, const PptSlidePlan*>> list(2'000, {2, &plan});
    PptDocumentSettings settings;
    settings.slideHeadersFooters = PptHeadersFootersPlan{};
    settings.slideHeadersFooters->footer = std::u16string(100'000, u'f');
    const std::uint32_t document = streams.document.append(pptDocumentContainer(list, settings));
    const std::uint32_t edit =
        streams.document.appendEdit({{1, document}}, PptEditPlan::after(streams.newestEdit));
    ReadLimits limits;
    limits.maxTotalBytes = 8ull << 20;
    expectFailure(readStreams(pptCurrentUserStream(edit), streams.document.bytes(), limits),
                  ReadFailure::TooLarge, "");
}

TEST(PptHostile, ReadsOnlyTheTopLevelOfDeeplyNestedGroups) {
    // 100,000 nested groups: nothing inside a group is read, so depth costs nothing. Each
    // level is a group holding an empty group shape record and the next level.
    constexpr std::uint32_t kLevels = 100'000;
    Bytes nested;
    nested.reserve(kLevels * 16 + 8);
    // Levels are written outermost first. Each level is 16 bytes (an 8-byte header and an 8-byte
    // empty record), so level 1's body is 16 bytes (its empty record plus the 8-byte innermost
    // one) and each outer level adds 16.
    for (std::uint32_t level = kLevels; level > 0; --level) {
        const Bytes header = pptAtom(0xF003, {}, 0, 0xF);
        // Only the first 4 header bytes are kept; the length that follows is written by hand, as
        // it must cover every deeper level.
        nested.insert(nested.end(), header.begin(), header.begin() + 4);
        const Bytes length = pptU32(16 * level);  // body: group shape + next level
        nested.insert(nested.end(), length.begin(), length.end());
        const Bytes groupShape = pptContainer(0xF004, {});
        nested.insert(nested.end(), groupShape.begin(), groupShape.end());
    }
    const Bytes innermost = pptContainer(0xF003, {});
    nested.insert(nested.end(), innermost.begin(), innermost.end());

    const Bytes patriarch =
        pptContainer(0xF004, {pptAtom(0xF00A, pptConcat({pptU32(1), pptU32(5)}))});
    // The top level holds two records, the first and the whole nested chain, and the slide must
    // show exactly one shape, a group.
    const Bytes tree = pptContainer(0xF003, {patriarch, nested});
    const Bytes slideRecord =
        pptContainer(0x03EE, {pptContainer(0x040C, {pptContainer(0xF002, {tree})})});
    PptStreamBuilder stream;
    const PptSlidePlan listed;
    const std::uint32_t document = stream.append(pptDocumentContainer({{2, &listed}}));
    const std::uint32_t slideOffset = stream.append(slideRecord);
    const std::uint32_t edit = stream.appendEdit({{1, document}, {2, slideOffset}}, {});
    const Outcome outcome = readStreams(pptCurrentUserStream(edit), stream.bytes());
    EXPECT_TRUE(outcome.read) << outcome.message;
    // Read a second time because Outcome keeps no deck to inspect.
    const auto deck = host::readPowerPointDocument(pptCurrentUserStream(edit), stream.bytes(), {});
    ASSERT_EQ(deck.slides.at(0).shapes.size(), 1u);
    EXPECT_EQ(deck.slides[0].shapes[0].kind, host::ShapeKind::Group);
}

// Every byte of the document is set in turn to four values, 4 × size reads; each must end in a
// deck or a ReadError, and anything else escapes readStreams and fails the test.
TEST(PptHostile, SurvivesEverySingleByteDamageToAValidDocument) {
    PptSlidePlan slide;
    slide.outlineTexts = {u"Title"};
    PptShapePlan bytesBox = PptShapePlan::byteTextBox("bytes \x93text\x94");
    slide.shapes = {PptShapePlan::placeholder(0), PptShapePlan::textBox(u"chars"), bytesBox,
                    PptShapePlan::of(PptShapePlan::Kind::Table),
                    PptShapePlan::of(PptShapePlan::Kind::Picture)};
    const PptDeckStreams streams = buildPptDeck(PptDeckPlan::of({slide, slideWithText(u"2")}));
    const Bytes currentUser = pptCurrentUserStream(streams.newestEdit);
    const Bytes& good = streams.document.bytes();
    int failures = 0;
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const int value : {0x00, 0x0F, 0x7F, 0xFF}) {
            Bytes damaged = good;
            damaged[at] = std::byte(value);
            failures += readStreams(currentUser, damaged).read ? 0 : 1;
        }
    }
    // Most damage lands in text or unread records; the point is that nothing crashed.
    EXPECT_GT(failures, 0);
}

TEST(PptHostile, RefusesCompoundFilesWithoutTheCurrentUserStream) {
    const PptDeckStreams streams = twoSlideDeck();
    // The compound file holds only the "PowerPoint Document" stream.
    const Bytes file = writeCompoundFile({{"PowerPoint Document", streams.document.bytes()}}).bytes;
    try {
        host::readCompoundFilePresentation({file.data(), file.size()}, {});
        FAIL() << "read without a current user stream";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::Corrupt);
    }
}

}  // namespace
}  // namespace quorvane::testing
