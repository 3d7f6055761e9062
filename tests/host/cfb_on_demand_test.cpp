// Compound files read on demand: only the tables and the streams asked for are read, streams
// scattered over the file come back byte for byte, a file cut short where nothing is read
// still opens while one cut inside a stream that is read fails, a document stream is read
// record by record so that an object in it is never fetched and its size is not held against
// the deck, and reading from disk gives what reading from memory gives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/cfb/byte_source.h"
#include "host/cfb/cfb_file.h"
#include "host/ppt/compound_presentation.h"
#include "host/reader/presentation_reader.h"
#include "tests/host/ooxml_test_support.h"
#include "tests/support/cfb_writer.h"
#include "tests/support/paths.h"
#include "tests/support/ppt_writer.h"
#include "tests/support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using host::ReadError;
using host::ReadFailure;

std::string_view textOf(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A source over memory that records every read and fails the reads that touch a range, as a
// disk with a bad spot would.
class RecordingSource final : public host::ByteSource {
  public:
    struct Range {
        std::uint64_t begin = 0;
        std::uint64_t end = 0;
        bool overlaps(const Range& other) const { return begin < other.end && other.begin < end; }
    };

    explicit RecordingSource(const Bytes& bytes) : memory_({bytes.data(), bytes.size()}) {}

    std::uint64_t size() const override { return memory_.size(); }
    void read(std::uint64_t offset, std::span<std::byte> into) const override {
        const Range range{offset, offset + into.size()};
        reads.push_back(range);
        if (failing && failing->overlaps(range)) {
            throw ReadError(ReadFailure::CannotOpen,
                            "The file cannot be read: Input/output error.");
        }
        memory_.read(offset, into);
    }

    mutable std::vector<Range> reads;
    std::optional<Range> failing;

  private:
    host::MemoryByteSource memory_;
};

// A deck whose text needs a regular "PowerPoint Document" stream, followed in the file by a
// 200 KB "Pictures" stream, as decks with photos are.
struct DeckWithPictures {
    CfbImage image;
    RecordingSource::Range document;
    RecordingSource::Range pictures;
};

DeckWithPictures deckWithPictures() {
    std::vector<PptSlidePlan> slides;
    for (int i = 0; i < 12; ++i) {
        PptSlidePlan slide;
        slide.shapes.push_back(
            PptShapePlan::textBox(u"contact" + std::u16string(1, static_cast<char16_t>(u'a' + i)) +
                                  u"@example.com " + std::u16string(400, u'x')));
        slides.push_back(std::move(slide));
    }
    const PptDeckStreams streams = buildPptDeck(PptDeckPlan::of(std::move(slides)));
    const Bytes& document = streams.document.bytes();
    const Bytes pictures = patternBytes(200'000, 7);
    DeckWithPictures deck;
    deck.image = writeCompoundFile({{"Current User", pptCurrentUserStream(streams.newestEdit)},
                                    {"PowerPoint Document", document},
                                    {"Pictures", pictures}},
                                   {.layoutInGivenOrder = true});
    const auto at = [&](const char* name, std::size_t size) {
        const std::uint64_t begin = deck.image.sectorOffset(deck.image.firstSector.at(name));
        return RecordingSource::Range{begin, begin + size};
    };
    deck.document = at("PowerPoint Document", document.size());
    deck.pictures = at("Pictures", pictures.size());
    return deck;
}

std::string describe(const host::Presentation& presentation) {
    std::ostringstream out;
    for (const auto& slide : presentation.slides) {
        out << "slide\n";
        for (const auto& shape : slide.shapes) {
            out << "  " << host::shapeKindName(shape.kind) << " [" << shape.text << "]\n";
        }
    }
    return out.str();
}

TEST(CfbOnDemand, ReadsOnlyTheTablesAndTheStreamsTheTextLivesIn) {
    const DeckWithPictures deck = deckWithPictures();
    ASSERT_GT(deck.document.end - deck.document.begin, 4096u) << "a regular stream is wanted";
    ASSERT_GT(deck.pictures.begin, deck.document.end) << "pictures are wanted at the end";
    RecordingSource source(deck.image.bytes);

    const host::Presentation presentation = host::readCompoundFilePresentation(source, {});
    ASSERT_EQ(presentation.slides.size(), 12u);
    EXPECT_NE(presentation.slides[11].shapes.at(0).text.find("contactl@example.com"),
              std::string::npos);

    std::uint64_t bytesRead = 0;
    bool documentInOneRead = false;
    for (const auto& read : source.reads) {
        EXPECT_FALSE(read.overlaps(deck.pictures)) << "read " << read.begin << ".." << read.end;
        bytesRead += read.end - read.begin;
        documentInOneRead = documentInOneRead ||
                            (read.begin == deck.document.begin && read.end == deck.document.end);
    }
    // The records of a small stream in consecutive sectors come with the first one fetched.
    EXPECT_TRUE(documentInOneRead) << "a stream in consecutive sectors is one read";
    // Header, FAT, directory, MiniFAT and mini stream, the last saved edit and its directory:
    // a few sectors besides the document.
    EXPECT_LT(bytesRead, deck.document.end - deck.document.begin + 8 * 512);
    EXPECT_LE(source.reads.size(), 8u);
}

// The document stream carries embedded objects, however large; only the records the text
// lives in are held, and those together stay within the per-read cap.
TEST(CfbOnDemand, ADocumentStreamIsHeldOnlyAsFarAsItsTextRecordsGo) {
    constexpr std::uint64_t kCap = 256 * 1024;
    struct Case {
        const char* name;
        std::size_t objectBytes;
        std::size_t slides;
        std::size_t textUnitsPerSlide;
        bool read;  // or refused as too large
    };
    for (const Case& c : {Case{"object of 4 times the cap", 4 * kCap, 1, 100, true},
                          Case{"slides of 4 times the cap", 0, 4, kCap / 2, false}}) {
        SCOPED_TRACE(c.name);
        std::vector<PptSlidePlan> slides(c.slides);
        for (PptSlidePlan& slide : slides) {
            PptShapePlan object = PptShapePlan::of(PptShapePlan::Kind::OleObject);
            object.objectId = 1;
            slide.shapes = {PptShapePlan::textBox(u"ann@example.com" +
                                                  std::u16string(c.textUnitsPerSlide, u'x')),
                            object};
        }
        PptDeckPlan plan = PptDeckPlan::of(std::move(slides));
        if (c.objectBytes > 0) {
            plan.settings.objects.push_back({1, u"Package", patternBytes(c.objectBytes, 5), false});
        }
        const PptDeckStreams streams = buildPptDeck(plan);
        const CfbImage image =
            writeCompoundFile({{"Current User", pptCurrentUserStream(streams.newestEdit)},
                               {"PowerPoint Document", streams.document.bytes()}});
        RecordingSource source(image.bytes);
        host::ReadLimits limits;
        limits.maxFileBytes = kCap;
        // Everything but objects, which when asked for are read from their storages.
        limits.include = host::IncludedKinds::all();
        limits.include.remove(host::IncludedKind::Object);
        if (!c.read) {
            EXPECT_READ_ERROR(host::readCompoundFilePresentation(source, limits),
                              ReadFailure::TooLarge,
                              "The file is too large to read safely: the records of its "
                              "presentation stream exceed the reader's limit.");
            continue;
        }
        const host::Presentation deck = host::readCompoundFilePresentation(source, limits);
        ASSERT_EQ(deck.slides.size(), 1u);
        EXPECT_EQ(deck.slides[0].shapes.at(0).text.substr(0, 15), "ann@example.com");
        // Of the object, at most what the reader looks ahead of a record is fetched.
        std::uint64_t bytesRead = 0;
        for (const auto& read : source.reads) {
            bytesRead += read.end - read.begin;
        }
        EXPECT_LT(bytesRead, c.objectBytes / 4);
    }
}

TEST(CfbOnDemand, AReadErrorCountsOnlyWhereTheReaderLooks) {
    const DeckWithPictures deck = deckWithPictures();
    RecordingSource source(deck.image.bytes);
    source.failing = deck.pictures;
    EXPECT_EQ(host::readCompoundFilePresentation(source, {}).slides.size(), 12u);

    source.failing = RecordingSource::Range{deck.document.begin + 5000, deck.document.begin + 5001};
    EXPECT_READ_ERROR(host::readCompoundFilePresentation(source, {}), ReadFailure::CannotOpen,
                      "The file cannot be read: Input/output error.");
}

// Moves the sectors of the regular stream `name` so that its block k lies in the stream's
// sector `order[k]`, and rewires the FAT and the directory to match.
void scatter(CfbImage& image, const std::string& name, const std::vector<std::uint32_t>& order) {
    const std::uint32_t first = image.firstSector.at(name);
    const Bytes original = image.bytes;
    const std::size_t sector = image.sectorSize;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto from = original.begin() +
                          static_cast<std::ptrdiff_t>(image.sectorOffset(first + std::uint32_t(k)));
        std::copy(from, from + static_cast<std::ptrdiff_t>(sector),
                  image.bytes.begin() +
                      static_cast<std::ptrdiff_t>(image.sectorOffset(first + order[k])));
        image.putU32(image.fatEntryOffset(first + order[k]),
                     k + 1 < order.size() ? first + order[k + 1] : 0xFFFFFFFE);
    }
    image.putU32(image.directoryEntryOffset(image.entryIndex.at(name)) + kCfbEntryStart,
                 first + order[0]);
}

TEST(CfbOnDemand, StreamsScatteredOverTheFileComeBackByteForByte) {
    // 10,000 bytes: 20 sectors of 512, the last one partly used.
    const std::vector<CfbStreamPlan> streams{{"Large", patternBytes(10'000, 3)},
                                             {"After", patternBytes(6'000, 4)}};
    std::vector<std::uint32_t> reversed, pairsSwapped, halvesSwapped, lastFirst;
    for (std::uint32_t k = 0; k < 20; ++k) {
        reversed.push_back(19 - k);
        pairsSwapped.push_back(k ^ 1u);
        halvesSwapped.push_back((k + 10) % 20);
        lastFirst.push_back(k == 19 ? 0 : k + 1);
    }
    for (const auto& order : {reversed, pairsSwapped, halvesSwapped, lastFirst}) {
        CfbImage image = writeCompoundFile(streams);
        scatter(image, "Large", order);
        const host::MemoryByteSource source({image.bytes.data(), image.bytes.size()});
        host::CompoundFile file(source, {});
        EXPECT_EQ(file.readStream("Large"), streams[0].data) << "order from " << order[0];
        EXPECT_EQ(file.readStream("After"), streams[1].data) << "order from " << order[0];
    }
}

// A file cut short inside a stream the reader never reads (pictures, here) opens and gives
// its whole text: the file's text is all there, and an application showing the deck would
// open it too (and miss only pictures). Cut inside the document stream, it is corrupt. Reading
// from disk and from memory agree.
TEST(CfbOnDemand, ACutFileFailsOnlyWhenTheCutIsInAStreamThatIsRead) {
    const DeckWithPictures deck = deckWithPictures();
    const Bytes& whole = deck.image.bytes;
    TempDir folder;
    const std::string expected = describe(readDeckBytes(textOf(whole)));

    const Bytes inPictures(whole.begin(),
                           whole.begin() + static_cast<std::ptrdiff_t>(deck.pictures.begin + 1000));
    EXPECT_EQ(describe(readDeckBytes(textOf(inPictures))), expected);
    EXPECT_EQ(
        describe(host::readPresentationFile(folder.write("pictures.ppt", textOf(inPictures)))),
        expected);

    const Bytes inDocument(whole.begin(),
                           whole.begin() + static_cast<std::ptrdiff_t>(deck.document.begin + 3000));
    EXPECT_READ_ERROR(readDeckBytes(textOf(inDocument)), ReadFailure::Corrupt,
                      "The file is truncated or corrupt");
    EXPECT_READ_ERROR(host::readPresentationFile(folder.write("document.ppt", textOf(inDocument))),
                      ReadFailure::Corrupt, "The file is truncated or corrupt");
}

Bytes fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> raw((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    Bytes bytes(raw.size());
    std::transform(raw.begin(), raw.end(), bytes.begin(),
                   [](char c) { return std::byte(static_cast<unsigned char>(c)); });
    return bytes;
}

template <typename Read>
std::string outcome(Read read) {
    try {
        return describe(read());
    } catch (const ReadError& error) {
        return std::string("refused: ") + error.what();
    }
}

TEST(CfbOnDemand, EveryCompoundFileOfTheCorpusReadsTheSameFromDiskAsFromMemory) {
    const fs::path corpus = corpusDir();
    if (!fs::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const Bytes bytes = fileBytes(entry.path());
        const std::string_view text = textOf(bytes);
        if (text.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
            continue;
        }
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(outcome([&] { return host::readPresentationFile(entry.path().string()); }),
                  outcome([&] { return readDeckBytes(text); }));
        ++compared;
    }
    EXPECT_GE(compared, 11);
}

}  // namespace
}  // namespace quorvane::testing
