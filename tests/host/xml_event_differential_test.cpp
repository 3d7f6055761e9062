// The streaming XML walker against the walker over a pugixml tree, at the level of the events a
// reader sees (tests/reference/xml_walker_events.h): every XML part of every corpus deck and
// LibreOffice fixture, walked the three ways in both whitespace modes, must give the same
// elements, attributes, text and ends, or be refused with the same kind of failure. The readers
// are plain code over the streaming walker, so agreeing here is what keeps their input the one
// the tree gave them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "host/xml/xml_stream_walker.h"
#include "host/zip/zip_package.h"
#include "tests/reference/xml_tree_walker.h"
#include "tests/reference/xml_walker_events.h"
#include "tests/support/paths.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using host::XmlWhitespace;
using host::reference::Walk;

constexpr XmlWhitespace kBothModes[] = {XmlWhitespace::DropBetweenElements, XmlWhitespace::Keep};

std::string streamEvents(std::string_view xml, XmlWhitespace whitespace, Walk walk,
                         const host::ReadLimits& limits = {}) {
    return host::reference::walkerEvents<host::XmlStreamWalker>(xml, whitespace, limits, walk);
}

std::string treeEvents(std::string_view xml, XmlWhitespace whitespace, Walk walk,
                       const host::ReadLimits& limits = {}) {
    return host::reference::walkerEvents<host::reference::XmlTreeWalker>(xml, whitespace, limits,
                                                                         walk);
}

// Walks the part every way in both modes; true when all agree, with each disagreement reported.
bool agreesEveryWay(std::string_view xml, const std::string& where,
                    const host::ReadLimits& limits = {}) {
    bool agreed = true;
    for (const XmlWhitespace whitespace : kBothModes) {
        for (const Walk walk : host::reference::kEveryWalk) {
            const std::string stream = streamEvents(xml, whitespace, walk, limits);
            const std::string tree = treeEvents(xml, whitespace, walk, limits);
            if (!host::reference::eventsAgree(stream, tree, xml, limits)) {
                ADD_FAILURE() << where << ", walk " << static_cast<int>(walk) << ", whitespace "
                              << static_cast<int>(whitespace) << "\nstream:\n"
                              << stream.substr(0, 4000) << "\ntree:\n"
                              << tree.substr(0, 4000);
                agreed = false;
            }
        }
    }
    return agreed;
}

bool isXmlPartName(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.ends_with(".xml") || name.ends_with(".rels");
}

// Every XML part of every zip package under the folder; the number of parts compared.
std::size_t compareXmlPartsUnder(const fs::path& folder) {
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        const std::string bytes = content.str();
        if (!bytes.starts_with("PK")) {
            continue;
        }
        try {
            host::ZipPackage package = host::ZipPackage::openBuffer(
                std::as_bytes(std::span(bytes.data(), bytes.size())), host::ReadLimits{});
            for (std::uint64_t index = 0; index < package.entryCount(); ++index) {
                const std::string name = package.entryName(index);
                if (!isXmlPartName(name)) {
                    continue;
                }
                const host::PartBytes part = package.readEntry(index);
                agreesEveryWay(part.view(), entry.path().string() + " " + name);
                ++compared;
            }
        } catch (const host::ReadError&) {
            // A package the zip layer refuses holds no part to compare.
        }
    }
    return compared;
}

TEST(XmlEventDifferential, FixturePartsGiveTheSameEventsStreamedAndAsATree) {
    EXPECT_GT(compareXmlPartsUnder(fs::path(sourceDir()) / "tests/fixtures/libreoffice"), 0u);
}

TEST(XmlEventDifferential, CorpusPartsGiveTheSameEventsStreamedAndAsATree) {
    const fs::path corpus = corpusDir();
    if (!fs::is_directory(corpus)) {
        GTEST_SKIP() << "no corpus at " << corpus;
    }
    EXPECT_GT(compareXmlPartsUnder(corpus), 0u);
}

