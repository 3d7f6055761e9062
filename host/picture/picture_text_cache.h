#pragma once
// Pictures' texts kept across runs, one file per picture in a folder of the user's cache
// ($XDG_CACHE_HOME/quorvane/pictures, by default ~/.cache/quorvane/pictures).
// - Safe when runs share it: an entry is written to a file of its own writer and renamed into
//   place, so a reader sees a whole entry or none, and two writers of one key both leave a whole
//   one.
// - Survives a torn write: every entry carries its key and a checksum of its content; one that
//   does not check out is a miss, and is removed.
// - Bounded: past its size the entries used longest ago are removed (a hit renews an entry not
// renewed within the hour). Nothing here throws: a cache that cannot be read or written only costs
// the reading again.

#include <cstdint>
#include <filesystem>
#include <optional>

#include "host/model/picture_texts.h"
#include "host/picture/picture_key.h"

namespace quorvane::picture {

class PictureTextCache {
  public:
    PictureTextCache(std::filesystem::path folder, std::uint64_t maxBytes);

    // The folder under the user's cache that holds the entries.
    static std::filesystem::path defaultFolder();

    std::optional<host::PictureReading> find(const PictureKey& key) const;
    void store(const PictureKey& key, const host::PictureReading& reading);
    // Removes the entries used longest ago until the folder holds at most three quarters of
    // maxBytes, when it holds more than maxBytes; and writers' files left by a run that died.
    void trim();

    const std::filesystem::path& folder() const { return folder_; }
    bool wroteSinceTrim() const { return writtenSinceTrim_ > 0; }

  private:
    std::filesystem::path folder_;
    std::uint64_t maxBytes_;
    std::uint64_t writtenSinceTrim_ = 0;
};

}  // namespace quorvane::picture
