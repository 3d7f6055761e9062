/*
 * Splits a byte stream into path entries on the chosen separator, reading byte by byte so NULs and
 * CRs arrive unchanged; readPathListFile takes standard input for "-" or opens the named file in
 * binary mode.
 */
#include "inputs/path_list.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvane::inputs {

std::vector<std::string> readPathList(std::istream& in, PathSeparator separator) {
    const char end = separator == PathSeparator::Nul ? '\0' : '\n';
    std::vector<std::string> paths;
    std::string entry;
    std::size_t line = 1;
    for (std::istreambuf_iterator<char> it(in), stop; it != stop; ++it) {
        const char c = *it;
        if (c == end) {
            if (separator == PathSeparator::Newline && entry.ends_with('\r')) {
                entry.pop_back();
            }
            if (!entry.empty()) {
                paths.push_back(std::move(entry));
            }
            entry.clear();
            ++line;
        } else if (c == '\0') {
            throw NulByteInLine("line " + std::to_string(line) +
                                " holds a NUL byte, as a NUL-separated list does");
        } else {
            entry += c;
        }
    }
    // The end of the stream alone is not an error; only bad() marks a failed read.
    if (in.bad()) {
        throw PathListError("the list could not be read to its end");
    }
    // A last entry without a closing separator is still taken: "a\r\nb\r" gives "a" and "b".
    if (separator == PathSeparator::Newline && entry.ends_with('\r')) {
        entry.pop_back();
    }
    if (!entry.empty()) {
        paths.push_back(std::move(entry));
    }
    return paths;
}

std::vector<std::string> readPathListFile(const std::string& list, PathSeparator separator,
                                          std::istream& standardInput) {
    if (list == "-") {
        return readPathList(standardInput, separator);
    }
    // An ifstream opens a folder without complaint and then reads nothing from it.
    std::error_code ignored;
    if (std::filesystem::is_directory(list, ignored)) {
        throw PathListError("it is a folder");
    }
    std::ifstream in(list, std::ios::binary);
    if (!in) {
        // errno from the failed open, given to the user as text.
        throw PathListError(std::strerror(errno));
    }
    return readPathList(in, separator);
}

}  // namespace quorvane::inputs
