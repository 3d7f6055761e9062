/*
 * Keeps each picture's reading as one file, named by the key's hex form. encode lays out a magic,
 * the key, the outcome, two lengths, the text, the problem and a SHA-256 of everything before it;
 * decode accepts a file only when all of these agree. store writes a uniquely named file and
 * renames it into place, running trim once a quarter of the budget has been written since the last
 * trim. find reads an entry in one pass, renews its time when stale, and removes one that was read
 * whole but failed to decode.
 */
#include "host/picture/picture_text_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <vector>

namespace quorvane::picture {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kMagic = "QVPICT1\n";
constexpr std::size_t kChecksumBytes = 32;
// No entry is larger: a picture's text is bounded by the recogniser's output for ~4 megapixels.
constexpr std::uintmax_t kMaxEntryBytes = 4u << 20;
constexpr std::string_view kWriterSuffix = ".writing";
constexpr std::chrono::seconds kRenewAfter = std::chrono::hours(1);

// Four bytes, least significant first: 300 gives 2C 01 00 00.
void putLength(std::vector<std::uint8_t>& out, std::size_t size) {
    for (std::size_t i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    }
}

std::vector<std::uint8_t> encode(const PictureKey& key, const host::PictureReading& reading) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.insert(out.end(), key.begin(), key.end());
    out.push_back(static_cast<std::uint8_t>(reading.outcome));
    putLength(out, reading.text.size());
    putLength(out, reading.problem.size());
    out.insert(out.end(), reading.text.begin(), reading.text.end());
    out.insert(out.end(), reading.problem.begin(), reading.problem.end());
    const PictureKey checksum = sha256(out);
    out.insert(out.end(), checksum.begin(), checksum.end());
    return out;
}

std::optional<host::PictureReading> decode(const std::vector<std::uint8_t>& in,
                                           const PictureKey& key) {
    // The fixed part is 8 magic bytes, 32 key bytes, the outcome byte and two 4-byte lengths, 49
    // in all; an entry with 5 bytes of text and no problem is 49 + 5 + 32 = 86 bytes.
    const std::size_t fixed = kMagic.size() + key.size() + 1 + 8;
    // A file whose stored key differs from the one asked for is a miss, so a file under the wrong
    // name is never returned as this key's reading.
    if (in.size() < fixed + kChecksumBytes ||
        !std::equal(kMagic.begin(), kMagic.end(), in.begin()) ||
        !std::equal(key.begin(), key.end(),
                    in.begin() + static_cast<std::ptrdiff_t>(kMagic.size()))) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> content(in.data(), in.size() - kChecksumBytes);
    const PictureKey checksum = sha256(content);
    // The checksum is tested before the lengths are read, and the total-size test below still
    // rejects lengths that disagree with the file's size.
    if (!std::equal(checksum.begin(), checksum.end(), in.end() - kChecksumBytes)) {
        return std::nullopt;
    }
    std::size_t at = kMagic.size() + key.size();
    const std::uint8_t outcome = in[at++];
    const auto length = [&] {
        std::size_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value |= static_cast<std::size_t>(in[at++]) << (8 * i);
        }
        return value;
    };
    const std::size_t textSize = length();
    const std::size_t problemSize = length();
    if (outcome > static_cast<std::uint8_t>(host::PictureReading::Outcome::Refused) ||
        fixed + textSize + problemSize + kChecksumBytes != in.size()) {
        return std::nullopt;
    }
    host::PictureReading reading;
    reading.outcome = static_cast<host::PictureReading::Outcome>(outcome);
    const auto text = in.begin() + static_cast<std::ptrdiff_t>(fixed);
    reading.text.assign(text, text + static_cast<std::ptrdiff_t>(textSize));
    reading.problem.assign(text + static_cast<std::ptrdiff_t>(textSize),
                           text + static_cast<std::ptrdiff_t>(textSize + problemSize));
    return reading;
}

