/*
 * Makes a fresh, randomly named folder under the system temporary directory and deletes it with
 * all its contents on destruction; write places files inside it.
 */
#include "tests/support/temp_dir.h"

#include <fstream>
#include <random>
#include <stdexcept>

namespace quorvane::testing {

TempDir::TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate =
            std::filesystem::temp_directory_path() / ("quorvane-test-" + std::to_string(random()));
        // create_directory returns false if the name is taken, so the loop draws another; 100
        // clashes in a row throw.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& relative, std::string_view content) const {
    auto full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream out(full, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    return full.string();
}

}  // namespace quorvane::testing
