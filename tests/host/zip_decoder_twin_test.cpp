// The two ways of decoding an entry agree on real packages: every entry of every zip among the
// shared corpus, the fixtures and the samples is read whole with libdeflate and as a stream
// through libzip and zlib (the reference). Both give the same bytes, or both refuse alike.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "host/model/read_error.h"
#include "host/zip/zip_package.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

using host::ZipDecoder;

struct Outcome {
    std::optional<std::string> bytes{};
    std::optional<host::ReadFailure> failure{};
};

Outcome readEntry(host::ZipPackage& package, std::uint64_t index, ZipDecoder decoder) {
    try {
        return {.bytes = std::string(package.readEntry(index, decoder).view())};
    } catch (const host::ReadError& error) {
        return {.failure = error.kind()};
    }
}

bool startsLikeZip(const std::filesystem::path& file) {
    char head[2] = {};
    std::ifstream(file, std::ios::binary).read(head, 2);
    return head[0] == 'P' && head[1] == 'K';
}

std::optional<host::ZipPackage> open(const std::filesystem::path& file) {
    try {
        return host::ZipPackage::openDescriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC), {});
    } catch (const host::ReadError&) {
        return std::nullopt;
    }
}

// Returns how many entries were compared.
int compareEntries(const std::filesystem::path& file) {
    // One package per decoder, so that each has the file's whole budget.
    std::optional<host::ZipPackage> fastest = open(file);
    std::optional<host::ZipPackage> reference = open(file);
    EXPECT_EQ(fastest.has_value(), reference.has_value());
    if (!fastest || !reference) {
        return 0;
    }
    int compared = 0;
    for (std::uint64_t index = 0; index < fastest->entryCount(); ++index) {
        SCOPED_TRACE(fastest->entryName(index));
        const Outcome fast = readEntry(*fastest, index, ZipDecoder::Fastest);
        const Outcome slow = readEntry(*reference, index, ZipDecoder::Libzip);
        EXPECT_EQ(fast.failure, slow.failure);
        EXPECT_TRUE(fast.bytes == slow.bytes);
        ++compared;
    }
    return compared;
}

TEST(ZipDecoders, GiveTheSameBytesForEveryEntryOfRealPackages) {
    int files = 0;
    int entries = 0;
    for (const std::string& folder :
         {corpusDir(), sourceDir() + "/tests/fixtures", sourceDir() + "/Samples"}) {
        if (!std::filesystem::is_directory(folder)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && startsLikeZip(entry.path())) {
                SCOPED_TRACE(entry.path().string());
                entries += compareEntries(entry.path());
                ++files;
            }
        }
    }
    std::cout << "compared " << entries << " entries of " << files << " zip files\n";
    EXPECT_GT(entries, 0);
}

}  // namespace
}  // namespace quorvane::testing
