#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "extract/email_validation.h"
#include "tests/core/recorded_email_cases.h"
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

std::string repeat(std::string_view piece, std::size_t times) {
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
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
    const auto cases = quorvane::testing::recordedEmailCases();
    ASSERT_GT(cases.size(), 1000u) << "missing tests/data/email_cases.tsv";
    for (const auto& recorded : cases) {
        EXPECT_EQ(IsValidEmail(recorded.word), recorded.valid) << "word: " << recorded.word;
    }
}

TEST(EmailValidation, EdgesOfThePattern) {
    EXPECT_TRUE(IsValidEmail("a@b.cd"));
    EXPECT_TRUE(IsValidEmail("JOHN@EXAMPLE.COM"));
    EXPECT_TRUE(IsValidEmail("x@[10.0.0.1]"));
    EXPECT_FALSE(IsValidEmail("x@example.com\n"));  // "$" does not match before a final line feed
    EXPECT_FALSE(IsValidEmail("x@example.com\n\n"));
    EXPECT_FALSE(IsValidEmail("x@example.com."));
    EXPECT_FALSE(IsValidEmail("x@example.c"));
    EXPECT_FALSE(IsValidEmail("x+y@example.com"));
    EXPECT_FALSE(IsValidEmail(std::string_view("x@example.com\0", 14)));
    EXPECT_FALSE(IsValidEmail("x@example.co\xC3"));  // a stray byte of a broken character
    EXPECT_FALSE(IsValidEmail("x@example.c\xB5"));   // a Latin-1 letter fails as any other
}

// Words of any length come from slides (deflate packs millions of characters into a few KB).
// Each word below has the shape of a recorded case, named beside it, stretched to millions of
// characters where the pattern repeats; the recorded answer is the answer.
TEST(EmailValidation, WordsOfMillionsOfCharactersGetTheRecordedCasesAnswers) {
    constexpr std::size_t kMillions = 4'000'000;
    const std::string letters(kMillions, 'q');
    const std::string labels = repeat("a.", kMillions / 2);
    const struct {
        const char* shape;
        std::string word;
        bool valid;
    } cases[] = {
        {"john.smith@example.com", letters + ".smith@example.com", true},
        {"x@example.com", "x@" + letters + ".com", true},
        {"x@a.b.c.d.e.f.g.h.ij", "x@" + labels + "ij", true},
        {"x@example.4]", "x@" + labels + "4]", true},
        {"x@-example-.com", "x@" + std::string(kMillions, '-') + ".com", true},
        {"x..y@example.com", "x" + std::string(kMillions, '.') + "y@example.com", true},
        {"1@2.ab", std::string(kMillions, '7') + "@" + std::string(kMillions, '2') + ".ab", true},
        {"x@example.c", "x@" + labels + "c", false},
        {"x@y.z1", "xx@" + repeat("a.", kMillions) + "1", false},  // 8,000,004 characters
        {"x@example.c0m", "x@example.c" + letters + "0m", false},
        {"x@example.com.", "x@" + labels + "com.", false},
        {"x@example..com", "x@example" + std::string(kMillions, '.') + "com", false},
        {".x@example.com", "." + letters + "@example.com", false},
        {"x@example.com\n", "x@" + labels + "com\n", false},
        {"x@exämple.com", "x@" + letters + "\xC3\xA4" + labels + "com", false},
        {"x@1.2.3.4", "x@" + repeat("1.", kMillions / 2) + "4", false},
    };
    for (const auto& longWord : cases) {
        EXPECT_EQ(IsValidEmail(longWord.word), longWord.valid)
            << longWord.shape << " stretched to " << longWord.word.size() << " characters";
    }
}
