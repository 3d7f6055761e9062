// The time zone the programs name at start: the system's zone file when TZ is unset, so that
// mktime() need not look for it on every zip entry, and whatever the user chose otherwise.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "host/reader/local_time_zone.h"

namespace quorvane::testing {
namespace {

// Puts TZ back as the test found it.
class SavedTimeZone {
  public:
    SavedTimeZone() {
        if (const char* value = std::getenv("TZ")) {
            saved_ = value;
        }
    }
    ~SavedTimeZone() { set(saved_); }
    SavedTimeZone(const SavedTimeZone&) = delete;
    SavedTimeZone& operator=(const SavedTimeZone&) = delete;

    static void set(const std::optional<std::string>& value) {
        if (value) {
            setenv("TZ", value->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
    }

  private:
    std::optional<std::string> saved_;
};

TEST(NameLocalTimeZone, NamesTheSystemZoneOnlyWhenTheUserChoseNone) {
    const SavedTimeZone saved;
    struct Case {
        std::optional<std::string> before;
        std::string after;
    };
    const Case cases[] = {
        {std::nullopt, ":/etc/localtime"},
        {"Europe/Berlin", "Europe/Berlin"},
        {"", ""},  // an empty TZ is a choice too: UTC
    };
    for (const Case& c : cases) {
        SavedTimeZone::set(c.before);
        host::nameLocalTimeZone();
        const char* value = std::getenv("TZ");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value, c.after) << c.before.value_or("(unset)");
    }
}

}  // namespace
}  // namespace quorvane::testing