// Parts that reach each side of the seam: namespaces, markup compatibility, whitespace, CDATA
// and references, and the faults both refuse.
TEST(XmlEventDifferential, HandWrittenPartsGiveTheSameEventsOrRefusals) {
    constexpr std::string_view kMc =
        R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" )"
        R"(xmlns:a14="http://schemas.microsoft.com/office/drawing/2010/main" )"
        R"(xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main")";
    const std::string parts[] = {
        // Namespaces: default, rebound prefixes, Strict beside Transitional, undeclared.
        R"(<p:sld xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main">)"
        R"(<x xmlns="http://purl.oclc.org/ooxml/presentationml/main" p:a="1" b="2"/>)"
        R"(<p:y xmlns:p="urn:other"><q:z/></p:y></p:sld>)",
        // Markup compatibility: the Choice understood, one not understood, none at all.
        "<p:r " + std::string(kMc) +
            R"(><mc:AlternateContent><mc:Choice Requires="a14"><p:c/></mc:Choice>)"
            R"(<mc:Fallback><p:f/></mc:Fallback></mc:AlternateContent>)"
            R"(<mc:AlternateContent><mc:Choice Requires="v"><p:c/></mc:Choice>)"
            R"(<mc:Fallback><p:f>t</p:f></mc:Fallback></mc:AlternateContent>)"
            R"(<mc:AlternateContent><mc:Choice Requires="v"/></mc:AlternateContent></p:r>)",
        // Whitespace alone, between elements and in runs; CDATA, references, comments.
        "<a> <b> </b>\n\t<c>x <d/> y</c><e><![CDATA[ <z> ]]>&amp;&#x41;&#66;<!-- n --></e> </a>",
        // Faults: unclosed, mismatched, trailing garbage, two roots, bad reference, empty.
        "<a><b></a>",
        "<a></b>",
        "<a/>junk",
        "<a/><b/>",
        "<a>&bogus;</a>",
        "",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x='1' x='2'/>",
    };
    for (const std::string& part : parts) {
        EXPECT_TRUE(agreesEveryWay(part, part));
    }
}

// What the events show, so that agreeing means something: the branch taken stands in for its
// wrapper at the wrapper's depth, and the content walk sees the markup as written.
TEST(XmlEventDifferential, EventsShowTheBranchTakenAndTheMarkupAsWritten) {
    const std::string part =
        R"(<p:r xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" )"
        R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006">)"
        R"(<mc:AlternateContent><mc:Choice Requires="v"><p:c/></mc:Choice>)"
        R"(<mc:Fallback><p:f>t</p:f></mc:Fallback></mc:AlternateContent></p:r>)";
    const std::string everything =
        streamEvents(part, XmlWhitespace::DropBetweenElements, Walk::Everything);
    EXPECT_EQ(everything.find(":c\n"), std::string::npos) << everything;
    EXPECT_NE(everything.find("+2 2:f\n"), std::string::npos) << everything;
    const std::string content =
        streamEvents(part, XmlWhitespace::DropBetweenElements, Walk::Content);
    EXPECT_NE(content.find(":AlternateContent\n"), std::string::npos) << content;
    EXPECT_NE(content.find("T[t]\n"), std::string::npos) << content;
    EXPECT_EQ(streamEvents("<a><b></a>", XmlWhitespace::Keep, Walk::Skipping),
              "refused " + std::to_string(static_cast<int>(host::ReadFailure::Corrupt)));
}

// The stream bounds nesting in markup it skips, where the tree walker bounds only what it
// enters: the refusal agrees because the part exceeds the bound.
TEST(XmlEventDifferential, StreamingBoundsInSkippedMarkupAgreeWithTheTree) {
    host::ReadLimits limits;
    limits.maxXmlDepth = 8;
    std::string deep;
    for (int i = 0; i < 12; ++i) {
        deep += "<d>";
    }
    for (int i = 0; i < 12; ++i) {
        deep += "</d>";
    }
    const std::string part = "<a><s>" + deep + "</s></a>";
    EXPECT_TRUE(agreesEveryWay(part, "deep", limits));
    EXPECT_TRUE(
        streamEvents(part, XmlWhitespace::Keep, Walk::Skipping, limits).ends_with("(bound)"));
}

}  // namespace
}  // namespace quorvane::testing
