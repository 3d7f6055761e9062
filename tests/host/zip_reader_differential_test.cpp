// The program's zip reading agrees with libzip's on real packages: every zip among the shared
// corpus, the fixtures and the samples opens alike, names the same entries, and every entry is
// read whole with libdeflate from our own directory table and as a stream through libzip and
// zlib (the reference), giving the same bytes, or refused alike.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "host/model/read_error.h"
#include "host/zip/zip_package.h"
#include "tests/reference/libzip_package.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

struct Outcome {
    std::optional<std::string> bytes{};
    std::optional<host::ReadFailure> failure{};
};

template <typename Package>
Outcome readEntry(Package& package, std::uint64_t index) {
    try {
        return {.bytes = std::string(package.readEntry(index).view())};
    } catch (const host::ReadError& error) {
        return {.failure = error.kind()};
    }
}

bool startsLikeZip(const std::filesystem::path& file) {
    char head[2] = {};
    std::ifstream(file, std::ios::binary).read(head, 2);
    return head[0] == 'P' && head[1] == 'K';
}

template <typename Package>
std::optional<Package> open(const std::filesystem::path& file) {
    try {
        return Package::openDescriptor(::open(file.c_str(), O_RDONLY | O_CLOEXEC), {});
    } catch (const host::ReadError&) {
        return std::nullopt;
    }
}

// Returns how many entries were compared.
int compareEntries(const std::filesystem::path& file) {
    // One package each, so that each has the file's whole budget.
    std::optional<host::ZipPackage> ours = open<host::ZipPackage>(file);
    std::optional<host::reference::LibzipPackage> reference =
        open<host::reference::LibzipPackage>(file);
    EXPECT_EQ(ours.has_value(), reference.has_value());
    if (!ours || !reference) {
        return 0;
    }
    EXPECT_EQ(ours->entryCount(), reference->entryCount());
    int compared = 0;
    for (std::uint64_t index = 0; index < ours->entryCount(); ++index) {
        SCOPED_TRACE(ours->entryName(index));
        EXPECT_EQ(ours->entryName(index), reference->entryName(index));
        const Outcome mine = readEntry(*ours, index);
        const Outcome theirs = readEntry(*reference, index);
        EXPECT_EQ(mine.failure, theirs.failure);
        EXPECT_TRUE(mine.bytes == theirs.bytes);
        ++compared;
    }
    return compared;
}

TEST(ZipReaders, AgreeWithLibzipOnEveryEntryOfRealPackages) {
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
