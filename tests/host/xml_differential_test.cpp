// The streaming XML reader against the pugixml tree it replaced: every corpus deck and every
// LibreOffice fixture must give the same slides, shapes and texts both ways, or be refused
// both ways; in the exact reading and with every kind of the wider reading.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>

#include "host/reader/presentation_reader.h"
#include "host/reader/presentation_reader_tree.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

// The presentation as text, or the kind of refusal.
std::string outcome(bool tree, const std::string& bytes, const host::ReadLimits& limits) {
    // Both readers get the same non-owning byte view over the string, which must outlive the read.
    const auto span = std::as_bytes(std::span(bytes.data(), bytes.size()));
    try {
        const host::Presentation presentation =
            tree ? host::readPresentationBytesWithXmlTree(span, limits)
                 : host::readPresentationBytes(span, limits);
        // The text covers the format, each slide's shapes by kind with bracketed text only for
        // text frames, then the included texts. Two readings match only if all of these match.
        std::string out = presentation.format + "\n";
        for (const auto& slide : presentation.slides) {
            out += "slide\n";
            for (const auto& shape : slide.shapes) {
                out += std::string(host::shapeKindName(shape.kind)) +
                       (shape.hasTextFrame ? " [" + shape.text + "]\n" : "\n");
            }
            for (const auto& text : slide.included) {
                // Only the group path's depth is written, not its members, so included texts
                // compare by kind, shape, depth, row, column and text.
                out += std::string(host::includedKindName(text.kind)) + " " +
                       std::to_string(text.shape) + " " + std::to_string(text.groupPath.size()) +
                       " " + std::to_string(text.row) + " " + std::to_string(text.column) + " [" +
                       text.text + "]\n";
            }
        }
        return out;
    } catch (const host::ReadError& error) {
        // A refusal becomes its numeric failure kind, so both sides must refuse with the same
        // kind, while their messages may differ.
        return "refused " + std::to_string(static_cast<int>(error.kind()));
    }
}

void expectSameBothWays(const fs::path& folder) {
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        // Files with these extensions are skipped; every other regular file is compared, even one
        // both readers refuse.
        if (!entry.is_regular_file() || extension == ".tsv" || extension == ".md" ||
            extension == ".expected") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        const std::string bytes = content.str();
        host::ReadLimits wider;
        wider.include = host::IncludedKinds::all();
        // Each file is read twice, with default limits and with every included kind on, so both
        // the exact and the wider reading are compared.
        for (const host::ReadLimits& limits : {host::ReadLimits{}, wider}) {
            EXPECT_EQ(outcome(false, bytes, limits), outcome(true, bytes, limits))
                << entry.path() << " with " << limits.include.names();
        }
        ++compared;
    }
    // A wrong or empty folder would otherwise let the test pass without comparing anything.
    EXPECT_GT(compared, 0u);
}

TEST(XmlDifferential, FixturesReadTheSameWithTheStreamingReaderAndTheTree) {
    expectSameBothWays(fs::path(sourceDir()) / "tests/fixtures/libreoffice");
}

TEST(XmlDifferential, CorpusReadsTheSameWithTheStreamingReaderAndTheTree) {
    const fs::path corpus = corpusDir();
    // The corpus is optional; without its folder the test is skipped rather than failed.
    if (!fs::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    expectSameBothWays(corpus);
}

}  // namespace
}  // namespace quorvane::testing
