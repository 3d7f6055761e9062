// Every file of the shared corpus of public presentations is read or refused with a ReadError;
// the Office Open XML decks give the slide counts the corpus manifest records.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

#include "host/reader/presentation_reader.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

// Gives each refusal kind a readable label for the summary line. "?" covers a value outside the
// listed cases.
const char* failureName(host::ReadFailure kind) {
    switch (kind) {
        case host::ReadFailure::CannotOpen:
            return "cannot open";
        case host::ReadFailure::NotAPresentation:
            return "not a presentation";
        case host::ReadFailure::Corrupt:
            return "corrupt";
        case host::ReadFailure::PasswordProtected:
            return "password protected";
        case host::ReadFailure::TooLarge:
            return "too large";
    }
    return "?";
}

TEST(OoxmlCorpus, EveryFileIsReadOrRefusedWithADescription) {
    // The corpus sits outside the source tree. Without it, the test is skipped rather than failed.
    const std::filesystem::path corpus = corpusDir();
    if (!std::filesystem::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    const auto manifest = readCorpusManifest(corpus);
    // Matches manifest descriptions of Office Open XML decks and captures the recorded slide
    // count. A description ending ";slides=12" yields 12.
    const std::regex ooxmlSlides("^ooxml-pml:.*;slides=([0-9]+)$");

    int read = 0;
    int ooxmlChecked = 0;
    std::map<host::ReadFailure, int> refused;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // Keys the manifest by the path below the corpus root. The trace tags any failure with
        // that file.
        const std::string relative = entry.path().lexically_relative(corpus).string();
        SCOPED_TRACE(relative);
        try {
            host::Presentation presentation = host::readPresentationFile(entry.path().string());
            ++read;
            auto described = manifest.find(relative);
            std::smatch match;
            // Only files the manifest describes as Office Open XML with a count are checked. Other
            // read files just count as read.
            if (described != manifest.end() &&
                std::regex_match(described->second, match, ooxmlSlides)) {
                EXPECT_EQ(presentation.slides.size(), std::stoul(match[1]));
                ++ooxmlChecked;
            }
        } catch (const host::ReadError& error) {
            // std::map keeps the kinds ordered, so the summary lists them in a stable order.
            ++refused[error.kind()];
            // Each refusal must carry a real description, more than 20 characters.
            EXPECT_GT(std::string(error.what()).size(), 20u);
            auto described = manifest.find(relative);
            if (described != manifest.end()) {
                // rfind at position 0 is a prefix test. A refused file must not be one the
                // manifest calls Office Open XML.
                EXPECT_EQ(described->second.rfind("ooxml-pml:", 0), std::string::npos)
                    << "an Office Open XML deck was refused: " << error.what();
            }
        }
    }
    std::ostringstream summary;
    summary << "corpus: " << read << " read (" << ooxmlChecked
            << " Office Open XML decks with the manifest's slide count); refused:";
    for (const auto& [kind, count] : refused) {
        summary << " " << count << " " << failureName(kind) << ";";
    }
    std::cout << summary.str() << "\n";
    // Requires more than 150 decks to have been checked against the manifest. A manifest that
    // matches too few files fails here.
    EXPECT_GT(ooxmlChecked, 150);
}

}  // namespace
}  // namespace quorvane::testing
