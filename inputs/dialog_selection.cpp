/*
 * Converts between a list of picked paths and the single text an open dialog answers with, in both
 * directions. dialogFileName writes several picks as their deepest shared folder followed by each
 * path relative to it, separated by NULs. pathsOfDialogFileName splits on NULs and joins the first
 * piece to each of the others.
 */
#include "inputs/dialog_selection.h"

#include <algorithm>

#include "inputs/input_files.h"

namespace quorvane::inputs {
namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    // A slash at position 0 means the root, so "/x" gives "/" and "x" gives an empty string.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// The deepest folder that holds every path.
std::string sharedFolder(const std::vector<std::string>& paths) {
    std::string shared = folderOf(paths.front());
    for (const auto& path : paths) {
        // The folder is trimmed one level at a time until the path lies below it. For example,
        // "/a/b/x" and "/a/c/y" start from "/a/b" and end at "/a".
        while (!shared.empty() && shared != "/" &&
               !(path.size() > shared.size() && path.compare(0, shared.size(), shared) == 0 &&
                 path[shared.size()] == '/')) {
            shared = folderOf(shared);
        }
    }
    return shared;
}

}  // namespace

std::string dialogFileName(const std::vector<std::string>& picks) {
    if (picks.empty()) {
        return {};
    }
    if (picks.size() == 1) {
        return picks.front();
    }
    const std::string folder = sharedFolder(picks);
    // The root already ends in its separator, so one character is cut, not two: "/x" becomes "x",
    // and under "/a" the path "/a/b/x" becomes "b/x".
    const std::size_t cut = folder == "/" ? 1 : folder.size() + 1;
    std::string text = folder;
    for (const auto& pick : picks) {
        text += '\0';
        text += pick.substr(std::min(cut, pick.size()));
    }
    return text;
}

std::vector<std::string> pathsOfDialogFileName(const std::string& fileName) {
    if (fileName.empty()) {
        return {};
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t nul = fileName.find('\0', start);
        // When no NUL is left, npos minus start takes the rest of the text.
        parts.push_back(fileName.substr(start, nul - start));
        if (nul == std::string::npos) {
            break;
        }
        start = nul + 1;
    }
    if (parts.size() == 1) {
        return parts;
    }
    std::vector<std::string> paths;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        paths.push_back(joinFolderAndName(parts.front(), parts[i]));
    }
    return paths;
}

}  // namespace quorvane::inputs
