/*
 * Replaces &, <, > and double quotes with entity references and copies every other byte, so
 * results fit element text and double-quoted attributes.
 */
#include "tests/support/xml_escape.h"

namespace quorvane::testing {

std::string escapeXml(std::string_view text) {
    std::string escaped;
    // Exact when nothing needs escaping; otherwise the string grows.
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

}  // namespace quorvane::testing
