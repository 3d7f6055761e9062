#include "output/results_format.h"

namespace quorvane::output {

std::string commaDelimitedLine(const std::vector<std::string>& addresses) {
    std::string line;
    for (const auto& address : addresses) {
        line += address;
        line += ',';
    }
    line += "\r\n";
    return line;
}

std::string linePerAddress(const std::vector<std::string>& addresses, const std::string& lineEnd) {
    std::string text;
    for (const auto& address : addresses) {
        text += address;
        text += lineEnd;
    }
    return text;
}

}  // namespace quorvane::output
