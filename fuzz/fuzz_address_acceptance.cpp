// The choice of addresses between two reads of a line. The input is split in two reads at the
// first NUL byte; each read's words at spaces, each word's first byte its confidence. Whatever the
// words, nothing may crash, and every kept word holding an '@' must be an address one of the
// reads gave: the choice may leave an address out or take the other read's, never make one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/picture/address_acceptance.h"
#include "host/picture/recognised_text_cleanup.h"

namespace {

using quorvane::picture::ReadWord;

std::vector<ReadWord> words(std::string_view text) {
    std::vector<ReadWord> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        end = end == std::string_view::npos ? text.size() : end;
        if (end > at + 1) {
            out.push_back({std::string(text.substr(at + 1, end - at - 1)),
                           static_cast<float>(static_cast<unsigned char>(text[at]) % 101)});
        }
        at = end + 1;
    }
    return out;
}

// The addresses a read can give: its cleaned words' address parts.
std::vector<std::string> given(const std::vector<ReadWord>& read) {
    std::string joined;
    for (const ReadWord& word : read) {
        joined += (joined.empty() ? "" : " ") + word.text;
    }
    const std::string cleaned = quorvane::picture::cleanRecognisedText(joined);
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < cleaned.size()) {
        const std::size_t end = std::min(cleaned.find_first_of(" \r", at), cleaned.size());
        out.push_back(quorvane::picture::addressPart(cleaned.substr(at, end - at)));
        at = end + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = std::min(input.find('\0'), input.size());
    const std::vector<ReadWord> first = words(input.substr(0, split));
    const std::vector<ReadWord> second =
        words(split < input.size() ? input.substr(split + 1) : std::string_view());
    const std::string line = quorvane::picture::acceptedLine(first, second, 65.0f);
    std::vector<std::string> known = given(first);
    const std::vector<std::string> other = given(second);
    known.insert(known.end(), other.begin(), other.end());
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t end = std::min(line.find(' ', at), line.size());
        const std::string word = line.substr(at, end - at);
        if (word.find('@') != std::string::npos) {
            bool found = false;
            for (const std::string& address : known) {
                found = found || address == word;
            }
            if (!found) {
                std::abort();
            }
        }
        at = end + 1;
    }
    return 0;
}
