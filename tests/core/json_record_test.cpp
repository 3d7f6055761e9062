#include <gtest/gtest.h>

#include "output/json_record.h"
#include "tests/support/json_text_oracle.h"

using namespace quorvane;

TEST(JsonRecord, KeysInTheirOrderAsTheBatchCommandAlwaysWroteThem) {
    EXPECT_EQ(output::jsonAddressRecord("a@example.com", "/in/\"q\" é.pptx", 2, 13),
              "{\"address\":\"a@example.com\",\"file\":\"/in/\\\"q\\\" é.pptx\",\"slide\":2,"
              "\"shape\":13}");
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
        EXPECT_EQ(quorvane::testing::differenceFromOracle(text), "") << text;
    }
    // Byte for byte the same wherever the text is valid UTF-8 without \b, \f or DEL.
    EXPECT_EQ(output::jsonString("Hello\rWorld\vagain é"),
              quorvane::testing::handWrittenJsonString("Hello\rWorld\vagain é"));
}
