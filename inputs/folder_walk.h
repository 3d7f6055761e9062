#pragma once
// Walking folder trees and listing the files of one folder, as the Input list's commands do.
// Folder entries end with a separator ("/").

#include <functional>
#include <string>
#include <vector>

namespace quorvane::inputs {

// Called while a walk lists folders, once for each folder listed and once for each of its
// entries, so a window can stay responsive.
using EventPump = std::function<void()>;

// Told of a folder whose listing failed, with the reason.
using ListingErrorHandler = std::function<void(const std::string& folder, const std::string& why)>;

// Told how many folders a walk has found so far.
using FoldersFound = std::function<void(std::size_t found)>;

// Appends to `folders` every folder below its entries, at every depth, breadth-first: the given
// entries, then their children, then the grandchildren, level after level. Children of one parent
// come in listing order. Hidden folders (names starting with ".") and links to folders are not
// entered, so the walk stays finite. When a listing fails: without onError, throws
// std::filesystem::filesystem_error and leaves `folders` as it was; with onError, tells it and
// leaves that folder's subtree out. found, when given, is told the count after each listing.
void CollectSubfolders(std::vector<std::string>& folders, bool recurse, const EventPump& pump = {},
                       const ListingErrorHandler& onError = {}, const FoldersFound& found = {});

// The names of the plain files of one folder that match a wildcard pattern (see
// matchesWildcard). Hidden files are listed; folders never are. Names come in a stable order (by
// name). A folder that does not exist gives an empty list; other listing failures throw
// std::filesystem::filesystem_error.
std::vector<std::string> ListFolderFiles(const std::string& folder, const std::string& pattern);

// Whether a name matches a wildcard pattern as ListFolderFiles matches it: "*" stands for any
// run of characters and "?" for any one, every other character for itself (a "*" in the name
// too), without regard to case; "*.*" matches every name, with a dot or without.
bool matchesWildcard(const std::string& name, const std::string& pattern);

}  // namespace quorvane::inputs
