/*
 * Turns relationship targets into absolute part names and part names into lookup keys.
 * resolveRelationshipTarget resolves a target against the directory of the part naming it, and
 * relationshipsPartOf names the .rels part holding a part's relationships. appendPartLookupKey
 * normalises a name so differently written names of one part give one key.
 */
#include "host/ooxml/part_name.h"

#include <cstring>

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
    for (std::size_t i = 0; i < target.size(); ++i) {
        // A fragment or query ends the path: "chart1.xml#x" resolves as "chart1.xml".
        if (target[i] == '#' || target[i] == '?') {
            target = target.substr(0, i);
            break;
        }
    }
    // Every relationship of every part read goes through here: the segments are resolved in
    // place, through a pointer into room for the most they can take (each segment brings its
    // separator or stands first).
    std::string resolved(sourcePart.size() + target.size() + 2, '\0');
    char* const begin = resolved.data();
    char* out = begin;
    auto append = [begin, &out](std::string_view path) {
        const char* at = path.data();
        const char* const end = at + path.size();
        while (at < end) {
            const char* const segment = at;
            while (at < end && *at != '/' && *at != '\\') {
                ++at;
            }
            const auto length = static_cast<std::size_t>(at - segment);
            if (at < end) {
                ++at;
            }
            // Empty segments, from doubled or trailing separators, and "." segments change
            // nothing.
            if (length == 0 || (length == 1 && segment[0] == '.')) {
                continue;
            }
            if (length == 2 && segment[0] == '.' && segment[1] == '.') {
                // ".." backs out to the previous '/', which the next segment overwrites; at the
                // start it stays put, so it never climbs above the root.
                while (out > begin && *--out != '/') {
                }
                continue;
            }
            *out++ = '/';
            std::memcpy(out, segment, length);
            out += length;
        }
    };
    // A relative target continues from the source's directory: "/ppt/slides/slide1.xml" with
    // "../slideLayouts/slideLayout2.xml" writes "/ppt/slides", ".." cuts it to "/ppt", giving
    // "/ppt/slideLayouts/slideLayout2.xml".
    if (target.empty() || target.front() != '/') {
        append(directoryOf(sourcePart));
    }
    append(target);
    // Nothing written, as for a target made only of ".." segments, means the root.
    if (out == begin) {
        return "/";
    }
    resolved.resize(static_cast<std::size_t>(out - begin));
    return resolved;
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
    // An escape shrinks three characters to one, so the output never outgrows this room.
    into.resize(start + name.size());
    char* out = into.data() + start;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // A '%' with two hex digits becomes that byte, and any other '%' is kept:
        // "/PPT/Slide%201.xml" gives "ppt/slide 1.xml".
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
