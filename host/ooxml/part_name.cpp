#include "host/ooxml/part_name.h"

#include "host/model/hex_digit.h"

namespace quorvane::host {
namespace {

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view directoryOf(std::string_view part) {
    auto slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : part.substr(0, slash);
}

}  // namespace

std::string resolveRelationshipTarget(std::string_view sourcePart, std::string_view target) {
    target = target.substr(0, target.find_first_of("#?"));
    // Every relationship of every part read goes through here: the segments are resolved in
    // place, in one string.
    std::string resolved;
    resolved.reserve(sourcePart.size() + target.size() + 1);
    auto append = [&resolved](std::string_view path) {
        while (!path.empty()) {
            const auto slash = path.find_first_of("/\\");
            const auto segment = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            if (segment.empty() || segment == ".") {
                continue;
            }
            if (segment == "..") {
                const auto last = resolved.rfind('/');
                resolved.resize(last == std::string::npos ? 0 : last);
                continue;
            }
            resolved += '/';
            resolved += segment;
        }
    };
    if (target.empty() || target.front() != '/') {
        append(directoryOf(sourcePart));
    }
    append(target);
    return resolved.empty() ? std::string("/") : resolved;
}

std::string relationshipsPartOf(std::string_view part) {
    auto slash = part.rfind('/');
    auto directory = slash == std::string_view::npos ? std::string_view() : part.substr(0, slash);
    auto file = slash == std::string_view::npos ? part : part.substr(slash + 1);
    std::string name(directory);
    name += "/_rels/";
    name += file;
    name += ".rels";
    return name;
}

void appendPartLookupKey(std::string_view name, std::string& into) {
    while (!name.empty() && (name.front() == '/' || name.front() == '\\')) {
        name.remove_prefix(1);
    }
    // Every part looked up and every zip entry goes through here: written through a pointer
    // into room for the most it can take, then cut to size.
    const std::size_t start = into.size();
    into.resize(start + name.size());
    char* out = into.data() + start;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c == '%' && i + 2 < name.size()) {
            int high = hexDigitValue(name[i + 1]);
            int low = hexDigitValue(name[i + 2]);
            if (high >= 0 && low >= 0) {
                c = static_cast<char>(high * 16 + low);
                i += 2;
            }
        } else if (c == '\\') {
            c = '/';
        }
        *out++ = lowerAscii(c);
    }
    into.resize(static_cast<std::size_t>(out - into.data()));
}

std::string partLookupKey(std::string_view name) {
    std::string key;
    appendPartLookupKey(name, key);
    return key;
}

}  // namespace quorvane::host
