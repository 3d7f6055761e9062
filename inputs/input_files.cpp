/*
 * Turns user-given paths into the files to read. expandInputs keeps a path that is not a folder as
 * given and hands a folder to folderTreeFiles. folderTreeFiles works in two passes:
 * CollectSubfolders first gathers the whole tree breadth-first, then each collected folder's
 * matching files are listed with ListFolderFiles and joined to that folder's path. A folder whose
 * subfolders could not be listed goes into a set during the walk and is skipped in the second
 * pass, so its failure is told only once. The three-argument overload sends both kinds of failure
 * to one handler.
 */
#include "inputs/input_files.h"

#include <filesystem>
#include <set>

namespace fs = std::filesystem;

namespace quorvane::inputs {
namespace {

// Keeps a lone "/" so the root never becomes empty: "/data//" gives "/data", and "/" stays "/".
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

}  // namespace

std::string joinFolderAndName(const std::string& folder, const std::string& name) {
    // The root folder "/" already ends in the separator; no row carries a doubled one.
    if (!folder.empty() && folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

std::vector<std::string> folderTreeFiles(const std::string& folder, const std::string& pattern,
                                         const ListingErrorHandler& onFailure,
                                         const EventPump& pump) {
    // Both kinds of failure go to the same handler, and no progress is reported.
    return folderTreeFiles(folder, pattern, {onFailure, onFailure, pump, {}});
}

std::vector<std::string> folderTreeFiles(const std::string& folder, const std::string& pattern,
                                         const TreeWalkReports& reports) {
    std::vector<std::string> files;
    const std::string top = withoutTrailingSeparators(folder);
    // The seed entry ends in a separator like the folder entries the walk appends; "/data/"
    // becomes "/data" and then "/data/", while root stays "/".
    std::vector<std::string> folders{top == "/" ? top : top + "/"};
    const auto tell = [&](std::size_t found) {
        if (reports.progress) {
            reports.progress(found, files.size());
        }
    };
    // A folder whose subfolders could not be listed cannot list its files either: told once.
    std::set<std::string> failed;
    CollectSubfolders(
        folders, true, reports.pump,
        [&](const std::string& path, const std::string& why) {
            // Keyed by the path as the walk hands it over, which is then compared with the entries
            // of `folders` in the second pass.
            failed.insert(path);
            if (reports.subfoldersFailed) {
                reports.subfoldersFailed(withoutTrailingSeparators(path), why);
            }
        },
        tell);
    // Runs only after the walk has finished, so folders.size() is the final folder count when tell
    // reports it.
    for (const std::string& entry : folders) {
        if (failed.contains(entry)) {
            continue;
        }
        // The separator is stripped so the joined path has exactly one; the root stays "/" and
        // gives "/name".
        const std::string listed = withoutTrailingSeparators(entry);
        std::vector<std::string> names;
        try {
            names = ListFolderFiles(listed, pattern);
        } catch (const fs::filesystem_error& failure) {
            // No rows for it: never another folder's names under its path.
            if (reports.filesFailed) {
                reports.filesFailed(listed, failure.code().message());
            }
            continue;
        }
        if (reports.pump) {
            reports.pump();
        }
        for (const auto& name : names) {
            // "~" starts the lock files an office application leaves beside an open document.
            if (!name.empty() && name.front() != '~') {
                files.push_back(joinFolderAndName(listed, name));
            }
        }
        tell(folders.size());
    }
    return files;
}

std::vector<InputFile> expandInputs(const std::vector<std::string>& paths,
                                    const ListingErrorHandler& onFailure, const EventPump& pump) {
    std::vector<InputFile> files;
    for (const auto& path : paths) {
        std::error_code error;
        // With an error_code, a path whose status cannot be read, or that does not exist, counts
        // as not a folder and is kept as a file with fromFolder false.
        if (fs::is_directory(path, error)) {
            for (auto& file : folderTreeFiles(path, "*", onFailure, pump)) {
                files.push_back({std::move(file), true});
            }
        } else {
            files.push_back({path, false});
        }
    }
    return files;
}

}  // namespace quorvane::inputs
