#include "host/picture/address_acceptance.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvane::picture {
namespace {

// "word:confidence word:confidence ..." as the recogniser gives a line.
std::vector<ReadWord> read(const std::string& line) {
    std::vector<ReadWord> words;
    std::istringstream in(line);
    for (std::string token; in >> token;) {
        const std::size_t colon = token.rfind(':');
        words.push_back({token.substr(0, colon), std::stof(token.substr(colon + 1))});
    }
    return words;
}

struct Case {
    const char* first;
    const char* second;
    const char* kept;
};

void check(const Case& c) {
    EXPECT_EQ(acceptedLine(read(c.first), read(c.second), 65.0f), c.kept)
        << c.first << " / " << c.second;
}

TEST(AddressAcceptance, KeepsAnAddressBothReadsGiveOrTheSurerReadGives) {
    const Case cases[] = {
        // Both reads agree, whatever the confidence; brackets and spaces aside.
        {"ann:50 <ann.weber@example.org>:40 Budget:90", "ann:50 <ann.weber@example.org>:30",
         "ann ann.weber@example.org Budget"},
        {"Mail::90 ann@:50 example.:50 org:50", "Mail::90 ann@example.org:50",
         "Mail: ann@example.org"},
        // One read only, sure of it, the other read garbled beyond an address.
        {"ann.weber@example.org:91", "annweberfexample:20", "ann.weber@example.org"},
        // The reads disagree: the surer wins.
        {"tarig@example.com:72", "tariq@example.com:88", "tariq@example.com"},
        {"tariq@example.com:90", "tarig@example.com:70", "tariq@example.com"},
        // The first read had no address on its line; the second read's, being sure.
        {"Contact::90 ann@exam:40", "Contact::90 ann@example.org:85", "Contact: ann@example.org"},
        // A lead-in word before the address is no piece of it.
        {"write:90 to:90 ann@example.org:92", "", "write to ann@example.org"},
        {"Write:90 to:90 us.:90 bob@example.com:92", "", "Write to us. bob@example.com"},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST(AddressAcceptance, LeavesOutAnAddressTheRecogniserIsUnsureOfOrThatLooksCutShort) {
    const Case cases[] = {
        // One read only, and unsure.
        {"ann.weber@example.org:50", "", ""},
        // The reads disagree and the surer one is still unsure.
        {"tarig@example.com:40", "tariq@example.com:60", ""},
        // '.' or '_' between names read as a gap: what is left is another address.
        {"nils.:90 nguyen@example.com:90", "nils.:90 nguyen@example.com:90", "nils."},
        {"Mail::90 <nils:90 nguyen@example.com>:90", "<nils:90 nguyen@example.com>:90",
         "Mail: <nils"},
        {"marta:90 nguyen@example.com:95", "marta:90 nguyen@example.com:95", "marta"},
        // ...and the second read's whole address is kept instead.
        {"ingrid.:90 brennan@example.org:90", "ingrid.brennan@example.org:91",
         "ingrid. ingrid.brennan@example.org"},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST(AddressAcceptance, WordsWithoutAnAtStayAsTheFirstReadGaveThem) {
    check({"Quarterly:40 review:30 |:20", "", "Quarterly review |"});
    check({"user@localhost:90 sales:80", "user@localhost:90", "user@localhost sales"});
}

TEST(AddressAcceptance, AnotherReadIsWantedOnlyWhenNoReadGivesAWholeAddress) {
    const struct {
        const char* first;
        const char* second;
        bool wanted;
    } cases[] = {
        {"marta:90 nguyen@example.com:95", "marta:90 nguyen@example.com:95", true},
        {"marta:90 nguyen@example.com:95", "", true},
        {"marta:90 nguyen@example.com:95", "marta_nguyen@example.com:80", false},
        {"Mail::90 ann@example.org:90", "", false},
        {"Quarterly:90 review:90", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(onlyCutShort(read(c.first), read(c.second)), c.wanted)
            << c.first << " / " << c.second;
    }
}

}  // namespace
}  // namespace quorvane::picture
