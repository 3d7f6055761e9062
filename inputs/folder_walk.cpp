#include "inputs/folder_walk.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace quorvane::inputs {
namespace {

bool isHiddenName(const std::string& name) {
    return !name.empty() && name.front() == '.';
}

std::string withSeparator(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// The platform's wildcards are "*" and "?" alone: "[" and "\\" are ordinary characters there,
// so they are escaped before fnmatch sees them.
std::string fnmatchPattern(const std::string& pattern) {
    std::string escaped;
    escaped.reserve(pattern.size());
    for (char c : pattern) {
        if (c == '[' || c == ']' || c == '\\') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// The subfolders of one folder that a walk enters, in name order. The pump runs once when the
// folder has been listed, so that a walk over empty folders still lets the window breathe, and
// once for every entry.
std::vector<std::string> childFolders(const std::string& folder, const EventPump& pump) {
    struct Entry {
        std::string name;
        bool isFolder = false;
    };
    std::vector<Entry> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // A link to a folder is not entered, which keeps the walk finite. The entry's own
        // questions use the type the listing gave, without a stat per entry.
        std::error_code ignored;
        entries.push_back({entry.path().filename().string(),
                           !entry.is_symlink(ignored) && entry.is_directory(ignored)});
    }
    if (pump) {
        pump();
    }
    std::vector<std::string> names;
    for (auto& entry : entries) {
        if (pump) {
            pump();
        }
        if (entry.isFolder && !isHiddenName(entry.name)) {
            names.push_back(std::move(entry.name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool matchesWildcard(const std::string& name, const std::string& pattern) {
    // "*.*" takes names without a dot as well, as the platform's listing does.
    if (pattern == "*.*" || pattern == "*") {
        return true;
    }
    // No FNM_PERIOD: a leading dot is an ordinary character, so hidden files match like others.
    return fnmatch(fnmatchPattern(pattern).c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

void CollectSubfolders(std::vector<std::string>& folders, bool recurse, const EventPump& pump,
                       const ListingErrorHandler& onError, const FoldersFound& found) {
    // Level by level without nesting calls, so a deep tree cannot exhaust the stack. Nothing is
    // appended until the whole walk succeeded: a failing listing leaves the list as it was.
    std::vector<std::string> below;
    std::vector<std::string> level = folders;
    while (!level.empty()) {
        std::vector<std::string> next;
        for (const auto& folder : level) {
            const std::string parent = withSeparator(folder);
            std::vector<std::string> children;
            try {
                children = childFolders(parent, pump);
            } catch (const fs::filesystem_error& failure) {
                if (!onError) {
                    throw;
                }
                onError(parent, failure.code().message());
                continue;
            }
            for (const auto& name : children) {
                next.push_back(parent + name + '/');
            }
            if (found) {
                found(folders.size() + below.size() + next.size());
            }
        }
        below.insert(below.end(), next.begin(), next.end());
        if (!recurse) {
            break;
        }
        level = std::move(next);
    }
    for (auto& folder : below) {
        if (pump) {
            pump();
        }
        folders.push_back(std::move(folder));
    }
}

std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    // A folder that is not there has no files: a missing Samples folder is not an error, and a
    // folder can vanish between the walk and its listing. Other failures are thrown.
    std::error_code error;
    fs::directory_iterator listing(withSeparator(folder), error);
    if (error == std::errc::no_such_file_or_directory) {
        return names;
    }
    if (error) {
        throw fs::filesystem_error("cannot list the folder", folder, error);
    }
    for (const auto& entry : listing) {
        std::string name = entry.path().filename().string();
        // Only plain files (or links to them): a pipe or device could block whoever opens it.
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) {
            continue;
        }
        if (matchesWildcard(name, pattern)) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace quorvane::inputs
