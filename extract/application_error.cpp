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

}  // namespace quorvane::extract
