/*
 * Names the kinds of included text, parses and prints sets of them, and prepares hyperlink targets
 * for the scanner. includedKindName is the one table of names. includedKindChoices, names and
 * parse all go through it in the order of kAllIncludedKinds, so a name added there appears in
 * every message and is accepted by parse. linkText stands apart and cuts a mailto target down to
 * its decoded address.
 */
#include "host/model/included_text.h"

#include <stdexcept>

#include "host/model/hex_digit.h"

namespace quorvane::host {
namespace {

std::string_view trimmed(std::string_view text) {
    // Only spaces and tabs are removed, so " tables , notes" parses as two names.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        // Only the text is lowered, so the prefix must be given in lower case; "MailTo:" matches
        // "mailto:".
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view includedKindName(IncludedKind kind) {
    switch (kind) {
        case IncludedKind::Table:
            return "tables";
        case IncludedKind::Group:
            return "groups";
        case IncludedKind::Diagram:
            return "diagrams";
        case IncludedKind::Notes:
            return "notes";
        case IncludedKind::Link:
            return "links";
        case IncludedKind::Master:
            return "masters";
        case IncludedKind::Chart:
            return "charts";
        case IncludedKind::Object:
            return "objects";
        case IncludedKind::Comment:
            return "comments";
        case IncludedKind::WordArt:
            return "wordart";
        case IncludedKind::Picture:
            return "pictures";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

std::string includedKindChoices() {
    std::string text;
    for (IncludedKind kind : kAllIncludedKinds) {
        text += text.empty() ? "" : ", ";
        text += includedKindName(kind);
    }
    return text + " or all";
}

IncludedKinds IncludedKinds::all() {
    IncludedKinds kinds;
    for (IncludedKind kind : kAllIncludedKinds) {
        // Pictures are left out here, so "all" in parse does not select them either.
        if (kind != IncludedKind::Picture) {
            kinds.add(kind);
        }
    }
    return kinds;
}

IncludedKinds IncludedKinds::parse(std::string_view list) {
    IncludedKinds kinds;
    while (true) {
        const std::size_t comma = list.find(',');
        // With no comma, find gives npos and substr takes the rest of the list, which also ends
        // the loop below.
        const std::string_view name = trimmed(list.substr(0, comma));
        if (name == "all") {
            for (IncludedKind kind : kAllIncludedKinds) {
                if (all().has(kind)) {
                    kinds.add(kind);
                }
            }
        } else {
            bool known = false;
            for (IncludedKind kind : kAllIncludedKinds) {
                if (name == includedKindName(kind)) {
                    // Adding a kind twice sets the same bit, so repeated names are harmless.
                    kinds.add(kind);
                    known = true;
                }
            }
            // An empty name, as in "tables,," or an empty list, matches no kind and throws too.
            if (!known) {
                throw std::invalid_argument("unknown kind '" + std::string(name) + "' (" +
                                            includedKindChoices() + ")");
            }
        }
        if (comma == std::string_view::npos) {
            return kinds;
        }
        list.remove_prefix(comma + 1);
    }
}

std::string IncludedKinds::names() const {
    std::string text;
    for (IncludedKind kind : kAllIncludedKinds) {
        if (has(kind)) {
            text += text.empty() ? "" : ", ";
            text += includedKindName(kind);
        }
    }
    return text;
}

std::string linkText(std::string_view target) {
    if (!startsWithNoCase(target, "mailto:")) {
        return std::string(target);
    }
    // 7 is the length of "mailto:"; from the first '?' on is the query, which is dropped.
    std::string_view address = target.substr(7);
    address = address.substr(0, address.find('?'));
    std::string decoded;
    decoded.reserve(address.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        // Only a '%' followed by two hexadecimal digits is decoded: "%2B" gives 2 * 16 + 11 = 43,
        // '+', while "%zz" or a lone "%" stays as written.
        if (address[i] == '%' && i + 2 < address.size() && hexDigitValue(address[i + 1]) >= 0 &&
            hexDigitValue(address[i + 2]) >= 0) {
            decoded += static_cast<char>(hexDigitValue(address[i + 1]) * 16 +
                                         hexDigitValue(address[i + 2]));
            i += 2;
        } else {
            decoded += address[i];
        }
    }
    return decoded;
}

}  // namespace quorvane::host
