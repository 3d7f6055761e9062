// Slide text of any shape through the address scanner: cleaning, splitting and the pattern. The
// words cut in place must be those of the cleaned copy the scanner used to split.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "extract/address_scanner.h"
#include "tests/reference/address_split_reference.h"

namespace {

class DiscardingResults : public quorvane::extract::ResultsList {
  public:
    void append(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvane::extract;
    SeenAddressesSlot slot;
    slot.put(std::make_shared<SeenAddresses>());
    DiscardingResults results;
    ScanContext context{slot, results, {}};
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ScanTextForEmails(text, context);
    const std::vector<std::string> expected =
        reference::SplitCandidates(reference::ReplacePunctuation(text));
    const std::vector<std::string_view> cut = CandidatesIn(text);
    if (!std::equal(cut.begin(), cut.end(), expected.begin(), expected.end())) {
        std::abort();
    }
    return 0;
}
