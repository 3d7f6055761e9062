/*
 * Builds report texts. applicationErrorText joins the description, the location, the step and the
 * support request. fileFailureDescription names the file and lowers the first letter of the
 * description, unless that word is an abbreviation.
 */
#include "extract/application_error.h"

namespace quorvane::extract {

std::string applicationErrorText(std::string_view location, int step,
                                 std::string_view description) {
    std::string text;
    text.reserve(description.size() + location.size() + 96);
    text += description;
    text += "\r\n";
    text += location;
    text += "at line ";
    text += std::to_string(step);
    text += "\r\r";
    text += "Please email screenshot of this message to ";
    text += kSupportAddress;
    return text;
}

std::string fileFailureDescription(std::string_view path, std::string_view description) {
    std::string text = "Cannot read \"";
    text += path;
    text += '"';
    // An empty description gives Cannot read "x". with a closing period.
    if (description.empty()) {
        return text + ".";
    }
    text += ": ";
    const std::size_t first = text.size();
    text += description;
    const auto isUpper = [](char c) { return c >= 'A' && c <= 'Z'; };
    // Example: "Bad header" becomes "bad header", while "ZIP damaged" stays as it is. A one-letter
    // "A" is lowered to "a".
    const bool abbreviation = description.size() > 1 && isUpper(description[1]);
    if (isUpper(text[first]) && !abbreviation) {
        text[first] = static_cast<char>(text[first] - 'A' + 'a');
    }
    return text;
}

}  // namespace quorvane::extract
