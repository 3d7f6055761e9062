/*
 * Tests PictureTextCache, the on-disk store of picture readings kept as one file per key in a
 * folder. Each test gets its own folder, and entries are reached by the same path the cache uses,
 * folder / hexKey(key), so the tests can age, damage or copy them directly. Together they require
 * that entries outlive instances, that damaged or misnamed files are misses and are deleted, and
 * that concurrent writers leave only whole entries. trim must hold the size bound by modification
 * time, a hit must renew an old entry's time, and stale ".writing" files must go.
 */
#include "host/picture/picture_text_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace quorvane::picture {
namespace {

namespace fs = std::filesystem;
using Reading = host::PictureReading;

class PictureTextCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name make the folder unique to this test in this run. Removing
        // it first clears anything a crashed earlier run left.
        folder_ = fs::temp_directory_path() /
                  ("quorvane-cache-test-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Keys differ only in the picture bytes ("picture 0", "picture 1", ...). The engine and
    // settings names are fixed, so any two keys here differ only through their picture.
    static PictureKey key(int n) {
        const std::string text = "picture " + std::to_string(n);
        return pictureKey({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()},
                          "engine", "settings");
    }
    fs::path entry(int n) const { return folder_ / hexKey(key(n)); }

    fs::path folder_;
};

// Each store uses a fresh instance that is then destroyed, so `later` can only find the readings
// through the files. The three readings cover text with a carriage return, empty text, and a
// refusal whose problem text must survive. key(3) was never stored and must be a miss.
TEST_F(PictureTextCacheTest, KeepsEveryOutcomeAcrossInstances) {
    const Reading readings[] = {{Reading::Outcome::Read, "ann@example.org\rline two", ""},
                                {Reading::Outcome::Read, "", ""},
                                {Reading::Outcome::Refused, "", "The picture is damaged."}};
    for (int n = 0; n < 3; ++n) {
        PictureTextCache(folder_, 1 << 20).store(key(n), readings[n]);
    }
    const PictureTextCache later(folder_, 1 << 20);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(later.find(key(n)), readings[n]) << n;
    }
    EXPECT_FALSE(later.find(key(3)));
}

TEST_F(PictureTextCacheTest, DamagedEntryIsAMissAndGoesAway) {
    PictureTextCache cache(folder_, 1 << 20);
    const Reading reading{Reading::Outcome::Read, "ann@example.org", ""};
    // The three damages are halving the file, overwriting one byte at offset 50, and truncating to
    // zero. Each must make find report a miss and delete the file, so the damage cannot be read
    // again.
    const auto tornAt = [](const fs::path& path) {
        fs::resize_file(path, fs::file_size(path) / 2);
    };
    const auto flipped = [](const fs::path& path) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(50);
        f.put('X');
    };
    const auto emptied = [](const fs::path& path) { fs::resize_file(path, 0); };
    int n = 0;
    // The unary plus turns each captureless lambda into a plain function pointer, so the braced
    // list has one element type to loop over.
    for (const auto& damage : {+tornAt, +flipped, +emptied}) {
        cache.store(key(n), reading);
        damage(entry(n));
        EXPECT_FALSE(cache.find(key(n))) << n;
        EXPECT_FALSE(fs::exists(entry(n))) << n;
        ++n;
    }
    // An entry under another key's name is not that key's.
    cache.store(key(10), reading);
    // The copied file is whole and valid, only under the wrong name. find must still reject it, so
    // a file's name alone does not make it a hit for that key.
    fs::copy_file(entry(10), entry(11));
    EXPECT_FALSE(cache.find(key(11)));
}

