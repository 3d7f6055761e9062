// The address check against the backtracking matcher it replaced, on the recorded cases and on
// generated words near the pattern's boundaries.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "extract/email_validation.h"
#include "tests/reference/email_validation_reference.h"
#include "tests/core/recorded_email_cases.h"

using quorvane::extract::IsValidEmail;
using quorvane::extract::reference::IsValidEmailBacktracking;

namespace {

// Parts of a word drawn from small sets, then now and then a character inserted, dropped or
// replaced, so that both answers come up often.
class WordMaker {
  public:
    // Builds a local part, "@", then either, about one time in four, "[" followed by three numbers
    // each with a dot, or one to four labels each followed by a dot, then an ending that may close
    // the bracket. Zero to two random edits follow.
    std::string next() {
        std::string word = pick(kLocals) + "@";
        if (coin(4)) {
            word += "[";
            for (int i = 0; i < 3; ++i) {
                word += pick(kNumbers) + ".";
            }
        } else {
            for (std::size_t labels = 1 + below(4); labels > 0; --labels) {
                word += pick(kLabels) + ".";
            }
        }
        word += pick(kEnds);
        for (std::size_t edits = below(3); edits > 0; --edits) {
            edit(word);
        }
        return word;
    }

  private:
    // Empty strings, stray dots and "+" sit beside well-formed pieces, so the checker sees words
    // on both sides of the pattern.
    static constexpr const char* kLocals[] = {"a", "_", "-", ".a", "a.", "a..b", "Zz9", "", "a+b"};
    static constexpr const char* kLabels[] = {"b", "b-c", "-", "0", "1a", "", "ex_ample", "xn--b"};
    static constexpr const char* kNumbers[] = {"0",   "9",   "10",  "99",  "100", "199", "200",
                                               "249", "250", "255", "256", "01",  "300", ""};
    static constexpr const char* kEnds[] = {"cd",  "C",   "c1",   "4]", "255]",   "256]",      "0]",
                                            "00]", "Cd.", "cd\n", "",   "museum", "c\xC3\xB6m"};
    // The alphabet includes line feed, carriage return, space, a control byte and high bytes, so
    // edits can break the match in unusual places.
    static constexpr char kAlphabet[] = "aZ09_-.@[]\n\r +\x01\x7F\x80\xC3\xFF";

    std::size_t below(std::size_t n) {
        // The result is in [0, n); every caller passes n of at least 1.
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    bool coin(std::size_t oneIn) { return below(oneIn) == 0; }
    template <std::size_t N>
    std::string pick(const char* const (&choices)[N]) {
        return choices[below(N)];
    }
    // sizeof minus one leaves out the terminating null, so the null character is never drawn.
    char anyCharacter() { return kAlphabet[below(sizeof(kAlphabet) - 1)]; }

    void edit(std::string& word) {
        // at covers word.size() + 1 positions, so an insertion can append. Erasing or replacing at
        // the end position leaves the word unchanged.
        const std::size_t at = below(word.size() + 1);
        switch (below(3)) {
            case 0:
                word.insert(at, 1, anyCharacter());
                break;
            case 1:
                if (at < word.size()) {
                    word.erase(at, 1);
                }
                break;
            default:
                if (at < word.size()) {
                    word[at] = anyCharacter();
                }
                break;
        }
    }

    // A fixed seed keeps the generated words the same on every run, so a disagreement can be
    // reproduced.
    std::mt19937_64 random_{20131107};
};

}  // namespace

TEST(EmailDifferential, AgreesWithTheBacktrackingMatcher) {
    std::vector<std::string> words;
    for (const auto& recorded : quorvane::testing::recordedEmailCases()) {
        words.push_back(recorded.word);
    }
    // The recorded cases come first; fewer than 1,001 means the data file did not load.
    ASSERT_GT(words.size(), 1000u) << "missing tests/data/email_cases.tsv";
    WordMaker maker;
    for (int i = 0; i < 50'000; ++i) {
        words.push_back(maker.next());
    }
    std::size_t valid = 0;
    for (const std::string& word : words) {
        const bool answer = IsValidEmailBacktracking(word);
        // ASSERT stops at the first disagreement and prints the word that caused it.
        ASSERT_EQ(IsValidEmail(word), answer) << "word: " << word;
        valid += answer ? 1 : 0;
    }
    // Both answers come up often enough for the comparison to mean something.
    EXPECT_GT(valid, words.size() / 20);
    // Both answers must each cover more than a twentieth of the words; for 60,000 words, that
    // means more than 3,000 and fewer than 57,000 valid ones.
    EXPECT_LT(valid, words.size() - words.size() / 20);
}
