/*
 * Decides which e-mail addresses of a line read twice by the recogniser end up in the line's text.
 * Each read's words are joined, cleaned and split again, and each word holding '@' becomes a
 * Candidate. A Candidate holds its trimmed address, a lower-case key for comparison, the least
 * confidence of the read words it came from, and whether the word before it suggests a lost start.
 * acceptedLine compares the two candidate lists by key and rebuilds the line from the first read.
 * onlyCutShort tells the caller when neither read gives a whole address.
 */
#include "host/picture/address_acceptance.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "host/picture/recognised_text_cleanup.h"

namespace quorvane::picture {
namespace {

// '.' is an address character here, but addressPart still trims it at either end.
bool isAddressCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '+' || c == '%' || c == '@';
}

// Only ASCII letters are lowered; other bytes, such as UTF-8 sequences, pass through unchanged.
std::string lower(std::string text) {
    for (char& c : text) {
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return text;
}

// The cleaned words of a read, split at spaces and line ends.
std::vector<std::string> cleanedWords(const std::vector<ReadWord>& words) {
    // The words are joined with single spaces so the clean-up sees the whole line. The split
    // afterwards, at spaces and '\r', drops empty pieces, so "a  b" gives two words.
    std::string joined;
    for (const ReadWord& word : words) {
        joined += (joined.empty() ? "" : " ") + word.text;
    }
    const std::string cleaned = cleanRecognisedText(joined);
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < cleaned.size()) {
        const std::size_t end = std::min(cleaned.find_first_of(" \r", at), cleaned.size());
        if (end > at) {
            out.push_back(cleaned.substr(at, end - at));
        }
        at = end + 1;
    }
    return out;
}

// Words that often stand right before an address in a sentence ("write to ann@...").
bool isLeadIn(std::string_view word) {
    // The comparison is made in lower case, so "Email" and "EMAIL" count as lead-ins too.
    static constexpr std::array<std::string_view, 20> kLeadIns = {
        "at", "to",   "or", "and", "email", "e-mail", "mail", "contact", "write", "via",
        "by", "from", "me", "us",  "on",    "is",     "cc",   "reply",   "send",  "ask"};
    return std::find(kLeadIns.begin(), kLeadIns.end(), lower(std::string(word))) != kLeadIns.end();
}

bool allLowerOrDigits(std::string_view word) {
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

char matchingOpener(char closer) {
    return closer == ')' ? '(' : closer == '>' ? '<' : closer == ']' ? '[' : '\0';
}

// Whether the address in words[index] (starting at `start` of that word) looks like what is left
// of a longer one.
bool looksCutShort(const std::vector<std::string>& words, std::size_t index, std::size_t start,
                   std::size_t length) {
    const std::string& word = words[index];
    const char before = start > 0 ? word[start - 1] : '\0';
    const char after = start + length < word.size() ? word[start + length] : '\0';
    if (matchingOpener(after) != '\0' && before != matchingOpener(after)) {
        return true;  // "nguyen@x.com>": its '<' stood before a piece that was lost
    }
    // Only an address that starts its word can have lost a piece in the word before. An address
    // starting mid-word, or one in the line's first word, is judged by the bracket test alone.
    if (start > 0 || index == 0) {
        return false;
    }
    const std::string_view previous = words[index - 1];
    // Cleaned words are never empty, so back() and front() are defined.
    const char last = previous.back();
    if (last == '_' || last == '-') {
        return true;
    }
    // A stem before a final '.' counts when it is a plain lower-case word: "nils." makes the
    // address look cut short, "to." does not.
    if (last == '.') {
        const std::string_view stem = previous.substr(0, previous.size() - 1);
        return allLowerOrDigits(stem) && !isLeadIn(stem);
    }
    const char first = previous.front();
    if ((first == '<' || first == '(' || first == '[') &&
        previous.find_first_of(">)]") == std::string_view::npos) {
        return true;  // "<nils nguyen@x.com>"
    }
    return previous.size() > 1 && allLowerOrDigits(previous) && !isLeadIn(previous) &&
           std::any_of(previous.begin(), previous.end(), [](char c) { return c >= 'a'; });
}

struct Candidate {
    std::size_t word = 0;  // index in the cleaned words
    std::string address;
    std::string key;  // lower case
    float confidence = 0;
    bool cutShort = false;
};

// The recogniser's confidence in an address: the least of the words it was made of.
float confidenceOf(const std::string& key, const std::vector<ReadWord>& words) {
    std::optional<float> least;
    for (const ReadWord& word : words) {
        const std::string piece = lower(addressPart(cleanRecognisedText(word.text)));
        if (piece.size() >= 2 && key.find(piece) != std::string::npos) {
            least = std::min(least.value_or(100.0f), word.confidence);
        }
    }
    return least.value_or(0.0f);
}

std::vector<Candidate> candidates(const std::vector<std::string>& cleaned,
                                  const std::vector<ReadWord>& words) {
    std::vector<Candidate> out;
    for (std::size_t i = 0; i < cleaned.size(); ++i) {
        // Only words holding '@' are candidates, and only when the trimmed address part still
        // holds it.
        if (cleaned[i].find('@') == std::string::npos) {
            continue;
        }
        Candidate candidate;
        candidate.word = i;
        candidate.address = addressPart(cleaned[i]);
        if (candidate.address.find('@') == std::string::npos) {
            continue;
        }
        candidate.key = lower(candidate.address);
        candidate.confidence = confidenceOf(candidate.key, words);
        candidate.cutShort =
            looksCutShort(cleaned, i, cleaned[i].find(candidate.address), candidate.address.size());
        out.push_back(std::move(candidate));
    }
    return out;
}

bool holds(const std::vector<Candidate>& list, const std::string& key) {
    // A cut-short entry in the list does not count as giving the address.
    return std::any_of(list.begin(), list.end(),
                       [&](const Candidate& c) { return c.key == key && !c.cutShort; });
}

}  // namespace

std::string addressPart(std::string_view word) {
    std::size_t start = 0;
    std::size_t end = word.size();
    while (end > start && (!isAddressCharacter(word[end - 1]) || word[end - 1] == '.')) {
        --end;
    }
    while (start < end && (!isAddressCharacter(word[start]) || word[start] == '.')) {
        ++start;
    }
    return std::string(word.substr(start, end - start));
}

bool onlyCutShort(const std::vector<ReadWord>& first, const std::vector<ReadWord>& second) {
    const std::vector<Candidate> firstRead = candidates(cleanedWords(first), first);
    const std::vector<Candidate> secondRead = candidates(cleanedWords(second), second);
    const auto cut = [](const Candidate& c) { return c.cutShort; };
    // all_of holds on an empty list, so a second read with no address at all also counts as giving
    // no whole one.
    return std::any_of(firstRead.begin(), firstRead.end(), cut) &&
           std::all_of(secondRead.begin(), secondRead.end(), cut);
}

std::string acceptedLine(const std::vector<ReadWord>& first, const std::vector<ReadWord>& second,
                         float minConfidence) {
    const std::vector<std::string> words = cleanedWords(first);
    const std::vector<Candidate> firstRead = candidates(words, first);
    const std::vector<Candidate> secondRead = candidates(cleanedWords(second), second);
    // The second read's addresses the first does not give: where they disagree with it.
    std::vector<const Candidate*> others;
    for (const Candidate& c : secondRead) {
        // A second-read address disagrees only when it is whole and no first-read candidate, cut
        // short or not, has its key.
        if (!c.cutShort && std::none_of(firstRead.begin(), firstRead.end(),
                                        [&](const Candidate& f) { return f.key == c.key; })) {
            others.push_back(&c);
        }
    }
    // The surest disagreeing address is chosen by confidence; on a tie, max_element keeps the
    // earliest.
    const Candidate* surest = others.empty()
                                  ? nullptr
                                  : *std::max_element(others.begin(), others.end(),
                                                      [](const Candidate* a, const Candidate* b) {
                                                          return a->confidence < b->confidence;
                                                      });
    std::vector<std::string> kept(words.size());
    bool secondTaken = false;
    bool anyKept = false;
    for (const Candidate& c : firstRead) {
        if (c.cutShort) {
            continue;
        }
        if (holds(secondRead, c.key)) {
            kept[c.word] = c.address;
        } else if (surest != nullptr && surest->confidence > c.confidence) {
            if (!secondTaken && surest->confidence >= minConfidence) {
                kept[c.word] = surest->address;
                secondTaken = true;
            }
        } else if (c.confidence >= minConfidence) {
            kept[c.word] = c.address;
        }
        anyKept = anyKept || !kept[c.word].empty();
    }
    std::string line;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Words without '@' stay as read. A word with '@' is replaced by its kept address, or
        // dropped when it has none: cut short, not sure enough, or no candidate at all.
        const std::string& word = words[i].find('@') == std::string::npos ? words[i] : kept[i];
        if (!word.empty()) {
            line += (line.empty() ? "" : " ") + word;
        }
    }
    // A line whose first read gave no address it could keep: the second read's, when sure.
    if (!anyKept) {
        for (const Candidate* c : others) {
            if (c->confidence >= minConfidence) {
                line += (line.empty() ? "" : " ") + c->address;
            }
        }
    }
    return line;
}

}  // namespace quorvane::picture
