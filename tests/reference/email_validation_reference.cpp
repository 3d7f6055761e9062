#include "tests/reference/email_validation_reference.h"

#include "extract/email_validation.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace quorvane::extract::reference {
namespace {

// The pattern is matched on UTF-8 bytes without UTF mode: its classes are all ASCII, so a
// non-ASCII character fails every class exactly as a UTF-16 code unit would in a script engine.
// DOLLAR_ENDONLY keeps "$" from matching before a final line feed.
constexpr std::uint32_t kCompileOptions = PCRE2_DOLLAR_ENDONLY;

// Long words with many labels need more backtracking room than the default JIT stack.
constexpr std::size_t kJitStackStart = 64 * 1024;
constexpr std::size_t kJitStackMax = 16 * 1024 * 1024;

struct CompiledPattern {
    pcre2_code* code = nullptr;
    bool jit = false;

    CompiledPattern() {
        int error = 0;
        PCRE2_SIZE offset = 0;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kEmailPattern.data()),
                             kEmailPattern.size(), kCompileOptions, &error, &offset, nullptr);
        if (code == nullptr) {
            throw std::logic_error("the address pattern does not compile");
        }
        jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
    }
    ~CompiledPattern() { pcre2_code_free(code); }
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;
};

const CompiledPattern& compiledPattern() {
    static const CompiledPattern pattern;
    return pattern;
}

// Per-thread matching state: match data, a match context with a JIT stack of its own.
struct MatchState {
    pcre2_match_data* data = nullptr;
    pcre2_match_context* context = nullptr;
    pcre2_jit_stack* stack = nullptr;

    explicit MatchState(const pcre2_code* code) {
        data = pcre2_match_data_create_from_pattern(code, nullptr);
        context = pcre2_match_context_create(nullptr);
        stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
        if (data == nullptr || context == nullptr || stack == nullptr) {
            release();
            throw std::bad_alloc();
        }
        pcre2_jit_stack_assign(context, nullptr, stack);
    }
    ~MatchState() { release(); }
    MatchState(const MatchState&) = delete;
    MatchState& operator=(const MatchState&) = delete;

    void release() {
        pcre2_jit_stack_free(stack);
        pcre2_match_context_free(context);
        pcre2_match_data_free(data);
    }
};

MatchState& matchState(const pcre2_code* code) {
    thread_local MatchState state(code);
    return state;
}

int match(const CompiledPattern& pattern, MatchState& state, std::string_view candidate,
          std::uint32_t options) {
    return pcre2_match(pattern.code, reinterpret_cast<PCRE2_SPTR>(candidate.data()),
                       candidate.size(), 0, options, state.data, state.context);
}

}  // namespace

bool IsValidEmailBacktracking(std::string_view candidate) {
    const CompiledPattern& pattern = compiledPattern();
    MatchState& state = matchState(pattern.code);
    int result = match(pattern, state, candidate, 0);
    if (result == PCRE2_ERROR_JIT_STACKLIMIT) {
        // The interpreter keeps its backtracking frames on the heap and has no stack to exhaust.
        result = match(pattern, state, candidate, PCRE2_NO_JIT);
    }
    if (result >= 0) {
        return true;
    }
    if (result == PCRE2_ERROR_NOMATCH) {
        return false;
    }
    throw std::runtime_error("The address check could not finish on a word of " +
                             std::to_string(candidate.size()) + " characters.");
}

}  // namespace quorvane::extract::reference
