// The compound file reader: streams come back byte for byte through the FAT, the DIFAT and
// the mini stream, and every broken table fails as a corrupt file instead of looping or
// reading out of bounds.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/cfb/cfb_file.h"
#include "host/model/read_error.h"
#include "tests/support/cfb_writer.h"

namespace quorvane::testing {
namespace {

using host::CompoundFile;
using host::ReadError;
using host::ReadFailure;
using host::ReadLimits;

host::MemoryByteSource view(const Bytes& bytes) {
    return host::MemoryByteSource({bytes.data(), bytes.size()});
}

// Opens the file and reads every named stream, as the presentation reader would.
void openAndReadAll(const Bytes& file, const std::vector<std::string>& names,
                    const ReadLimits& limits = {}) {
    const auto source = view(file);
    CompoundFile compound(source, limits);
    for (const auto& name : names) {
        (void)compound.readStream(name);
    }
}

void expectCorrupt(const Bytes& file, const std::vector<std::string>& names,
                   const std::string& detail) {
    try {
        openAndReadAll(file, names);
        FAIL() << "expected a corrupt file (" << detail << ")";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::Corrupt) << error.what();
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("The file is truncated or corrupt: ", 0), 0u) << message;
        EXPECT_NE(message.find(detail), std::string::npos) << message;
    }
}

const std::vector<CfbStreamPlan> kStreams{
    {"Small", patternBytes(100, 1)},   {"Boundary", patternBytes(4096, 2)},
    {"Large", patternBytes(10000, 3)}, {"Empty", {}},
    {"Tiny", patternBytes(1, 4)},      {"Mini Edge", patternBytes(4095, 5)},
};

class CfbVersionTest : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(CfbVersionTest, ReadsEveryStreamByteForByte) {
    const CfbImage image = writeCompoundFile(kStreams, {.majorVersion = GetParam()});
    const auto source = view(image.bytes);
    CompoundFile file(source, {});
    for (const auto& stream : kStreams) {
        const auto data = file.readStream(stream.name);
        ASSERT_TRUE(data.has_value()) << stream.name;
        EXPECT_EQ(*data, stream.data) << stream.name;
    }
}

INSTANTIATE_TEST_SUITE_P(SectorSizes, CfbVersionTest, ::testing::Values(3, 4));

TEST(CfbReader, FindsNamesWithoutRegardToCaseAndReportsMissingOnes) {
    const CfbImage image = writeCompoundFile(kStreams);
    const auto source = view(image.bytes);
    CompoundFile file(source, {});
    EXPECT_TRUE(file.has("small"));
    EXPECT_TRUE(file.has("MINI EDGE"));
    EXPECT_FALSE(file.has("Smal"));
    EXPECT_FALSE(file.readStream("Absent").has_value());
    EXPECT_EQ(file.readStream("LARGE"), kStreams[2].data);
}

