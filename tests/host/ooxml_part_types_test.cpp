// Which parts of a package its content types make layouts, masters, comments and
// chart-extension parts, and when the wider reading has met them all.

#include "host/ooxml/ooxml_part_types.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tests/support/zip_writer.h"

namespace quorvane::host {
namespace {

// Content type of a slide layout; the first case expects a part overridden with it to be listed
// under OoxmlPartType::Layout.
constexpr const char* kLayout =
    "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";
constexpr const char* kComments =
    "application/vnd.openxmlformats-officedocument.presentationml.comments+xml";

// Wraps the given declarations in a content-types document that always carries a Default for the
// "rels" extension, so relationships parts get a declared type that is none of the four kinds, and
// the first case expects its .rels part in no set.
std::string contentTypes(const std::string& declarations) {
    return "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
           "relationships+xml\"/>" +
           declarations + "</Types>";
}

// Part names in an Override start with "/" while zip entry names do not; the cases pass "/" plus
// the entry name and expect the name back without the slash.
std::string override(const std::string& part, const std::string& type) {
    return "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\"/>";
}

// The parts of each type, sorted; nothing when the types are unknown.
struct Parts {
    // A nullopt means the reading found the types unknown (partsOf gave nullptr), while an engaged
    // empty set means the types are known and no part has that kind; the cases tell the two apart.
    std::optional<std::set<std::string>> layouts, masters, comments, chartEx;
};

// Zips the entries in the given order, opens the zip from memory and reads its content types, both
// with default options, then copies each kind's parts into a std::set so the comparison does not
// depend on the order the reader keeps them in.
Parts partsOf(const std::vector<std::pair<std::string, std::string>>& entries) {
    testing::ZipWriter zip;
    for (const auto& [name, content] : entries) {
        zip.add(name, content);
    }
    const std::string bytes = zip.finish();
    ZipPackage package =
        ZipPackage::openBuffer(std::as_bytes(std::span(bytes.data(), bytes.size())), {});
    const OoxmlPartTypes types = OoxmlPartTypes::read(package, {});
    auto sorted = [&](OoxmlPartType type) -> std::optional<std::set<std::string>> {
        const auto* parts = types.partsOf(type);
        if (parts == nullptr) {
            return std::nullopt;
        }
        return std::set<std::string>(parts->begin(), parts->end());
    };
    // The four results follow the order of the fields of Parts, which aggregate initialisation
    // relies on.
    return {sorted(OoxmlPartType::Layout), sorted(OoxmlPartType::Master),
            sorted(OoxmlPartType::Comments), sorted(OoxmlPartType::ChartEx)};
}

TEST(OoxmlPartTypes, EachPartTakesItsOwnTypeElseItsExtensionsAndPlainXmlMayBeAny) {
    using Set = std::set<std::string>;
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries;
        Parts expected;
    };
    const std::string layout = "ppt/slideLayouts/slideLayout1.xml";
    const std::string comment = "ppt/comments/comment1.xml";
    const std::string rels = "ppt/slides/_rels/slide1.xml.rels";
    // The first case expects the layout's name folded to lower case. In the fourth, the Default
    // for "xml" is plain application/xml, so the comment part and the undeclared .bin part land in
    // every kind while the theme, which has a type of its own, lands in none. The last three
    // expect every kind unknown: no content types, a content-types part that does not parse, and
    // overrides naming b.xml and c.xml, which the zip lacks.
    const std::vector<Case> cases = {
        {"declared parts, relationships parts of no type",
         {{"[Content_Types].xml",
           contentTypes(override("/" + layout, kLayout) + override("/" + comment, kComments))},
          {layout, "x"},
          {comment, "x"},
          {rels, "x"}},
         {Set{"ppt/slidelayouts/slidelayout1.xml"}, Set{}, Set{comment}, Set{}}},
        {"names and types in any case, the modern comments' type",
         {{"[Content_Types].xml",
           contentTypes(
               override("/PPT/Comments/Modern.XML", "application/vnd.ms-powerpoint.COMMENTS+xml") +
               override("/ppt/charts/chartEx1.xml", "application/vnd.ms-office.chartex+xml"))},
          {"ppt/comments/modern.xml", "x"},
          {"ppt/charts/chartEx1.xml", "x"}},
         {Set{}, Set{}, Set{"ppt/comments/modern.xml"}, Set{"ppt/charts/chartex1.xml"}}},
        {"an extension's type",
         {{"[Content_Types].xml", contentTypes("<Default Extension=\"CMT\" ContentType=\"" +
                                               std::string(kComments) + "\"/>")},
          {"ppt/comments/a.cmt", "x"}},
         {Set{}, Set{}, Set{"ppt/comments/a.cmt"}, Set{}}},
        {"plain XML and undeclared parts may be of any type",
         {{"[Content_Types].xml",
           contentTypes("<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
                        override("/ppt/theme/theme1.xml",
                                 "application/vnd.openxmlformats-officedocument.theme+xml"))},
          {"ppt/theme/theme1.xml", "x"},
          {comment, "x"},
          {"ppt/other.bin", "x"}},
         {Set{comment, "ppt/other.bin"}, Set{comment, "ppt/other.bin"},
          Set{comment, "ppt/other.bin"}, Set{comment, "ppt/other.bin"}}},
        {"no content types", {{comment, "x"}}, {}},
        {"content types that are no XML", {{"[Content_Types].xml", "<Types"}, {comment, "x"}}, {}},
        {"more parts declared than the package holds",
         {{"[Content_Types].xml",
           contentTypes(override("/a.xml", kComments) + override("/b.xml", kComments) +
                        override("/c.xml", kComments))},
          {"a.xml", "x"}},
         {}},
    };
    // Each kind is checked on its own, with the case's name streamed, so a failure shows both the
    // case and the kind.
    for (const Case& c : cases) {
        const Parts parts = partsOf(c.entries);
        EXPECT_EQ(parts.layouts, c.expected.layouts) << c.name;
        EXPECT_EQ(parts.masters, c.expected.masters) << c.name;
        EXPECT_EQ(parts.comments, c.expected.comments) << c.name;
        EXPECT_EQ(parts.chartEx, c.expected.chartEx) << c.name;
    }
}

TEST(OoxmlPartTypes, PartsAreMetUntilEveryOneOfTheTypeHasBeen) {
    const std::unordered_set<std::string> parts = {"ppt/comments/a.xml", "ppt/comments/b.xml"};
    OoxmlPartsMet met;
    // Nothing has been met yet and two parts remain.
    EXPECT_TRUE(met.mayMeetMore(&parts));
    // Meeting goes by the part name without its leading slash and with case folded, so "A.xml"
    // meets "a.xml"; the next line meets it again and must not count as a second part.
    met.meet("/ppt/comments/A.xml", &parts);
    met.meet("/ppt/comments/a.xml", &parts);  // the same part again
    met.meet("/ppt/other.xml", &parts);       // none of them
    // Only a.xml has been met; b.xml still keeps more to come.
    EXPECT_TRUE(met.mayMeetMore(&parts));
    met.meet("/ppt/comments/b.xml", &parts);
    // Both parts of the set are now met, so nothing more of the type can come.
    EXPECT_FALSE(met.mayMeetMore(&parts));
    // Unknown types: there may always be more.
    EXPECT_TRUE(met.mayMeetMore(nullptr));
}

}  // namespace
}  // namespace quorvane::host
