// The Input list's wildcard matching against the matcher it replaced, on generated patterns and
// names without a "*" (where the earlier matcher is right).
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "inputs/folder_walk.h"
#include "tests/reference/wildcard_match_reference.h"

using quorvane::inputs::matchesWildcard;
using quorvane::inputs::reference::matchesWildcardGreedy;

namespace {

// The length is uniform over 0 to maxLength inclusive, and each character is uniform over
// alphabet, which must not be empty.
std::string randomText(std::mt19937_64& random, std::string_view alphabet, std::size_t maxLength) {
    std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), ' ');
    for (char& c : text) {
        c = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    }
    return text;
}

}  // namespace

TEST(WildcardDifferential, AgreesWithTheEarlierMatcherOnNamesWithoutAStar) {
    // The fixed seed makes every run try the same 100,000 pairs, so a failure reproduces.
    std::mt19937_64 random(20131107);
    int matches = 0;
    constexpr int kPairs = 100'000;
    for (int i = 0; i < kPairs; ++i) {
        const std::string pattern = randomText(random, "*?.aAb[]\\~\xC3", 8);
        // The name alphabet leaves out '*', while patterns may contain it.
        const std::string name = randomText(random, ".aAbB?[]\\~\xC3\xA9", 10);
        const bool expected = matchesWildcardGreedy(name, pattern);
        ASSERT_EQ(matchesWildcard(name, pattern), expected)
            << "name \"" << name << "\", pattern \"" << pattern << "\"";
        matches += expected ? 1 : 0;
    }
    // The pairs must not almost never match: more than 2,000 of the 100,000 must match, or
    // agreement says little.
    EXPECT_GT(matches, kPairs / 50);
}
