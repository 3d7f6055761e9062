/*
 * Folds addresses to a lowercase key and keeps a set of such keys; the slot hands out the current
 * run's set, or throws when it holds none.
 */
#include "extract/seen_addresses.h"

#include <stdexcept>

namespace quorvane::extract {

std::string addressKey(std::string_view address) {
    std::string key(address);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return key;
}

bool SeenAddresses::exists(std::string_view key) const {
    return keys_.find(key) != keys_.end();
}

void SeenAddresses::add(std::string key) {
    keys_.insert(std::move(key));
}

SeenAddresses& SeenAddressesSlot::current() const {
    if (!dictionary_) {
        throw std::runtime_error("Object variable or With block variable not set");
    }
    return *dictionary_;
}

}  // namespace quorvane::extract
