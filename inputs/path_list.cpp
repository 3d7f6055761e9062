#include "inputs/path_list.h"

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
    if (in.bad()) {
        throw PathListError("the list could not be read to its end");
    }
    if (!entry.empty()) {
        paths.push_back(std::move(entry));
    }
    return paths;
}

}  // namespace quorvane::inputs
