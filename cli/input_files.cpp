/*
 * Expands command-line paths into the files to read: a path that is not a folder, or whose folder
 * check fails, is kept as given with fromFolder false, while a folder is replaced by the files of
 * its whole subfolder tree with fromFolder true. inputs::CollectSubfolders finds the folders and
 * inputs::ListFolderFiles lists each one; failures from either go to onFailure and the walk
 * continues.
 */
#include "cli/input_files.h"

#include <filesystem>

#include "inputs/folder_walk.h"

namespace fs = std::filesystem;

namespace quorvane::cli {
namespace {

std::string withoutTrailingSeparators(std::string path) {
    // A lone "/" is kept because the loop stops at size 1; "data//" becomes "data".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

void addFolderTree(const std::string& folder, std::vector<InputFile>& files,
                   const ListingFailure& onFailure) {
    std::vector<std::string> folders{withoutTrailingSeparators(folder) + "/"};
    inputs::CollectSubfolders(
        folders, true, {},
        [&](const std::string& path, const std::string& why) { onFailure(path, why); });
    for (std::string entry : folders) {
        entry.pop_back();  // the trailing separator
        std::vector<std::string> names;
        try {
            names = inputs::ListFolderFiles(entry, "*.*");
        } catch (const fs::filesystem_error& failure) {
            onFailure(entry, failure.code().message());
            continue;
        }
        for (const auto& name : names) {
            // Empty names are skipped, and so are names starting with "~".
            if (!name.empty() && name.front() != '~') {
                files.push_back({entry + "/" + name, true});
            }
        }
    }
}

}  // namespace

std::vector<InputFile> expandInputs(const std::vector<std::string>& paths,
                                    const ListingFailure& onFailure) {
    std::vector<InputFile> files;
    for (const auto& path : paths) {
        std::error_code error;
        // An error from the check counts as "not a folder", so a missing path is still listed as a
        // plain file here.
        if (fs::is_directory(path, error)) {
            addFolderTree(path, files, onFailure);
        } else {
            files.push_back({path, false});
        }
    }
    return files;
}

}  // namespace quorvane::cli
