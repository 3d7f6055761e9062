#pragma once
// The run-wide record of addresses already listed, keyed by the address in lower case, and the
// slot that holds it while a run lasts.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>

namespace quorvane::extract {

// The key an address is known by in a run: the address with A-Z in lower case (addresses are
// ASCII), so that "Ann@Example.com" and "ann@example.com" are one address. Whatever decides
// whether two addresses are the same, in a run or across runs, uses this key.
std::string addressKey(std::string_view address);

class SeenAddresses {
  public:
    // Keys compare exactly; callers store the keys addressKey() gives.
    bool exists(std::string_view key) const;
    void add(std::string key);
    std::size_t size() const { return keys_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> keys_;
};

// Holds either nothing or the dictionary of the run in progress.
class SeenAddressesSlot {
  public:
    void put(std::shared_ptr<SeenAddresses> dictionary) { dictionary_ = std::move(dictionary); }
    void clear() { dictionary_.reset(); }
    // The dictionary in the slot; throws std::runtime_error when the slot is empty.
    SeenAddresses& current() const;
    bool empty() const { return dictionary_ == nullptr; }

  private:
    std::shared_ptr<SeenAddresses> dictionary_;
};

}  // namespace quorvane::extract
