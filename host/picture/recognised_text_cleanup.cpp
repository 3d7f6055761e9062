#include "host/picture/recognised_text_cleanup.h"

namespace quorvane::picture {
namespace {

bool isLowerOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isAddressCharacter(char c) {
    return isLowerOrDigit(c) || (c >= 'A' && c <= 'Z') || c == '.' || c == '_' || c == '-' ||
           c == '+' || c == '%' || c == '@';
}

// The word being written: what follows the last space or line end.
std::string_view lastWord(const std::string& out) {
    const std::size_t start = out.find_last_of(" \r");
    return start == std::string::npos ? std::string_view(out)
                                      : std::string_view(out).substr(start + 1);
}

// The word that starts at `at`.
std::string_view wordAt(std::string_view text, std::size_t at) {
    const std::size_t end = text.find_first_of(" \r\n\f", at);
    return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

bool allAddressCharacters(std::string_view word) {
    for (const char c : word) {
        if (!isAddressCharacter(c)) {
            return false;
        }
    }
    return !word.empty();
}

// Whether the spaces between the written word and the word at `next` are the recogniser's.
bool joinsAcrossSpaces(const std::string& out, std::string_view raw, std::size_t next) {
    const std::string_view left = lastWord(out);
    const std::string_view right = wordAt(raw, next);
    if (!allAddressCharacters(left) || !allAddressCharacters(right)) {
        return false;
    }
    const char before = left.back();
    const char after = right.front();
    const bool leftHasAt = left.find('@') != std::string_view::npos;
    const bool rightHasAt = right.find('@') != std::string_view::npos;
    if (before == '@' || after == '@') {
        // "ann @ x.com", "ann@ x.com": only one '@' in the joined word.
        return !(leftHasAt && rightHasAt) && !(before == '@' && after == '@');
    }
    if (before == '.' && leftHasAt && !rightHasAt) {
        // "ann@example. com"
        return isLowerOrDigit(after);
    }
    if (after == '.' && leftHasAt && !rightHasAt) {
        // "ann@example .com"
        return right.size() > 1 && isLowerOrDigit(right[1]);
    }
    if ((before == '_' || before == '-' || after == '_' || after == '-') && rightHasAt &&
        !leftHasAt) {
        // "nils_ nguyen@x.com", "lukas -okafor@x.com": a word never ends or starts with '_' or
        // '-' of its own, and the address side already holds the '@'.
        return true;
    }
    return false;
}

// '|' for 'l': between lower-case letters or digits, or between one and the '@' or a dot of
// the same word.
bool isReadForL(std::string_view raw, std::size_t at) {
    if (at == 0 || at + 1 >= raw.size()) {
        return false;
    }
    const char before = raw[at - 1];
    const char after = raw[at + 1];
    return (isLowerOrDigit(before) && (isLowerOrDigit(after) || after == '@' || after == '.')) ||
           ((before == '@' || before == '.') && isLowerOrDigit(after));
}

}  // namespace

std::string cleanRecognisedText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    std::size_t i = 0;
    while (i < raw.size()) {
        const char c = raw[i];
        if (c == '\n' || c == '\f') {
            out += '\r';
            ++i;
        } else if (c == ' ') {
            std::size_t next = i;
            while (next < raw.size() && raw[next] == ' ') {
                ++next;
            }
            const bool inside = !out.empty() && out.back() != '\r' && next < raw.size() &&
                                raw[next] != '\n' && raw[next] != '\f';
            if (!(inside && joinsAcrossSpaces(out, raw, next))) {
                out.append(next - i, ' ');
            }
            i = next;
        } else if (c == '|' && isReadForL(raw, i)) {
            out += 'l';
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace quorvane::picture
