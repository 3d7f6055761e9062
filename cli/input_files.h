#pragma once
// Turns the command line's paths into the files to read, as the Input list would hold them:
// a file as given, a folder as its whole tree, breadth-first, names starting with "~" left out.

#include <functional>
#include <string>
#include <vector>

namespace quorvane::cli {

struct InputFile {
    std::string path;
    // Found by walking a folder: read only when its content is a presentation.
    bool fromFolder = false;
};

using ListingFailure = std::function<void(const std::string& path, const std::string& why)>;

// Folders that cannot be listed are told to onFailure and left out; the rest of the walk goes on.
std::vector<InputFile> expandInputs(const std::vector<std::string>& paths,
                                    const ListingFailure& onFailure);

}  // namespace quorvane::cli
