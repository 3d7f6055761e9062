/*
 * Tests the address scanner and the reference helpers used to check it. ReplacePunctuation turns
 * separator and punctuation characters into spaces, SplitCandidates keeps only the words that hold
 * both "@" and ".", and CandidatesIn must cut the same words out of the original text without
 * building a cleaned copy. ScanTextForEmails is driven through a Scanner fixture that records
 * listed addresses, counts event-pump calls and owns the slot holding the dictionary of addresses
 * already seen, so tests can watch results, pumping and a dictionary removed mid-scan.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "extract/address_scanner.h"
#include "tests/core/recorders.h"
#include "tests/reference/address_split_reference.h"

using namespace quorvane::extract;
using quorvane::testing::RecordingResults;
using reference::ReplacePunctuation;
using reference::SplitCandidates;

namespace {

// The members are declared before context, so slot, results and pumps already exist when context
// is built with references to them and a lambda capturing this.
struct Scanner {
    SeenAddressesSlot slot;
    RecordingResults results;
    int pumps = 0;
    ScanContext context{slot, results, [this] { ++pumps; }};

    // The slot starts out holding an empty dictionary; scanning after the slot is cleared throws,
    // as the last test shows.
    Scanner() { slot.put(std::make_shared<SeenAddresses>()); }
    std::vector<std::string> scan(std::string_view text) {
        return ScanTextForEmails(text, context);
    }
};

}  // namespace

TEST(ReplacePunctuation, TurnsEveryTableCharacterIntoOneSpace) {
    // The string holds 29 table characters, and each one becomes exactly one space.
    EXPECT_EQ(ReplacePunctuation("\a\v,!\"#$%&'()*/:;<=>?[\\]^`{|}~"), std::string(29, ' '));
    // Two input bytes yield a single space here, so the output can be shorter than the input.
    EXPECT_EQ(ReplacePunctuation("a\xC2\xA0"
                                 "b"),
              "a b");  // no-break space is one character
    // Letters, digits, the address characters, tab, CR, LF and other non-ASCII stay.
    const std::string kept = "aZ09.@-_+ \t\r\n\x01\xC3\xA9\xE2\x80\x9C";
    EXPECT_EQ(ReplacePunctuation(kept), kept);
}

TEST(SplitCandidates, KeepsWordsWithAtAndDotInTextOrder) {
    // Tab, CR and runs of spaces separate words. "@." is kept because only the presence of both
    // characters counts, while x, g@h and no.dot each lack one of them.
    EXPECT_EQ(SplitCandidates("x a@b.c\td.e@f\r@.  g@h no.dot"),
              (std::vector<std::string>{"a@b.c", "d.e@f", "@."}));
    // A line feed does not separate words, so the candidate runs on into the next line.
    EXPECT_EQ(SplitCandidates("a@b.c\nnext"), (std::vector<std::string>{"a@b.c\nnext"}));
    EXPECT_TRUE(SplitCandidates("").empty());
    EXPECT_TRUE(SplitCandidates("   ").empty());
}

// The words are cut in place; cleaning a copy first and splitting it is the oracle. Texts are
// drawn from the bytes that matter: separators, table characters, both halves of the no-break
// space in and out of order, "@", "." and plain letters.
TEST(CandidatesIn, CutsTheWordsTheCleanedCopyWouldGive) {
    // Entries listed twice are drawn twice as often.
    const std::string alphabet = "ab@.@. \t\r\n,;<\a\v\xC2\xA0\xC2\xA0\xE2";
    // A fixed seed makes every run draw the same 20,000 texts, so any failure repeats.
    std::mt19937 random(20261207);
    for (int round = 0; round < 20000; ++round) {
        // Lengths run from 0 to 23, so empty texts are covered too.
        std::string text(random() % 24, ' ');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        const std::vector<std::string> expected = SplitCandidates(ReplacePunctuation(text));
        const std::vector<std::string_view> cut = CandidatesIn(text);
        ASSERT_EQ(std::vector<std::string>(cut.begin(), cut.end()), expected) << text;
        // Every cut word must lie inside the original buffer, which shows the words are views into
        // it rather than copies.
        for (const std::string_view word : cut) {
            ASSERT_TRUE(word.data() >= text.data() &&
                        word.data() + word.size() <= text.data() + text.size());
        }
    }
}

TEST(ScanTextForEmails, FindsAddressesAmongPunctuationAndSeparators) {
    Scanner s;
    // Angle brackets, comma, parentheses, colon and "!" are all table characters, so each address
    // ends up standing as a whole word.
    s.scan("Write to <ann@example.com>, (bob@example.org) or mailto:carl@example.net!");
    s.scan(
        "dora@example.com/"
        "eve@example.com\tfay@example.com\vgus@example.com\xC2\xA0hal@example.com\r"
        "ivy@example.com");
    // Rows accumulate in text order across both scan calls.
    EXPECT_EQ(s.results.rows,
              (std::vector<std::string>{"ann@example.com", "bob@example.org", "carl@example.net",
                                        "dora@example.com", "eve@example.com", "fay@example.com",
                                        "gus@example.com", "hal@example.com", "ivy@example.com"}));
}

TEST(ScanTextForEmails, NotFoundWhenTheWordIsNotExactlyAnAddress) {
    Scanner s;
    // Each word either fails the exact match (trailing dot, "+", bytes outside the table glued on,
    // x.y@z) or is not a lone word: the line feed joins dora's address to "glued", and
    // eve@localhost has no dot, so it is not a candidate.
    s.scan(
        "End of sentence ann@example.com. Plus bob+x@example.com \xE2\x80\x9C"
        "carl@example.com"
        "\xE2\x80\x9D dora@example.com\nglued eve@localhost x.y@z");
    EXPECT_TRUE(s.results.rows.empty());
}

TEST(ScanTextForEmails, ListsAnAddressOncePerRunInItsFirstLetterCase) {
    // Duplicates are found by lower-cased form, so the first spelling seen is the only one listed.
    Scanner s;
    EXPECT_EQ(s.scan("Ann.Lee@Example.com and ann.lee@example.com"),
              (std::vector<std::string>{"Ann.Lee@Example.com"}));
    // The dictionary outlives a single scan call, so a later scan in a different case lists
    // nothing.
    EXPECT_TRUE(s.scan("ANN.LEE@EXAMPLE.COM").empty());
    EXPECT_EQ(s.results.rows, (std::vector<std::string>{"Ann.Lee@Example.com"}));
    // The dictionary key is the lower-cased address.
    EXPECT_TRUE(s.slot.current().exists("ann.lee@example.com"));
}

TEST(ScanTextForEmails, PumpsEventsOncePerCandidateOnly) {
    Scanner s;
    s.scan("no addresses here at all. none.");
    EXPECT_EQ(s.pumps, 0);
    s.scan("a@b.cd x@y z.z@ a@b.cd");
    EXPECT_EQ(s.pumps, 3);  // a@b.cd, z.z@, a@b.cd: x@y has no dot
}

// Other handlers run inside the event pump; they see the results as filled so far.
TEST(ScanTextForEmails, EventPumpSeesResultsFilledSoFar) {
    Scanner s;
    std::vector<std::size_t> seenRows;
    s.context.pumpEvents = [&] { seenRows.push_back(s.results.rows.size()); };
    s.scan("a@example.com b@example.com");
    // Each pump call comes before that candidate's row is added, so it sees 0 rows and then 1.
    EXPECT_EQ(seenRows, (std::vector<std::size_t>{0, 1}));
}

TEST(ScanTextForEmails, FailsWithoutADictionaryKeepingWhatWasAdded) {
    Scanner s;
    // Clearing the slot once the first row exists makes the second candidate's lookup fail with no
    // dictionary, so the scan throws and the row already added is kept.
    s.context.pumpEvents = [&] {
        if (s.results.rows.size() == 1) {
            s.slot.clear();
        }
    };
    EXPECT_THROW(s.scan("a@example.com b@example.com c@example.com"), std::runtime_error);
    EXPECT_EQ(s.results.rows, (std::vector<std::string>{"a@example.com"}));
}
