#pragma once
// A fresh folder for one test, removed with everything in it when the test ends.

#include <filesystem>
#include <string>
#include <string_view>

namespace quorvane::testing {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file below the folder, creating its parent folders; returns its full path.
    std::string write(const std::string& relative, std::string_view content) const;

  private:
    std::filesystem::path path_;
};

}  // namespace quorvane::testing
