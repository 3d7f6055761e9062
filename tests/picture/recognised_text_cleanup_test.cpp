#include "host/picture/recognised_text_cleanup.h"

#include <gtest/gtest.h>

namespace quorvane::picture {
namespace {

struct Case {
    const char* raw;
    const char* cleaned;
};

TEST(RecognisedTextCleanup, MendsWhatTheRecogniserDoesToAddresses) {
    const Case cases[] = {
        {"ann@example.com\nbob@example.org\n", "ann@example.com\rbob@example.org\r"},
        {"page one\fpage two", "page one\rpage two"},
        {"ann@example. com", "ann@example.com"},
        {"ann@mail. example. org", "ann@mail.example.org"},
        {"ann@example .com", "ann@example.com"},
        {"ann @ example.com", "ann@example.com"},
        {"ann@ example.com", "ann@example.com"},
        {"ann @example.com", "ann@example.com"},
        {"Mail: nils_ nguyen@example.com now", "Mail: nils_nguyen@example.com now"},
        {"lukas -okafor@example.org", "lukas-okafor@example.org"},
        {"lukas- okafor@example.org", "lukas-okafor@example.org"},
        {"ni|s@example.com", "nils@example.com"},
        {"bil|@example.com", "bill@example.com"},
        {"ann@examp|e.com", "ann@example.com"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cleanRecognisedText(c.raw), c.cleaned) << c.raw;
    }
}

TEST(RecognisedTextCleanup, LeavesTextWithoutAnAddressAsItIs) {
    const char* const unchanged[] = {
        "Write to us. bob@example.com",  // a sentence's end before an address
        "Sales | Support | Contact",     // a separator between words
        "Version 5. 20 items",           // a dot and a number, no '@'
        "ann@example.com. Then call",    // the next sentence starts with a capital
        "ann@example.com and bob@example.org",
        "a_ b",               // '_' at a word's end without an address after it
        "ann@\nexample.com",  // a line end is never joined
        "x@ y@example.com",   // joining would make a word with two '@'
    };
    for (const char* text : unchanged) {
        std::string expected = text;
        for (char& ch : expected) {
            ch = ch == '\n' ? '\r' : ch;
        }
        EXPECT_EQ(cleanRecognisedText(text), expected) << text;
    }
}

}  // namespace
}  // namespace quorvane::picture
