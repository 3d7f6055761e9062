// The zip directory as the package's own: which end record is the package's, what a directory
// that does not hold what it declares is refused for, how entry names are shown, and how the
// start of a part is read without inflating the rest.

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/model/read_error.h"
#include "host/zip/zip_name_encoding.h"
#include "host/zip/zip_package.h"
#include "tests/host/ooxml_test_support.h"
#include "tests/support/zip_writer.h"

namespace quorvane::testing {
namespace {

using host::ReadFailure;
using host::ZipPackage;

// The bytes must outlive the package.
ZipPackage open(const std::string& bytes) {
    return ZipPackage::openBuffer(std::as_bytes(std::span(bytes.data(), bytes.size())), {});
}
ZipPackage open(std::string&& bytes) = delete;

std::string twoParts() {
    ZipWriter zip;
    zip.add("a.xml", "<a>first</a>");
    zip.add("b.xml", "<b>second</b>", true);
    return zip.finish();
}

// The end record is the last 22 bytes of what ZipWriter writes.
void setField(std::string& zip, std::size_t fromEndRecord, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        zip[zip.size() - 22 + fromEndRecord + static_cast<std::size_t>(i)] =
            static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

TEST(ZipDirectory, TheLastEndRecordWhoseDirectoryReadsIsThePackages) {
    std::string fakeInComment = twoParts();
    const std::string fake = std::string("PK\5\6", 4) + std::string(18, '\x7f');
    setField(fakeInComment, 20, static_cast<std::uint32_t>(fake.size()), 2);
    fakeInComment += fake;
    ZipWriter outer;
    outer.add("c.xml", "<c/>");
    outer.add("ppt/embeddings/inner.zip", twoParts(), true);  // its end record comes first
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"an end record in the comment", fakeInComment},
        {"a stored package as the last entry", outer.finish()},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ZipPackage package = open(bytes);
        EXPECT_EQ(package.entryCount(), 2u);
    }
}

TEST(ZipDirectory, DirectoriesThatDoNotHoldWhatTheyDeclareAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        ReadFailure failure;
        const char* message;
    };
    const Case cases[] = {
        {"no end record", [](std::string& zip) { zip.resize(zip.size() - 22); },
         ReadFailure::Corrupt, "the directory at the end of the zip package is missing"},
        {"another disk", [](std::string& zip) { setField(zip, 4, 1, 2); },
         ReadFailure::NotAPresentation, "split into several files"},
        {"a directory after its end record",
         [](std::string& zip) { setField(zip, 16, 1u << 20, 4); }, ReadFailure::Corrupt,
         "inconsistent"},
        {"more entries than the directory holds",
         [](std::string& zip) { setField(zip, 8, 3, 2), setField(zip, 10, 3, 2); },
         ReadFailure::Corrupt, "its zip directory is damaged"},
        {"fewer entries than the directory holds",
         [](std::string& zip) { setField(zip, 8, 1, 2), setField(zip, 10, 1, 2); },
         ReadFailure::Corrupt, "its zip directory is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = twoParts();
        c.damage(bytes);
        EXPECT_READ_ERROR(open(bytes), c.failure, c.message);
    }
}

TEST(ZipEntryNames, AreShownAsZipReadersHaveLongShownThem) {
    const std::string raw("caf\x82.xml");
    // A UTF-8 path field: its version, the CRC-32 of the raw name it is for, the name.
    const auto pathField = [](const std::string& forName, const std::string& name) {
        const auto crc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(forName.data()), static_cast<uInt>(forName.size())));
        std::string field(1, '\x01');
        for (int i = 0; i < 4; ++i) {
            field += static_cast<char>((crc >> (8 * i)) & 0xff);
        }
        return field + name;
    };
    struct Case {
        std::string raw;
        std::optional<std::string> unicodePath;
        std::string shown;
    };
    const Case cases[] = {
        {"ppt/slides/slide1.xml", std::nullopt, "ppt/slides/slide1.xml"},
        {"caf\xc3\xa9.xml", std::nullopt, "caf\xc3\xa9.xml"},  // UTF-8 as it is
        {raw, std::nullopt, "caf\xc3\xa9.xml"},                // code page 437
        {std::string("a\0b", 3), std::nullopt, "a b"},         // NUL as a space
        {raw, pathField(raw, "new.xml"), "new.xml"},
        {raw, pathField("other", "new.xml"), "caf\xc3\xa9.xml"},  // for another name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        std::string shown;
        host::appendZipEntryName(c.raw, c.unicodePath, shown);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(ZipPackage, TheStartOfAPartIsInflatedAlone) {
    const std::string content = "<a>" + std::string(100000, 'x') + "</a>";
    ZipWriter zip;
    zip.add("big.xml", content);
    zip.add("small.xml", "<s/>", ZipEntryOptions{.declaredCrc = 1});
    zip.addPacked("bzip2.xml", "BZh9", 12, 4, 0);
    const std::string bytes = zip.finish();
    ZipPackage package = open(bytes);
    EXPECT_EQ(package.readPartStart("big.xml", 8)->view(), "<a>xxxxx");
    EXPECT_EQ(package.bytesRead(), 8u);
    // Read to its end, a part is checked.
    EXPECT_READ_ERROR(package.readPartStart("small.xml", 64), ReadFailure::Corrupt,
                      "its part /small.xml fails its checksum");
    EXPECT_READ_ERROR(package.readPart("bzip2.xml"), ReadFailure::NotAPresentation,
                      "compression method");
}

}  // namespace
}  // namespace quorvane::testing
