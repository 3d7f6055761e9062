// Relationship targets and part name comparison, where packages from different writers vary.

#include "host/ooxml/part_name.h"

#include <gtest/gtest.h>

namespace quorvane::host {
namespace {

// Relative targets join the source part's folder, a source of "/" gives the root folder, and a
// target starting with "/" replaces the path; "." segments, empty segments from "//" and
// everything from "#" or "?" on are dropped.
TEST(PartName, TargetsResolveAgainstTheSourcePartFolder) {
    EXPECT_EQ(resolveRelationshipTarget("/", "ppt/presentation.xml"), "/ppt/presentation.xml");
    EXPECT_EQ(resolveRelationshipTarget("/ppt/presentation.xml", "slides/slide1.xml"),
              "/ppt/slides/slide1.xml");
    EXPECT_EQ(resolveRelationshipTarget("/ppt/slides/slide1.xml", "../media/image1.png"),
              "/ppt/media/image1.png");
    EXPECT_EQ(resolveRelationshipTarget("/ppt/presentation.xml", "/ppt/slides/s.xml"),
              "/ppt/slides/s.xml");
    EXPECT_EQ(resolveRelationshipTarget("/ppt/presentation.xml", "./a//b/./c.xml#part?x"),
              "/ppt/a/b/c.xml");
    // Climbing above the root stays at the root, as in URI resolution.
    EXPECT_EQ(resolveRelationshipTarget("/ppt/presentation.xml", "../../../x.xml"), "/x.xml");
    // An empty target resolves to the source part's folder itself, with no trailing slash:
    // "/ppt/presentation.xml" with "" gives "/ppt".
    EXPECT_EQ(resolveRelationshipTarget("/ppt/presentation.xml", ""), "/ppt");
}

TEST(PartName, RelationshipsPartSitsBesideTheSource) {
    // The package root has its relationships at "/_rels/.rels"; any other part gets a "_rels"
    // folder beside it holding its file name plus ".rels".
    EXPECT_EQ(relationshipsPartOf("/"), "/_rels/.rels");
    EXPECT_EQ(relationshipsPartOf("/ppt/presentation.xml"), "/ppt/_rels/presentation.xml.rels");
}

TEST(PartName, LookupIgnoresAsciiCasePercentEncodingAndLeadingSlash) {
    EXPECT_EQ(partLookupKey("/PPT/Slides/Slide1.XML"), "ppt/slides/slide1.xml");
    // A percent escape with two hex digits is decoded, so "%31" compares equal to "1".
    EXPECT_EQ(partLookupKey("ppt/slides/slide%31.xml"), "ppt/slides/slide1.xml");
    // Backslashes become forward slashes, and an escape cut short after "%2" is kept as written.
    EXPECT_EQ(partLookupKey("ppt\\media\\x%2"), "ppt/media/x%2");
    EXPECT_EQ(partLookupKey("/ppt/Ä.xml"), "ppt/Ä.xml");  // only ASCII folds
    // "%zz" has no hex digits and "%4" runs out of input, so both stay unchanged.
    EXPECT_EQ(partLookupKey("%zz%4"), "%zz%4");
}

}  // namespace
}  // namespace quorvane::host
