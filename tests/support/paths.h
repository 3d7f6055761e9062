#pragma once
// Where the tests find the sources, the shared corpus and the built executables.

#include <string>

namespace quorvane::testing {

inline std::string sourceDir() {
    return QUORVANE_SOURCE_DIR;
}
inline std::string corpusDir() {
    return QUORVANE_CORPUS_DIR;
}
inline std::string binDir() {
    return QUORVANE_BIN_DIR;
}

}  // namespace quorvane::testing
