#include "inputs/input_files.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace quorvane::inputs {
namespace {

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

void addFolderTree(const std::string& folder, std::vector<InputFile>& files,
                   const ListingErrorHandler& onFailure, const EventPump& pump) {
    std::vector<std::string> folders{withoutTrailingSeparators(folder) + "/"};
    // A folder whose subfolders could not be listed cannot list its files either: told once.
    std::set<std::string> failed;
    CollectSubfolders(folders, true, pump, [&](const std::string& path, const std::string& why) {
        failed.insert(path);
        onFailure(withoutTrailingSeparators(path), why);
    });
    for (std::string entry : folders) {
        if (failed.contains(entry)) {
            continue;
        }
        entry.pop_back();  // the trailing separator
        std::vector<std::string> names;
        try {
            names = ListFolderFiles(entry, "*");
        } catch (const fs::filesystem_error& failure) {
            onFailure(entry, failure.code().message());
            continue;
        }
        for (const auto& name : names) {
            if (!name.empty() && name.front() != '~') {
                files.push_back({entry + "/" + name, true});
            }
        }
    }
}

}  // namespace

std::vector<InputFile> expandInputs(const std::vector<std::string>& paths,
                                    const ListingErrorHandler& onFailure, const EventPump& pump) {
    std::vector<InputFile> files;
    for (const auto& path : paths) {
        std::error_code error;
        if (fs::is_directory(path, error)) {
            addFolderTree(path, files, onFailure, pump);
        } else {
            files.push_back({path, false});
        }
    }
    return files;
}

}  // namespace quorvane::inputs
