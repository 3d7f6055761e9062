/*
 * Tests the JSON address records and the string escaping beneath them. jsonAddressRecord always
 * writes address, file, slide, shape and kind in that order. The optional IncludedText pointer
 * switches the kind and adds keys for where the text stands.
 */
#include <gtest/gtest.h>

#include "output/json_record.h"
#include "tests/support/json_text_oracle.h"

using namespace quorvane;

TEST(JsonRecord, KeysInTheirOrderAsTheBatchCommandAlwaysWroteThemThenTheKind) {
    // Quotes inside the file name are escaped, while "é" passes through as raw UTF-8; with no
    // included text the kind is "text frame".
    EXPECT_EQ(output::jsonAddressRecord("a@example.com", "/in/\"q\" é.pptx", 2, 13),
              "{\"address\":\"a@example.com\",\"file\":\"/in/\\\"q\\\" é.pptx\",\"slide\":2,"
              "\"shape\":13,\"kind\":\"text frame\"}");
}

TEST(JsonRecord, TextsOfTheWiderReadingSayWhereInTheirShapeTheyStand) {
    using host::IncludedKind;
    const auto record = [](const host::IncludedText& text) {
        // The record's shape number is taken from the included text itself.
        return output::jsonAddressRecord("a@x.org", "f", 3, text.shape, &text);
    };
    const std::string head = "{\"address\":\"a@x.org\",\"file\":\"f\",\"slide\":3,";
    // The fields are given as kind, shape, group path, row and column, then the text; a table cell
    // adds its row and column.
    EXPECT_EQ(record({IncludedKind::Table, 2, {}, 4, 1, "a@x.org"}),
              head + "\"shape\":2,\"kind\":\"table cell\",\"row\":4,\"column\":1}");
    // A group writes its path as a JSON array of numbers.
    EXPECT_EQ(record({IncludedKind::Group, 5, {2, 1}, 0, 0, "a@x.org"}),
              head + "\"shape\":5,\"kind\":\"group\",\"group_path\":[2,1]}");
    EXPECT_EQ(record({IncludedKind::Diagram, 1, {}, 0, 0, "a@x.org"}),
              head + "\"shape\":1,\"kind\":\"diagram\"}");
    EXPECT_EQ(record({IncludedKind::Notes, 0, {}, 0, 0, "a@x.org"}),
              head + "\"shape\":0,\"kind\":\"notes\"}");
    EXPECT_EQ(record({IncludedKind::Link, 0, {}, 0, 0, "a@x.org"}),
              head + "\"shape\":0,\"kind\":\"link\"}");
    // Texts kept outside the slide say where: the part, or the format's own description.
    const std::vector<std::pair<IncludedKind, std::string>> elsewhere = {
        {IncludedKind::Master, "master"},   {IncludedKind::Chart, "chart"},
        {IncludedKind::Object, "object"},   {IncludedKind::Comment, "comment"},
        {IncludedKind::WordArt, "wordart"}, {IncludedKind::Picture, "picture"}};
    for (const auto& [kind, name] : elsewhere) {
        // A seventh field holds the part name, which then appears as "part".
        EXPECT_EQ(record({kind, 0, {}, 0, 0, "a@x.org", "ppt/x.xml"}),
                  head + "\"shape\":0,\"kind\":\"" + name + "\",\"part\":\"ppt/x.xml\"}");
    }
    // Without a part name, no "part" key is written at all.
    EXPECT_EQ(record({IncludedKind::WordArt, 2, {}, 0, 0, "a@x.org"}),
              head + "\"shape\":2,\"kind\":\"wordart\"}");
}

TEST(JsonRecord, StringsAgreeWithTheHandWrittenWriter) {
    const std::vector<std::string> texts = {
        "",
        "plain",
        "quote \" backslash \\ slash /",
        "lines\r\n\ttab \v vertical \x01 \x1f",
        "\b\f\x7f",               // other bytes, same text
        "é 日本 😀 \xEF\xBF\xBD",  // valid UTF-8, a real U+FFFD among it
        "\xC0\xAF overlong, \xED\xA0\x80 surrogate",
        "\xE2\x82 cut short, \xF4\x90\x80\x80 beyond U+10FFFF, \x80 lone",
        std::string("nul \0 inside", 12),
        "cut at the end \xF0\x9F\x98",
    };
    for (const auto& text : texts) {
        // An empty string means the two writers agree; malformed and cut-off UTF-8, control bytes
        // and an embedded NUL all have to match too.
        EXPECT_EQ(quorvane::testing::differenceFromOracle(text), "") << text;
    }
    // Byte for byte the same wherever the text is valid UTF-8 without \b, \f or DEL.
    EXPECT_EQ(output::jsonString("Hello\rWorld\vagain é"),
              quorvane::testing::handWrittenJsonString("Hello\rWorld\vagain é"));
}
