#include "host/ooxml/part_name.h"

#include <vector>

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
    std::string combined;
    if (target.empty() || target.front() != '/') {
        combined = directoryOf(sourcePart);
        combined += '/';
    }
    combined += target;

    std::vector<std::string_view> segments;
    std::string_view rest = combined;
    while (!rest.empty()) {
        auto slash = rest.find_first_of("/\\");
        auto segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == "..") {
            if (!segments.empty()) {
                segments.pop_back();
            }
            continue;
        }
        segments.push_back(segment);
    }

    std::string resolved;
    resolved.reserve(combined.size() + 1);
    for (auto segment : segments) {
        resolved += '/';
        resolved += segment;
    }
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