// A name no other writer uses, in this process or another.
std::string writerName(const std::string& entry) {
    // The process id separates runs and the atomic counter separates writers within one run, so
    // the O_EXCL open in writeWhole does not meet a name that is still in use.
    static std::atomic<std::uint64_t> counter{0};
    return "." + entry + "." + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1)) + std::string(kWriterSuffix);
}

bool writeWhole(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // O_EXCL refuses an existing file, so no two writers share a file; mode 0600 limits the entry
    // to its owner.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0;
}

}  // namespace

PictureTextCache::PictureTextCache(fs::path folder, std::uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {}

fs::path PictureTextCache::defaultFolder() {
    // Relative values are to be ignored, by the base directory rules.
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') {
        return fs::path(cache) / "quorvane" / "pictures";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr && home[0] == '/' ? home : "/tmp") / ".cache" / "quorvane" /
           "pictures";
}

std::optional<host::PictureReading> PictureTextCache::find(const PictureKey& key) const {
    // One open, one status and one read: a run whose pictures are all here does little else.
    const fs::path path = folder_ / hexKey(key);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat status {};
    std::vector<std::uint8_t> bytes;
    // Only a regular file of at most 4 MiB is read; a larger or special file is a miss and is left
    // in place.
    bool whole = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                 static_cast<std::uintmax_t>(status.st_size) <= kMaxEntryBytes;
    if (whole) {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        whole = got == bytes.size();
    }
    auto reading = whole ? decode(bytes, key) : std::nullopt;
    // trim sorts by this write time; futimens with null sets it to now, so a hit on an entry more
    // than an hour old moves it to the back of the removal order.
    if (reading && std::chrono::seconds(::time(nullptr) - status.st_mtim.tv_sec) > kRenewAfter) {
        // Renewed as used, for trim(); within the hour it was renewed is recent enough.
        ::futimens(fd, nullptr);
    }
    ::close(fd);
    if (!reading && whole) {
        // Torn or damaged: the next store writes it whole again.
        std::error_code error;
        fs::remove(path, error);
    }
    return reading;
}

void PictureTextCache::store(const PictureKey& key, const host::PictureReading& reading) {
    std::error_code error;
    fs::create_directories(folder_, error);
    const std::string entry = hexKey(key);
    const fs::path writer = folder_ / writerName(entry);
    const std::vector<std::uint8_t> bytes = encode(key, reading);
    if (!writeWhole(writer, bytes)) {
        fs::remove(writer, error);
        return;
    }
    // rename replaces any entry of the same key in one step, so a reader sees either the old file
    // or the new one.
    fs::rename(writer, folder_ / entry, error);
    if (error) {
        fs::remove(writer, error);
        return;
    }
    writtenSinceTrim_ += bytes.size();
    // With a budget of 100 MB, trim runs once more than 25 MB has been stored since the last trim.
    if (writtenSinceTrim_ > maxBytes_ / 4) {
        trim();
    }
}

void PictureTextCache::trim() {
    writtenSinceTrim_ = 0;
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code error;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        const fs::path& path = it->path();
        const auto used = fs::last_write_time(path, entryError);
        const auto size = it->is_regular_file(entryError) ? fs::file_size(path, entryError) : 0;
        // An entry whose time or size cannot be read, such as one removed since it was listed, is
        // skipped.
        if (entryError) {
            continue;
        }
        if (path.filename().string().ends_with(kWriterSuffix)) {
            // Another run may be writing it; one an hour old belongs to a run that died.
            if (now - used > std::chrono::hours(1)) {
                fs::remove(path, entryError);
            }
            continue;
        }
        total += size;
        entries.push_back({path, used, size});
    }
    if (total <= maxBytes_) {
        return;
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& entry : entries) {
        // Removes entries down to three quarters of the budget rather than to the budget itself,
        // so the next stores do not trim again at once: a 100 MB budget stops at 75 MB. A removal
        // that fails leaves the total unchanged, and the loop moves on.
        if (total <= maxBytes_ / 4 * 3) {
            break;
        }
        std::error_code removeError;
        if (fs::remove(entry.path, removeError)) {
            total -= entry.size;
        }
    }
}

}  // namespace quorvane::picture
