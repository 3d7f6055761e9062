#include "output/results_format.h"

#include <numeric>

namespace quorvane::output {
namespace {

// Reserved at once: a million addresses make tens of megabytes, which growing step by step
// copies again and again.
std::size_t bytesOf(const std::vector<std::string>& addresses, std::size_t perAddress) {
    return std::accumulate(addresses.begin(), addresses.end(), std::size_t{0},
                           [&](std::size_t sum, const std::string& address) {
                               return sum + address.size() + perAddress;
                           });
}

}  // namespace

std::string commaDelimitedLine(const std::vector<std::string>& addresses) {
    std::string line;
    line.reserve(bytesOf(addresses, 1) + 2);
    for (const auto& address : addresses) {
        line += address;
        line += ',';
    }
    line += "\r\n";
    return line;
}

std::string linePerAddress(const std::vector<std::string>& addresses, const std::string& lineEnd) {
    std::string text;
    text.reserve(bytesOf(addresses, lineEnd.size()));
    for (const auto& address : addresses) {
        text += address;
        text += lineEnd;
    }
    return text;
}

}  // namespace quorvane::output
