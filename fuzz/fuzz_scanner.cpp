// Slide text of any shape through the address scanner: cleaning, splitting and the pattern.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "extract/address_scanner.h"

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
    ScanTextForEmails(std::string_view(reinterpret_cast<const char*>(data), size), context);
    return 0;
}