// Two instances on two threads store and read the same ten keys 500 times each. A concurrent find
// may miss, but must never return a torn or mixed reading. The 5000-character text makes each
// write long enough for the writes to overlap.
TEST_F(PictureTextCacheTest, TwoWritersOfTheSameKeysLeaveWholeEntries) {
    const Reading reading{Reading::Outcome::Read, std::string(5000, 'a') + "@example.org", ""};
    std::vector<std::thread> writers;
    for (int w = 0; w < 2; ++w) {
        writers.emplace_back([&] {
            PictureTextCache cache(folder_, 64 << 20);
            for (int round = 0; round < 50; ++round) {
                for (int n = 0; n < 10; ++n) {
                    cache.store(key(n), reading);
                    const auto found = cache.find(key(n));
                    EXPECT_TRUE(!found || *found == reading);
                }
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    const PictureTextCache cache(folder_, 64 << 20);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& file : fs::directory_iterator(folder_)) {
        ++files;
    }
    // Exactly ten files means every temporary file a writer made was renamed or removed.
    EXPECT_EQ(files, 10u);  // no writer's file left behind
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(cache.find(key(n)), reading) << n;
    }
}

// Forty entries of over 1000 bytes each exceed the 16 KiB bound. Entry n is dated 100 - n seconds
// ago, so entry 0 is the oldest (100 s) and entry 39 the newest (61 s). trim must delete by age
// until the total fits, which keeps 39 and drops 0.
TEST_F(PictureTextCacheTest, StaysWithinItsSizeDroppingTheLongestUnused) {
    constexpr std::uint64_t kBound = 16 * 1024;
    PictureTextCache cache(folder_, kBound);
    const Reading reading{Reading::Outcome::Read, std::string(1000, 'x'), ""};
    for (int n = 0; n < 40; ++n) {
        cache.store(key(n), reading);
        // Entries written in one second share their time; give each its own.
        fs::last_write_time(entry(n),
                            fs::file_time_type::clock::now() - std::chrono::seconds(100 - n));
    }
    cache.trim();
    std::uintmax_t total = 0;
    for (const auto& file : fs::directory_iterator(folder_)) {
        total += file.file_size();
    }
    EXPECT_LE(total, kBound);
    EXPECT_TRUE(cache.find(key(39)));
    EXPECT_FALSE(cache.find(key(0)));
}

// An entry last touched 120 minutes ago must get a fresh time on a hit, while one touched 10
// minutes ago must keep its old time. The 5-minute margin in the comparison tolerates clock steps
// between the two calls.
TEST_F(PictureTextCacheTest, HitRenewsAnEntryNotRenewedWithinTheHour) {
    PictureTextCache cache(folder_, 1 << 20);
    const struct {
        std::chrono::minutes age;
        bool renewed;
    } cases[] = {{std::chrono::minutes(120), true}, {std::chrono::minutes(10), false}};
    int n = 0;
    for (const auto& c : cases) {
        cache.store(key(n), {Reading::Outcome::Read, "x", ""});
        const auto then = fs::file_time_type::clock::now() - c.age;
        fs::last_write_time(entry(n), then);
        EXPECT_TRUE(cache.find(key(n)));
        EXPECT_EQ(fs::last_write_time(entry(n)) > then + std::chrono::minutes(5), c.renewed)
            << c.age.count();
        ++n;
    }
}

// Storing first makes the folder exist beside real entries. Only the writer file dated two hours
// back is stale, so trim must delete it. The fresh one could belong to a writer still running and
// must stay.
TEST_F(PictureTextCacheTest, WriterFileOfARunThatDiedIsRemoved) {
    PictureTextCache cache(folder_, 1 << 20);
    cache.store(key(0), {Reading::Outcome::Read, "x", ""});
    const fs::path stale = folder_ / ".abc.123.0.writing";
    const fs::path fresh = folder_ / ".abc.124.0.writing";
    std::ofstream(stale) << "half";
    std::ofstream(fresh) << "half";
    fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(2));
    cache.trim();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
}

// An absolute XDG_CACHE_HOME is used as the base. A relative one is ignored in favour of
// HOME/.cache. Both variables are put back afterwards, since EXPECT failures do not stop the test
// before the restore.
TEST(PictureTextCacheFolder, FollowsTheUsersCacheHome) {
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string kept = saved != nullptr ? saved : "";
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "/root";
    setenv("XDG_CACHE_HOME", "/var/tmp/c", 1);
    EXPECT_EQ(PictureTextCache::defaultFolder(), fs::path("/var/tmp/c/quorvane/pictures"));
    setenv("XDG_CACHE_HOME", "relative", 1);  // ignored, as the base directory rules say
    setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(PictureTextCache::defaultFolder(), fs::path("/home/ann/.cache/quorvane/pictures"));
    setenv("HOME", home.c_str(), 1);
    if (saved != nullptr) {
        setenv("XDG_CACHE_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_CACHE_HOME");
    }
}

}  // namespace
}  // namespace quorvane::picture
