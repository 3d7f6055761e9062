// Reading from a path: what is refused before any content is looked at, and format recognition
// by content whatever the file name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/host/ooxml_test_support.h"
#include "tests/support/deck_writer.h"
#include "tests/support/temp_dir.h"

namespace quorvane::testing {
namespace {

using host::ReadFailure;
using host::readPresentationFile;

// Views the string's characters as bytes without copying, so the span is valid only as long as the
// text; string literals last the whole program.
std::span<const std::byte> bytesOf(std::string_view text) {
    return std::as_bytes(std::span(text.data(), text.size()));
}

// Each case is refused as CannotOpen with a reason: a missing path gives the system's error text,
// while a directory and a named pipe are refused as not regular files.
TEST(PresentationFile, WhatCannotBeOpenedSaysWhy) {
    TempDir folder;
    EXPECT_READ_ERROR(readPresentationFile((folder.path() / "absent.pptx").string()),
                      ReadFailure::CannotOpen, "No such file or directory");
    EXPECT_READ_ERROR(readPresentationFile(folder.path().string()), ReadFailure::CannotOpen,
                      "not a regular file");
    const std::string pipe = (folder.path() / "pipe.pptx").string();
    // mkfifo returns 0 on success; the ASSERT stops the test here if no pipe can be made, because
    // the last check needs it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A named pipe with no writer would block an ordinary open.
    EXPECT_READ_ERROR(readPresentationFile(pipe), ReadFailure::CannotOpen, "not a regular file");
}

TEST(PresentationFile, FormatIsRecognisedByContentNotByName) {
    TempDir folder;
    // The second slide's text holds a carriage return, which the file path must pass through
    // unchanged. Naming the file "deck.txt" shows that the extension plays no part.
    const std::string deck = simplePptx({{"first@example.com"}, {"x\ry"}});
    auto fromFile = readPresentationFile(folder.write("deck.txt", deck));
    auto fromBytes = readDeckBytes(deck);
    ASSERT_EQ(fromFile.slides.size(), 2u);
    EXPECT_EQ(shapeTexts(fromFile.slides[0]), shapeTexts(fromBytes.slides[0]));
    EXPECT_EQ(shapeTexts(fromFile.slides[1]), std::vector<std::string>{"x\ry"});

    // These cases get further into reading one by one: zero bytes, then bytes with no container
    // signature, then a real signature whose content stops at 300 bytes, which counts as Corrupt
    // rather than NotAPresentation.
    EXPECT_READ_ERROR(readPresentationFile(folder.write("empty.pptx", "")),
                      ReadFailure::NotAPresentation, "empty");
    EXPECT_READ_ERROR(readPresentationFile(folder.write("text.pptx", "just text")),
                      ReadFailure::NotAPresentation, "not a presentation");
    EXPECT_READ_ERROR(readPresentationFile(folder.write("cut.pptx", deck.substr(0, 300))),
                      ReadFailure::Corrupt, "truncated or corrupt");
}

// Only the leading bytes decide. A complete signature passes whatever follows it, while an empty
// buffer, a shorter prefix of a signature or another format's header all fail.
TEST(PresentationFile, ContainerSniffingLooksOnlyAtTheSignature) {
    EXPECT_TRUE(host::looksLikePresentationContainer(bytesOf("PK\x03\x04rest")));
    EXPECT_TRUE(host::looksLikePresentationContainer(bytesOf("PK\x05\x06")));
    EXPECT_TRUE(host::looksLikePresentationContainer(bytesOf("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")));
    EXPECT_FALSE(host::looksLikePresentationContainer(bytesOf("")));
    EXPECT_FALSE(host::looksLikePresentationContainer(bytesOf("PK")));
    EXPECT_FALSE(host::looksLikePresentationContainer(bytesOf("\xD0\xCF\x11\xE0")));
    EXPECT_FALSE(host::looksLikePresentationContainer(bytesOf("%PDF-1.7")));
}

}  // namespace
}  // namespace quorvane::testing
