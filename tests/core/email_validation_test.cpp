#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "extract/email_validation.h"
#include "tests/support/paths.h"

using quorvane::extract::IsValidEmail;
using quorvane::extract::kEmailPattern;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string unhex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

}  // namespace

TEST(EmailValidation, PatternIsTheOneTheScriptEngineCasesWereMadeWith) {
    std::string pattern =
        readFile(quorvane::testing::sourceDir() + "/tests/data/email_pattern.txt");
    ASSERT_FALSE(pattern.empty());
    pattern.pop_back();  // final newline
    EXPECT_EQ(kEmailPattern, pattern);
    EXPECT_EQ(kEmailPattern.size(), 190u);
}

// Every answer equals what a script engine's RegExp gave for the same word (email_cases.tsv is
// written by tests/data/email-cases.mjs, and a separate test re-checks it against node).
TEST(EmailValidation, AgreesWithScriptEngineOnEveryRecordedCase) {
    std::ifstream cases(quorvane::testing::sourceDir() + "/tests/data/email_cases.tsv");
    ASSERT_TRUE(cases) << "missing tests/data/email_cases.tsv";
    std::string line;
    int count = 0;
    while (std::getline(cases, line)) {
        auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        const std::string word = unhex(line.substr(0, tab));
        const bool expected = line.substr(tab + 1) == "1";
        EXPECT_EQ(IsValidEmail(word), expected) << "word: " << word;
        ++count;
    }
    EXPECT_GT(count, 1000);
}

TEST(EmailValidation, EdgesOfThePattern) {
    EXPECT_TRUE(IsValidEmail("a@b.cd"));
    EXPECT_TRUE(IsValidEmail("JOHN@EXAMPLE.COM"));
    EXPECT_TRUE(IsValidEmail("x@[10.0.0.1]"));
    EXPECT_FALSE(IsValidEmail("x@example.com\n"));  // "$" does not match before a final line feed
    EXPECT_FALSE(IsValidEmail("x@example.com."));
    EXPECT_FALSE(IsValidEmail("x@example.c"));
    EXPECT_FALSE(IsValidEmail("x+y@example.com"));
    EXPECT_FALSE(IsValidEmail(std::string_view("x@example.com\0", 14)));
}

// Words of any length come from slides; the check answers without exhausting a stack.
TEST(EmailValidation, VeryLongWordsAreAnswered) {
    EXPECT_TRUE(IsValidEmail(std::string(100'000, 'a') + "@x.com"));
    EXPECT_FALSE(IsValidEmail(std::string(100'000, 'a') + "@x.c"));
    std::string manyLabels = "a@";
    for (int i = 0; i < 50'000; ++i) {
        manyLabels += "b.";
    }
    EXPECT_TRUE(IsValidEmail(manyLabels + "com"));
    EXPECT_FALSE(IsValidEmail(manyLabels + "c0m"));
    EXPECT_FALSE(IsValidEmail(std::string(200'000, '.') + "@x.com"));
}
