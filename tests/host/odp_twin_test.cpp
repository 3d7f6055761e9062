// The same decks saved by LibreOffice as OpenDocument and as Office Open XML read into the same
// slides, shapes and texts; every OpenDocument file of the shared corpus is read or refused
// with a description.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <string>

#include "host/reader/presentation_reader.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/fixture_pptx.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

// The text without the spaces next to paragraph ends and line breaks.
std::string withoutSpacesAtBreaks(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool breakBefore = result.empty() || result.back() == '\r' || result.back() == '\v';
        const bool breakAfter = i + 1 == text.size() || text[i + 1] == '\r' || text[i + 1] == '\v';
        if (text[i] == ' ' && (breakBefore || breakAfter)) {
            continue;
        }
        result += text[i];
    }
    return result;
}

enum class Whitespace { Exact, IgnoredAtBreaks };

// Compares what the object model shows: slide count, and per shape its kind, text frame and
// text. The format name differs by design.
void expectSameDeck(const host::Presentation& openDocument, const host::Presentation& ooxml,
                    Whitespace whitespace = Whitespace::Exact) {
    ASSERT_EQ(openDocument.slides.size(), ooxml.slides.size());
    for (std::size_t s = 0; s < ooxml.slides.size(); ++s) {
        SCOPED_TRACE("slide " + std::to_string(s + 1));
        const auto& ours = openDocument.slides[s].shapes;
        const auto& theirs = ooxml.slides[s].shapes;
        ASSERT_EQ(ours.size(), theirs.size());
        for (std::size_t i = 0; i < theirs.size(); ++i) {
            SCOPED_TRACE("shape " + std::to_string(i + 1));
            EXPECT_EQ(ours[i].kind, theirs[i].kind);
            EXPECT_EQ(ours[i].hasTextFrame, theirs[i].hasTextFrame);
            if (whitespace == Whitespace::Exact) {
                EXPECT_EQ(ours[i].text, theirs[i].text);
            } else {
                EXPECT_EQ(withoutSpacesAtBreaks(ours[i].text),
                          withoutSpacesAtBreaks(theirs[i].text));
            }
        }
    }
}

TEST(OdpTwins, LibreOfficeFixturesReadAsTheirOfficeOpenXmlTwins) {
    const fs::path fixtures = fs::path(sourceDir()) / "tests/fixtures/libreoffice";
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(fixtures)) {
        if (entry.path().extension() != ".odp") {
            continue;
        }
        fs::path twin = entry.path();
        twin.replace_extension(".pptx");
        SCOPED_TRACE(entry.path().filename().string());
        ASSERT_TRUE(fs::exists(twin));
        const host::Presentation openDocument = host::readPresentationFile(entry.path().string());
        EXPECT_EQ(openDocument.format, "OpenDocument");
        expectSameDeck(openDocument, readFixturePptx(twin.string()));
        ++compared;
    }
    EXPECT_GE(compared, 10);
}

bool isOpenDocumentPresentationName(const fs::path& path) {
    std::string extension = path.extension().string();
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension == ".odp" || extension == ".otp";
}

TEST(OdpCorpus, EveryOpenDocumentFileIsReadOrRefusedWithADescription) {
    const fs::path corpus = corpusDir();
    if (!fs::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    const auto manifest = readCorpusManifest(corpus);
    const std::regex slideCount(";slides=([0-9]+)");
    int read = 0;
    int refused = 0;
    int countsChecked = 0;
    int twinsCompared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file() || !isOpenDocumentPresentationName(entry.path())) {
            continue;
        }
        const std::string relative = entry.path().lexically_relative(corpus).string();
        SCOPED_TRACE(relative);
        host::Presentation presentation;
        try {
            presentation = host::readPresentationFile(entry.path().string());
            ++read;
        } catch (const host::ReadError& error) {
            ++refused;
            EXPECT_GT(std::string(error.what()).size(), 20u);
            continue;
        }
        const auto described = manifest.find(relative);
        std::smatch match;
        if (described != manifest.end() &&
            std::regex_search(described->second, match, slideCount)) {
            EXPECT_EQ(presentation.slides.size(), std::stoul(match[1]));
            ++countsChecked;
        }
        // Some decks of the corpus sit beside the same deck as .pptx. One writer there
        // (PHPPresentation) indents its content.xml: the line ends before and after its line
        // breaks and at its paragraph ends are whitespace that collapses to a space, where its
        // .pptx has none. Those spaces aside, the decks must agree.
        fs::path twin = entry.path();
        twin.replace_extension(".pptx");
        if (fs::exists(twin)) {
            expectSameDeck(presentation, host::readPresentationFile(twin.string()),
                           Whitespace::IgnoredAtBreaks);
            ++twinsCompared;
        }
    }
    std::cout << "OpenDocument corpus: " << read << " read, " << refused << " refused, "
              << countsChecked << " slide counts checked, " << twinsCompared
              << " compared with their .pptx twins\n";
    EXPECT_GT(read, 20);
    EXPECT_GE(twinsCompared, 2);
}

}  // namespace
}  // namespace quorvane::testing
