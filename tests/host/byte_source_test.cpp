// The byte sources the compound file reader reads through: ranges come back as they are in
// the file, a read past the end is a truncated file, and a failing read says the file cannot
// be read, with the system's reason.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "host/cfb/byte_source.h"
#include "tests/host/ooxml_test_support.h"
#include "tests/support/cfb_writer.h"
#include "tests/support/temp_dir.h"

namespace quorvane::testing {
namespace {

using host::ReadFailure;

std::string_view textOf(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TEST(ByteSource, ReadsRangesAndReportsReadsPastTheEndAsTruncation) {
    TempDir folder;
    const std::string path = folder.write("digits", "0123456789");
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(descriptor, 0);
    const std::string digits = "0123456789";
    const host::MemoryByteSource memory(std::as_bytes(std::span(digits.data(), digits.size())));
    const host::FileByteSource file(descriptor, 10);
    // The file said to be longer than it is: it shrank after it was opened.
    const host::FileByteSource shrunk(descriptor, 20);

    for (const host::ByteSource* source :
         std::initializer_list<const host::ByteSource*>{&memory, &file, &shrunk}) {
        Bytes four(4);
        source->read(3, four);
        EXPECT_EQ(textOf(four), "3456");
        source->read(6, four);
        EXPECT_EQ(textOf(four), "6789");
        source->read(10, std::span<std::byte>());
    }
    Bytes four(4);
    EXPECT_EQ(memory.size(), 10u);
    EXPECT_EQ(shrunk.size(), 20u);
    EXPECT_READ_ERROR(memory.read(8, four), ReadFailure::Corrupt, "truncated");
    EXPECT_READ_ERROR(file.read(8, four), ReadFailure::Corrupt, "truncated");
    EXPECT_READ_ERROR(file.read(~std::uint64_t{0} - 1, four), ReadFailure::Corrupt, "truncated");
    EXPECT_READ_ERROR(shrunk.read(8, four), ReadFailure::Corrupt, "truncated");
    EXPECT_READ_ERROR(shrunk.read(12, four), ReadFailure::Corrupt, "truncated");
    close(descriptor);
}

TEST(ByteSource, ReadErrorsSayTheFileCannotBeRead) {
    TempDir folder;
    Bytes four(4);
    const int directory = open(folder.path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    EXPECT_READ_ERROR(host::FileByteSource(directory, 100).read(0, four), ReadFailure::CannotOpen,
                      "The file cannot be read: Is a directory.");
    close(directory);

    const std::string path = folder.write("out", "0123456789");
    const int writeOnly = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writeOnly, 0);
    EXPECT_READ_ERROR(host::FileByteSource(writeOnly, 10).read(0, four), ReadFailure::CannotOpen,
                      "The file cannot be read: Bad file descriptor.");
    close(writeOnly);
}

}  // namespace
}  // namespace quorvane::testing
