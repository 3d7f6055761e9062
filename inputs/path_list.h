#pragma once
// Reading a list of paths, one per entry, from a file or a pipe: the way to hand over more paths
// than a command line can hold (`find ... -print0 | quorvane-extract --files-from - -0`).
// Entries end with a newline, or with a NUL byte for lists of names that may hold newlines. A
// newline-separated list may end its lines with CR LF, as lists written on Windows do: the CR
// belongs to the line end, not to the path (a name that ends in CR needs the NUL-separated list).

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvane::inputs {

enum class PathSeparator { Newline, Nul };

// A list that cannot be used as it stands; what() says why, for the user.
class PathListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A newline-separated list holding a NUL byte: no path can hold one, and the list was most
// likely written NUL-separated.
class NulByteInLine : public PathListError {
  public:
    using PathListError::PathListError;
};

// The paths in list order. Empty entries are left out (no file has an empty name). Throws
// PathListError when reading fails, NulByteInLine when a newline-separated list holds a NUL.
std::vector<std::string> readPathList(std::istream& in, PathSeparator separator);

// The list named on the command line: `standardInput` for "-", otherwise the file of that name.
// Throws PathListError when the list cannot be opened (missing, a folder, not allowed) or read,
// NulByteInLine as readPathList() does.
std::vector<std::string> readPathListFile(const std::string& list, PathSeparator separator,
                                          std::istream& standardInput);

}  // namespace quorvane::inputs
