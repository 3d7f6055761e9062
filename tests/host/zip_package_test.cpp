// Zip packages as other programs write them are read; the lies a hostile package tells in its
// headers are refused, or capped before anything beyond the caps is read or inflated.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "host/zip/zip_package.h"
#include "tests/host/ooxml_test_support.h"
#include "tests/support/zip_writer.h"

namespace quorvane::testing {
namespace {

using host::ReadFailure;
using host::ReadLimits;
using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr const char* kAddress = "kept@example.com";

const std::string kPackageRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"ppt/presentation.xml\"/></Relationships>";
const std::string kPresentation =
    "<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId1\"/></p:sldIdLst></p:presentation>";
const std::string kPresentationRels =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/slide\" Target=\"slides/slide1.xml\"/></Relationships>";

// A slide whose one text box holds `text`, with `padding` spaces of markup before it.
std::string slideXml(const std::string& text, std::size_t padding = 0) {
    return "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">" +
           std::string(padding, ' ') + "<p:cSld><p:spTree><p:sp><p:txBody><a:p><a:r><a:t>" + text +
           "</a:t></a:r></a:p></p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

// A one-slide deck: the slide part written with `slide` options, the other parts with `others`,
// then the `extra` entries.
std::string deck(const std::string& slide, const ZipEntryOptions& slideOptions = {},
                 const ZipEntryOptions& others = {}, const Entries& extra = {}) {
    ZipWriter zip;
    zip.add("_rels/.rels", kPackageRels, others);
    zip.add("ppt/presentation.xml", kPresentation, others);
    zip.add("ppt/_rels/presentation.xml.rels", kPresentationRels, others);
    zip.add("ppt/slides/slide1.xml", slide, slideOptions);
    for (const auto& [name, content] : extra) {
        zip.add(name, content, others);
    }
    return zip.finish();
}

std::string firstText(const std::string& bytes, const ReadLimits& limits = {}) {
    return readDeckBytes(bytes, limits).slides.at(0).shapes.at(0).text;
}

TEST(ZipPackage, ReadsPackagesThatOfficeApplicationsOpen) {
    const std::string plain = deck(slideXml(kAddress));
    std::string longerTail = plain + "abcdef";
    longerTail[longerTail.size() - 8] = 2;  // the comment holds two of the six bytes after it
    std::string cutComment = plain;
    cutComment[cutComment.size() - 2] = 40;  // a comment of 40 bytes, none of them there
    const auto everyEntry = [](const ZipEntryOptions& options) {
        return deck(slideXml(kAddress), options, options);
    };
    const std::vector<std::pair<const char*, std::string>> packages = {
        {"a line feed after the end record", plain + "\n"},
        {"bytes after the end record", plain + std::string("\r\n\0\0\x1A", 5)},
        {"a comment shorter than the bytes after the end record", longerTail},
        {"a comment longer than the bytes after the end record", cutComment},
        {"local header times other than the directory's", everyEntry({.localTimeDiffers = true})},
        {"sizes in data descriptors", everyEntry({.dataDescriptor = true})},
        {"stored entries with data descriptors",
         everyEntry({.store = true, .dataDescriptor = true})},
        {"local extra fields the directory lacks",
         everyEntry({.localExtraField = std::string("\x55\x54\x05\x00\x01\x00\x00\x00\x00", 9)})},
        {"packed sizes taking in bytes after the stream", everyEntry({.packedPadding = "xyz"})},
    };
    for (const auto& [what, bytes] : packages) {
        SCOPED_TRACE(what);
        try {
            EXPECT_EQ(firstText(bytes), kAddress);
        } catch (const host::ReadError& error) {
            ADD_FAILURE() << error.what();
        }
    }

    // Some writers give an empty part no packed bytes at all, not even an empty block.
    ZipWriter zip;
    zip.addPacked("empty.xml", "", 8, 0, 0);
    const std::string empty = zip.finish();
    auto package =
        host::ZipPackage::openBuffer(std::as_bytes(std::span(empty.data(), empty.size())), {});
    EXPECT_EQ(package.readPart("empty.xml")->size(), 0u);
}

TEST(ZipPackage, DuplicateNamesAreRefusedWhenOpened) {
    const std::string slide = slideXml(kAddress);
    // Even for entries never read: which copy a reader takes is how content is smuggled past.
    EXPECT_READ_ERROR(
        readDeckBytes(deck(slide, {}, {}, {{"ppt/media/a.png", "one"}, {"ppt/media/a.png", "2"}})),
        ReadFailure::Corrupt, "two entries of its zip directory are named \"ppt/media/a.png\"");
    EXPECT_READ_ERROR(readDeckBytes(deck(slide, {}, {}, {{"ppt/slides/slide1.xml", slide}})),
                      ReadFailure::Corrupt, "two entries");

    // Names equal as part names only (case, a leading "/") are legal zip entries: such a part
    // is refused when it is read, the rest of the package is not.
    EXPECT_EQ(
        firstText(deck(slide, {}, {}, {{"PPT/Media/A.png", "one"}, {"ppt/media/a.png", "2"}})),
        kAddress);
    EXPECT_READ_ERROR(readDeckBytes(deck(slide, {}, {}, {{"/ppt/slides/slide1.xml", slide}})),
                      ReadFailure::Corrupt, "several parts are named");
}

TEST(ZipPackage, ChecksumMismatchIsRefusedNamingThePart) {
    for (bool store : {false, true}) {
        SCOPED_TRACE(store ? "stored" : "deflated");
        EXPECT_READ_ERROR(
            readDeckBytes(deck(slideXml(kAddress), {.store = store, .declaredCrc = 0xDEADBEEF})),
            ReadFailure::Corrupt, "its part /ppt/slides/slide1.xml fails its checksum");
    }
}

TEST(ZipPackage, LyingSizesAreRefusedWithinTheCaps) {
    const std::string slide = slideXml(kAddress);
    const auto size = static_cast<std::uint32_t>(slide.size());
    for (bool store : {false, true}) {
        SCOPED_TRACE(store ? "stored" : "deflated");
        // The output buffer has the declared size: a part never inflates beyond it.
        EXPECT_READ_ERROR(readDeckBytes(deck(slide, {.store = store, .declaredSize = size - 9})),
                          ReadFailure::Corrupt, store ? "two different sizes" : "more bytes");
        EXPECT_READ_ERROR(readDeckBytes(deck(slide, {.store = store, .declaredSize = size + 9})),
                          ReadFailure::Corrupt, store ? "two different sizes" : "fewer bytes");
        // Declared beyond the caps, it is refused before a byte of it is read.
        ReadLimits limits;
        limits.maxPartBytes = 1 << 20;
        EXPECT_READ_ERROR(
            readDeckBytes(deck(slide, {.store = store, .declaredSize = 0xFFFFFFF0}), limits),
            ReadFailure::TooLarge, "one of its parts unpacks to more than 1 MB");
        EXPECT_READ_ERROR(readDeckBytes(deck(slide, {.store = store,
                                                     .declaredSize = 0xFFFFFFF0,
                                                     .declaredPackedSize = 0xFFFFFFF0})),
                          ReadFailure::Corrupt, "more bytes than the whole file");
    }
    // A packed size shorter than the stream cuts it; one within the file but far beyond the
    // part cap is not read.
    EXPECT_READ_ERROR(readDeckBytes(deck(slide, {.declaredPackedSize = 20})), ReadFailure::Corrupt,
                      "damaged");
    ReadLimits smallParts;
    smallParts.maxPartBytes = 64 << 10;
    EXPECT_READ_ERROR(
        readDeckBytes(deck(slide, {.packedPadding = std::string(200 << 10, 'x')}), smallParts),
        ReadFailure::TooLarge, "one of its parts takes more than 131072 bytes packed");
}

TEST(ZipPackage, InflateRatioIsOverThePackedBytesConsumed) {
    // About 4 MB of markup that deflates a thousandfold; a megabyte of bytes after the stream
    // makes the declared ratio 4.
    const std::string bomb =
        deck(slideXml(kAddress, 4 << 20), {.packedPadding = std::string(1 << 20, 'x')});
    ReadLimits limits;
    limits.ratioFloorBytes = 64 << 10;
    limits.maxInflateRatio = 100;
    EXPECT_READ_ERROR(readDeckBytes(bomb, limits), ReadFailure::TooLarge,
                      "more than 100 times its packed size");
    EXPECT_EQ(firstText(bomb), kAddress);
}

TEST(ZipPackage, PackedBytesReadCountAgainstTheFileBudget) {
    // A small part whose declared packed size takes in 300 KB: entries sharing such data (or
    // one read again and again) cost packed bytes, not inflated ones.
    ZipWriter zip;
    zip.add("shared.xml", "<x/>", {.packedPadding = std::string(300 << 10, 'x')});
    const std::string bytes = zip.finish();
    ReadLimits limits;
    limits.maxTotalBytes = 2 << 20;
    auto package =
        host::ZipPackage::openBuffer(std::as_bytes(std::span(bytes.data(), bytes.size())), limits);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(package.readPart("shared.xml")->view(), "<x/>");
    }
    EXPECT_READ_ERROR(package.readPart("shared.xml"), ReadFailure::TooLarge, "packed together");
}

}  // namespace
}  // namespace quorvane::testing