TEST(CfbReader, FollowsFatSectorNumbersKeptInDifatSectors) {
    // 300 KB needs several FAT sectors; only one is named in the header.
    const std::vector<CfbStreamPlan> streams{{"Big", patternBytes(300'000, 9)}};
    const CfbImage image = writeCompoundFile(streams, {.headerDifatEntries = 1});
    ASSERT_GE(image.difatSectors.size(), 1u);
    ASSERT_GE(image.fatSectors.size(), 3u);
    const auto source = view(image.bytes);
    CompoundFile file(source, {});
    EXPECT_EQ(file.readStream("Big"), streams[0].data);
}

TEST(CfbReader, IgnoresTheHighHalfOfAVersion3StreamSize) {
    CfbImage image = writeCompoundFile(kStreams);
    image.putU32(image.directoryEntryOffset(image.entryIndex.at("Large")) + kCfbEntrySize + 4,
                 0xDEADBEEF);
    const auto source = view(image.bytes);
    CompoundFile file(source, {});
    EXPECT_EQ(file.readStream("Large"), kStreams[2].data);
}

TEST(CfbHostile, RejectsBrokenHeaders) {
    const CfbImage good = writeCompoundFile(kStreams);
    {
        Bytes bytes = good.bytes;
        bytes[0] = std::byte{0};
        expectCorrupt(bytes, {}, "signature");
    }
    {
        CfbImage image = good;
        image.bytes[kCfbHeaderSectorShift] = std::byte{10};
        expectCorrupt(image.bytes, {}, "sector size");
    }
    {
        const Bytes shortHeader(good.bytes.begin(), good.bytes.begin() + 300);
        expectCorrupt(shortHeader, {}, "header is cut short");
    }
    {
        CfbImage image = good;
        image.putU32(kCfbHeaderFatSectorCount, 1'000'000);
        expectCorrupt(image.bytes, {}, "larger than the file");
    }
}

TEST(CfbHostile, RejectsATruncatedFile) {
    const CfbImage image = writeCompoundFile(kStreams);
    const Bytes cut(image.bytes.begin(),
                    image.bytes.begin() + static_cast<std::ptrdiff_t>(image.bytes.size() - 3000));
    EXPECT_THROW(openAndReadAll(cut, {"Small", "Large", "Boundary"}), ReadError);
}

TEST(CfbHostile, RejectsLoopsAndStrayLinksInTheFat) {
    const CfbImage good = writeCompoundFile(kStreams);
    const std::uint32_t first = good.firstSector.at("Large");
    {
        CfbImage image = good;
        image.putU32(image.fatEntryOffset(first + 1), first);  // second sector back to the first
        expectCorrupt(image.bytes, {"Large"}, "loops");
    }
    {
        CfbImage image = good;
        image.putU32(image.fatEntryOffset(first), 0x00FFFFFF);
        expectCorrupt(image.bytes, {"Large"}, "outside the file");
    }
    {
        CfbImage image = good;
        image.putU32(image.fatEntryOffset(first), 0xFFFFFFFE);  // ends after one sector
        expectCorrupt(image.bytes, {"Large"}, "ends early");
    }
    {
        CfbImage image = good;
        image.putU32(image.fatEntryOffset(image.firstDirectorySector), image.firstDirectorySector);
        expectCorrupt(image.bytes, {}, "loops");
    }
}

TEST(CfbHostile, RejectsALoopInTheMiniFat) {
    CfbImage image = writeCompoundFile(kStreams);
    const std::uint32_t first = image.firstSector.at("Mini Edge");  // 64 mini sectors
    image.putU32(image.miniFatEntryOffset(first + 10), first + 5);
    expectCorrupt(image.bytes, {"Mini Edge"}, "loops");
}

TEST(CfbHostile, RejectsALoopInTheDifatChain) {
    const std::vector<CfbStreamPlan> streams{{"Big", patternBytes(300'000, 9)}};
    CfbImage image = writeCompoundFile(streams, {.headerDifatEntries = 0});
    ASSERT_EQ(image.difatSectors.size(), 1u);
    // Claim more FAT sectors than the one DIFAT sector names, and let it name itself next.
    const std::uint32_t difat = image.difatSectors[0];
    image.putU32(kCfbHeaderFatSectorCount,
                 static_cast<std::uint32_t>(image.fatSectors.size()) + image.sectorSize / 4 - 1);
    image.putU32(image.sectorOffset(difat) + image.sectorSize - 4, difat);
    expectCorrupt(image.bytes, {"Big"}, "loops");
}

TEST(CfbHostile, RejectsLoopsAndStrayLinksInTheDirectoryTree) {
    const CfbImage good = writeCompoundFile(kStreams);
    const std::size_t entry = good.directoryEntryOffset(2);
    {
        CfbImage image = good;
        image.putU32(entry + kCfbEntryRight, 1);  // back to an earlier sibling
        expectCorrupt(image.bytes, {}, "directory loops");
    }
    {
        CfbImage image = good;
        image.putU32(entry + kCfbEntryLeft, 0);  // the root again
        expectCorrupt(image.bytes, {}, "directory loops");
    }
    {
        CfbImage image = good;
        image.putU32(entry + kCfbEntryRight, 5000);
        expectCorrupt(image.bytes, {}, "outside the directory");
    }
    {
        CfbImage image = good;
        image.bytes[image.directoryEntryOffset(0) + 66] = std::byte{1};  // root is a storage
        expectCorrupt(image.bytes, {}, "no root entry");
    }
}

TEST(CfbHostile, RejectsStreamSizesBeyondTheFileOrItsChain) {
    const CfbImage good = writeCompoundFile(kStreams);
    {
        CfbImage image = good;
        image.putU32(image.directoryEntryOffset(image.entryIndex.at("Large")) + kCfbEntrySize,
                     0x7FFFFFFF);
        expectCorrupt(image.bytes, {"Large"}, "larger than the file");
    }
    {
        CfbImage image = good;
        // Still within the file, but longer than the stream's chain.
        image.putU32(image.directoryEntryOffset(image.entryIndex.at("Large")) + kCfbEntrySize,
                     20000);
        expectCorrupt(image.bytes, {"Large"}, "");
    }
    {
        CfbImage image = good;
        // The mini stream (the root's stream) said to be longer than its sectors.
        image.putU32(image.directoryEntryOffset(0) + kCfbEntrySize, 0x7FFFFFFF);
        expectCorrupt(image.bytes, {"Small"}, "mini stream");
    }
}

TEST(CfbHostile, RefusesStreamsAndTablesBeyondTheLimits) {
    const CfbImage image = writeCompoundFile(kStreams);
    // The per-read cap applies to what is held in memory, not to the file: the file (about
    // 21 KB) opens, its 10,000-byte stream is refused.
    ReadLimits small;
    small.maxFileBytes = 5000;
    EXPECT_NO_THROW(openAndReadAll(image.bytes, {"Small", "Boundary"}, small));
    try {
        openAndReadAll(image.bytes, {"Large"}, small);
        FAIL() << "expected the stream to be refused";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::TooLarge);
    }
    // A FAT claimed to be as large as the file is refused before it is read.
    {
        CfbImage huge = writeCompoundFile({{"Big", patternBytes(300'000, 9)}});
        huge.putU32(kCfbHeaderFatSectorCount, 500);
        ReadLimits tables;
        tables.maxFileBytes = 100'000;
        try {
            openAndReadAll(huge.bytes, {}, tables);
            FAIL() << "expected the table to be refused";
        } catch (const ReadError& error) {
            EXPECT_EQ(error.kind(), ReadFailure::TooLarge) << error.what();
        }
    }
    ReadLimits budget;
    budget.maxTotalBytes = 5000;
    try {
        openAndReadAll(image.bytes, {"Large"}, budget);
        FAIL() << "expected the stream to be refused";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), ReadFailure::TooLarge);
    }
}

// Streams one storage deep are read through that storage only; a storage whose tree of
// children is damaged fails when it is opened, never the file or its other streams.
TEST(CfbStorages, ReadsStreamsInsideARootStorageAndFailsOnlyTheDamagedOne) {
    CfbImage image = writeCompoundFile({{"Outer", patternBytes(300, 1)},
                                        {"Inner/Outer", patternBytes(5000, 2)},
                                        {"Inner/Small", patternBytes(70, 3)},
                                        {"Broken/Stream", patternBytes(10, 4)}});
    // The broken storage's child points back at itself.
    const std::uint32_t broken = image.entryIndex.at("Broken/Stream");
    image.putU32(image.directoryEntryOffset(broken) + kCfbEntryRight, broken);

    const auto source = view(image.bytes);
    CompoundFile file(source, {});
    EXPECT_EQ(file.readStream("Outer"), patternBytes(300, 1));
    EXPECT_FALSE(file.storage("Outer").has_value());
    EXPECT_FALSE(file.storage("Missing").has_value());
    const auto inner = file.storage("inner");
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(file.readStream(*inner, "Outer"), patternBytes(5000, 2));
    EXPECT_EQ(file.readStream(*inner, "Small"), patternBytes(70, 3));
    EXPECT_FALSE(file.readStream(*inner, "Stream").has_value());
    EXPECT_FALSE(file.readStream("Small").has_value());
    EXPECT_THROW((void)file.storage("Broken"), ReadError);
}

}  // namespace
}  // namespace quorvane::testing
