#pragma once
// Turns one piece of slide text into the addresses not yet listed in this run: punctuation
// becomes spaces, the text is cut into words, words with "@" and "." are checked against the
// address pattern, and each address new to the run is recorded and appended to the results.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "extract/seen_addresses.h"

namespace quorvane::extract {

// The Results list as the scanner sees it.
class ResultsList {
  public:
    virtual ~ResultsList() = default;
    // Appends a row whose text is the address as found.
    virtual void append(const std::string& address) = 0;
};

// Lets the user interface handle pending events once; empty for a batch run.
using EventPump = std::function<void()>;

struct ScanContext {
    SeenAddressesSlot& seen;
    ResultsList& results;
    EventPump pumpEvents;
};

// The words of the text that hold at least one "@" and one ".", in text order, as views into the
// text itself. Words are cut at tab, carriage return and space, and at every character of the
// punctuation table (bell, vertical tab, ,!"#$%&'()*/:;<=>?[\]^`{|}~ and the no-break space
// U+00A0 in UTF-8); a line feed stays inside its word. Cutting in place, instead of turning the
// punctuation into spaces in a copy first, keeps a huge shape text from ever being copied.
std::vector<std::string_view> CandidatesIn(std::string_view text);

// Scans one text; returns the addresses this call added, in the order added. Throws when the
// seen-addresses slot is empty or the results refuse a row; what was added before stays.
std::vector<std::string> ScanTextForEmails(std::string_view text, ScanContext& context);

}  // namespace quorvane::extract
