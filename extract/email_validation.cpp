#include "extract/email_validation.h"

#include <re2/re2.h>

#include <cstdint>
#include <stdexcept>

namespace quorvane::extract {
namespace {

// The compiled pattern is some 70 instructions; the automaton's state cache needs well under
// 64 KB for it. One megabyte leaves room to spare and is all the check may ever hold: a full
// cache is flushed, never grown, whatever the length of the word.
constexpr std::int64_t kMaxMemory = 1 << 20;

RE2::Options patternOptions() {
    RE2::Options options;
    // Bytes, not UTF-8: the candidate's UTF-8 bytes are matched one by one. The classes hold only
    // ASCII, so every byte of a non-ASCII character (and any stray byte) fails every class, just
    // as a non-ASCII character fails them in a script engine.
    options.set_encoding(RE2::Options::EncodingLatin1);
    // Only the yes-or-no answer is wanted: no captures, so the program is smaller and a full
    // match is answered by the DFA alone.
    options.set_never_capture(true);
    options.set_max_mem(kMaxMemory);
    // Case-sensitive and without multi-line mode, as the defaults are: "$" matches only at the
    // very end of the word, never before a final line feed.
    options.set_case_sensitive(true);
    options.set_log_errors(false);
    return options;
}

const RE2& compiledPattern() {
    static const RE2 pattern(kEmailPattern, patternOptions());
    if (!pattern.ok()) {
        throw std::logic_error("the address pattern does not compile: " + pattern.error());
    }
    return pattern;
}

}  // namespace

bool IsValidEmail(std::string_view candidate) {
    return RE2::FullMatch(candidate, compiledPattern());
}

}  // namespace quorvane::extract
