// The binary PowerPoint reader on files other programs wrote: every .ppt, .pps and .pot of
// the shared corpus and every compound file in it is read or refused with a ReadError, and
// decks saved both as .ppt and .pptx give the same shapes and texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/cfb/cfb_header.h"
#include "host/reader/presentation_reader.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/fixture_pptx.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode; a file that cannot be opened yields an empty vector, since
// the stream iterator then reads nothing.
std::vector<std::byte> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(raw.size());
    std::transform(raw.begin(), raw.end(), bytes.begin(),
                   [](char c) { return std::byte(static_cast<unsigned char>(c)); });
    return bytes;
}

// Lowers ASCII letters first so "Deck.PPT" counts; a name without an extension gives "" and
// matches none.
bool hasBinaryPowerPointExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ppt" || extension == ".pps" || extension == ".pot";
}

// One line per shape: kind, text frame and text with CR and VT made visible.
std::string describe(const host::Presentation& presentation) {
    std::ostringstream out;
    for (std::size_t s = 0; s < presentation.slides.size(); ++s) {
        // Slides are numbered from 1 in the listing.
        out << "slide " << s + 1 << "\n";
        for (const auto& shape : presentation.slides[s].shapes) {
            std::string text = shape.text;
            std::replace(text.begin(), text.end(), '\r', '|');
            std::replace(text.begin(), text.end(), '\v', '~');
            // The " text " marker keeps a shape whose frame holds empty text apart from a shape
            // with no frame at all.
            out << "  " << host::shapeKindName(shape.kind) << (shape.hasTextFrame ? " text " : " ")
                << "[" << text << "]\n";
        }
    }
    return out.str();
}

// Takes each regular file under the corpus that has a binary deck extension or starts with the
// compound file signature, and requires it to read or throw ReadError; any other exception fails
// the test.
TEST(PptCorpus, EveryBinaryDeckAndCompoundFileIsReadOrRefusedWithADescription) {
    const fs::path corpus = corpusDir();
    if (!fs::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    // Maps a corpus-relative path to a description string; unlisted files get "", which matches
    // none of the checks below.
    const auto manifest = readCorpusManifest(corpus);
    const std::regex slidesField(";slides=([0-9]+)");

    int read = 0;
    int refused = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const auto bytes = fileBytes(entry.path());
        // The file is read whole before filtering because the signature test needs its bytes.
        if (!hasBinaryPowerPointExtension(entry.path()) && !host::hasCompoundFileSignature(bytes)) {
            continue;
        }
        const std::string relative = entry.path().lexically_relative(corpus).string();
        SCOPED_TRACE(relative);
        const auto described = manifest.find(relative);
        const std::string content = described != manifest.end() ? described->second : "";
        try {
            const host::Presentation presentation = host::readPresentationBytes(bytes);
            ++read;
            std::cout << "read " << presentation.slides.size() << " slides: " << relative << "\n";
            std::smatch match;
            // When the description carries ";slides=N", the deck must have exactly N slides.
            if (std::regex_search(content, match, slidesField)) {
                EXPECT_EQ(presentation.slides.size(), std::stoul(match[1]));
            }
        } catch (const host::ReadError& error) {
            ++refused;
            std::cout << "refused: " << relative << ": " << error.what() << "\n";
            // A refusal must explain itself in more than 20 characters.
            EXPECT_GT(std::string(error.what()).size(), 20u);
            // rfind at position 0 tests only for a prefix: a file whose description starts with
            // "ppt97" must never be refused.
            EXPECT_NE(content.rfind("ppt97", 0), 0u)
                << "a binary PowerPoint deck was refused: " << error.what();
            // Files described with the "ooxml-encrypted" prefix must be refused as password
            // protected rather than as corrupt.
            if (content.rfind("ooxml-encrypted", 0) == 0) {
                EXPECT_EQ(error.kind(), host::ReadFailure::PasswordProtected);
            }
        }
    }
    std::cout << "binary decks and compound files: " << read << " read, " << refused
              << " refused\n";
    // At least 11 files must actually read, so a corpus that is refused wholesale cannot pass.
    EXPECT_GE(read, 11);
}

// In each of the three folders test.pptx sets the expected listing, and every binary sibling
// present must produce the same one.
TEST(PptCorpus, TheDeckSavedInEveryFormatReadsTheSameAsPptAndPptx) {
    const fs::path decks = fs::path(corpusDir()) /
                           "BeOne-PL+promena-transformer-converter-libreoffice/implementation/"
                           "src/test/resources/media-type/UTF-8/presentation";
    if (!fs::is_directory(decks)) {
        GTEST_SKIP() << "no corpus at " << decks;
    }
    int compared = 0;
    for (const char* folder : {".", "libre-office-impress", "microsoft-power-point"}) {
        const fs::path pptx = decks / folder / "test.pptx";
        const std::string expected = describe(host::readPresentationFile(pptx.string()));
        for (const char* binary : {"test.ppt", "test.pps", "test.pot"}) {
            const fs::path path = decks / folder / binary;
            // Absent binaries are skipped, but the count below pins the total compared across the
            // folders to exactly 7.
            if (!fs::exists(path)) {
                continue;
            }
            SCOPED_TRACE(path.string());
            EXPECT_EQ(describe(host::readPresentationFile(path.string())), expected);
            ++compared;
        }
    }
    EXPECT_EQ(compared, 7);
}

TEST(PptCorpus, TheLibreOfficeFixturesReadTheSameAsPptAndPptx) {
    const fs::path fixtures = fs::path(sourceDir()) / "tests/fixtures/libreoffice";
    if (!fs::is_directory(fixtures)) {
        GTEST_SKIP() << "no fixtures at " << fixtures;
    }
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        if (entry.path().extension() != ".ppt") {
            continue;
        }
        fs::path pptx = entry.path();
        pptx.replace_extension(".pptx");
        // Legacy WordArt keeps its text outside the shape's text frame in a .ppt only; the wider
        // reading's comparison of the formats covers it.
        fs::path own = entry.path();
        // Appending to the full path yields "name.ppt.expected" rather than replacing the
        // extension.
        own += ".expected";
        if (!fs::exists(pptx) || fs::exists(own)) {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        // Slide-number fields included: LibreOffice caches "*" in a .ppt and "<number>" in a
        // .pptx, and both read as the slide's number.
        EXPECT_EQ(describe(host::readPresentationFile(entry.path().string())),
                  describe(readFixturePptx(pptx.string())));
        ++compared;
    }
    // At least 10 pairs must be compared, so an emptied fixture folder does not pass silently.
    EXPECT_GE(compared, 10);
}

}  // namespace
}  // namespace quorvane::testing
