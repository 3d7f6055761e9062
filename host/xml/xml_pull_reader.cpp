#include "host/xml/xml_pull_reader.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "host/model/read_failures.h"
#include "host/model/utf8.h"

namespace quorvane::host {
namespace {

// Character classes, looked up in one table: the scans below run over every byte of a part.
enum CharClass : std::uint8_t {
    kSpace = 1,
    kNameStart = 2,     // as the tree parser knew names: every byte of a multi-byte UTF-8 sequence
    kNameChar = 4,      // counts as a letter
    kValueSpecial = 8,  // ends a plain stretch of an attribute value
};

constexpr std::array<std::uint8_t, 256> kClasses = [] {
    std::array<std::uint8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        std::uint8_t bits = 0;
        const bool start =
            c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        if (start) {
            bits |= kNameStart | kNameChar;
        }
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            bits |= kNameChar;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            bits |= kSpace;
        }
        if (c == '\0' || c == '&' || c == '\r' || c == '\n' || c == '\t' || c == '"' || c == '\'') {
            bits |= kValueSpecial;
        }
        table[static_cast<std::size_t>(c)] = bits;
    }
    return table;
}();

bool is(char c, CharClass wanted) {
    return (kClasses[static_cast<unsigned char>(c)] & wanted) != 0;
}

bool isSpace(char c) {
    return is(c, kSpace);
}

bool isNameStart(char c) {
    return is(c, kNameStart);
}

bool isNameChar(char c) {
    return is(c, kNameChar);
}

char* skipSpace(char* at) {
    while (isSpace(*at)) {
        ++at;
    }
    return at;
}

// The scans below look at 16 bytes at a time where SSE2 is there (every x86-64 processor has
// it), and only at bytes before `end`, the NUL that ends the input, so they never read past the
// part; they stop at that NUL at the latest.
#if defined(__SSE2__)
unsigned maskOf(__m128i hits) {
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}

__m128i load16(const char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

#endif

// The first `wanted` or NUL from `at`.
char* findOrEnd(char* at, char wanted, const char* end) {
#if defined(__SSE2__)
    const __m128i wantedBytes = _mm_set1_epi8(wanted);
    const __m128i zero = _mm_setzero_si128();
    for (; end - at >= 16; at += 16) {
        const __m128i bytes = load16(at);
        const unsigned hits =
            maskOf(_mm_or_si128(_mm_cmpeq_epi8(bytes, wantedBytes), _mm_cmpeq_epi8(bytes, zero)));
        if (hits != 0) {
            return at + std::countr_zero(hits);
        }
    }
#endif
    while (*at != wanted && *at != '\0') {
        ++at;
    }
    return at;
}

// Whether the bytes at `at` begin with the name at `name`, an earlier stretch of the same part.
// Most names are compared in one block; a byte at a time, the comparison stops at the NUL that
// ends the part, which no name holds.
bool startsWithName(const char* at, const char* name, std::size_t length, const char* end) {
#if defined(__SSE2__)
    // `name` comes before `at`, so its block ends before `end` too.
    if (length <= 16 && end - at >= 16) {
        const unsigned same = maskOf(_mm_cmpeq_epi8(load16(at), load16(name)));
        const unsigned wanted = (1u << length) - 1;
        return (same & wanted) == wanted;
    }
#endif
    for (std::size_t i = 0; i < length; ++i) {
        if (at[i] != name[i]) {
            return false;
        }
    }
    return true;
}

// Past the name characters from `at`. Names are short: a loop over bytes beats loading them
// 16 at a time.
char* skipName(char* at) {
    while (isNameChar(*at)) {
        ++at;
    }
    return at;
}

// Copies what a reference that is not one stands for: its characters as written, up to where
// it stopped matching.
char* keepAsWritten(char* from, char* to, char*& out) {
    const auto length = static_cast<std::size_t>(to - from);
    std::memmove(out, from, length);
    out += length;
    return to;
}

// Replaces the reference starting at `at` ("&...") by what it stands for, writing at `out`
// (never past `at`), and returns where reading goes on. A numeric value wraps at 32 bits.
char* decodeReference(char* at, char*& out) {
    char* scan = at + 1;
    auto replace = [&](char c) {
        *out++ = c;
        return scan + 1;
    };
    switch (*scan) {
        case '#': {
            std::uint32_t code = 0;
            if (scan[1] == 'x') {
                scan += 2;
                if (*scan == ';') {
                    return keepAsWritten(at, scan, out);
                }
                for (;; ++scan) {
                    const auto c = static_cast<unsigned char>(*scan);
                    if (c >= '0' && c <= '9') {
                        code = 16 * code + (c - '0');
                    } else if ((c | ' ') >= 'a' && (c | ' ') <= 'f') {
                        code = 16 * code + ((c | ' ') - 'a' + 10);
                    } else if (c == ';') {
                        break;
                    } else {
                        return keepAsWritten(at, scan, out);
                    }
                }
            } else {
                ++scan;
                if (*scan == ';') {
                    return keepAsWritten(at, scan, out);
                }
                for (;; ++scan) {
                    const auto c = static_cast<unsigned char>(*scan);
                    if (c >= '0' && c <= '9') {
                        code = 10 * code + (c - '0');
                    } else if (c == ';') {
                        break;
                    } else {
                        return keepAsWritten(at, scan, out);
                    }
                }
            }
            out = putUtf8(code, out);
            return scan + 1;
        }
        case 'a':
            ++scan;
            if (*scan == 'm') {
                if (*++scan == 'p' && *++scan == ';') {
                    return replace('&');
                }
            } else if (*scan == 'p') {
                if (*++scan == 'o' && *++scan == 's' && *++scan == ';') {
                    return replace('\'');
                }
            }
            break;
        case 'g':
            if (*++scan == 't' && *++scan == ';') {
                return replace('>');
            }
            break;
        case 'l':
            if (*++scan == 't' && *++scan == ';') {
                return replace('<');
            }
            break;
        case 'q':
            if (*++scan == 'u' && *++scan == 'o' && *++scan == 't' && *++scan == ';') {
                return replace('"');
            }
            break;
        default:
            break;
    }
    return keepAsWritten(at, scan, out);
}

}  // namespace

XmlPullReader::XmlPullReader(PartBytes bytes, std::string_view partName, const ReadLimits& limits,
                             XmlWhitespace whitespace)
    : bytes_(std::move(bytes)), partName_(partName), limits_(limits), whitespace_(whitespace) {
    begin_ = bytes_.data();
    const std::size_t size = bytes_.size();
    if (size == 0) {
        malformed("No document element found", nullptr);
    }
    // As the tree parser did: the last byte becomes the terminating NUL, and the places where
    // a '>' may end the input accept the NUL when that byte was one.
    last_ = begin_[size - 1];
    begin_[size - 1] = '\0';
    nul_ = static_cast<char*>(std::memchr(begin_, '\0', size));
    at_ = begin_;
    if (at_[0] == '\xEF' && at_[1] == '\xBB' && at_[2] == '\xBF') {
        at_ += 3;
    }
    open_.reserve(32);
}

void XmlPullReader::tooLarge(const std::string& detail) {
    failed_ = true;
    throw tooLargeError(detail);
}

// The refusals of the bounds, out of the scanning loops' way.
void XmlPullReader::nameTooLong() {
    tooLarge("the part " + partName_ + " holds an XML name longer than " +
             std::to_string(limits_.maxXmlNameBytes) + " bytes");
}

void XmlPullReader::tooManyElements() {
    tooLarge("the part " + partName_ + " holds more than " + std::to_string(limits_.maxXmlNodes) +
             " XML elements");
}

void XmlPullReader::tooManyAttributes() {
    tooLarge("an element of the part " + partName_ + " has more than " +
             std::to_string(limits_.maxXmlAttributes) + " attributes");
}

void XmlPullReader::tooDeep() {
    tooLarge("its XML is nested too deeply");
}

void XmlPullReader::malformed(const char* what, const char* at) {
    failed_ = true;
    const std::size_t offset = at == nullptr ? 0 : static_cast<std::size_t>(at - begin_);
    throw corruptError("the part " + partName_ + " is not well-formed XML (" + what + " at byte " +
                       std::to_string(offset) + ")");
}

std::string_view XmlPullReader::text() {
    if (!textDecoded_) {
        textDecoded_ = true;
        // Most text holds nothing to replace: it stays where it is.
        const auto size = static_cast<std::size_t>(textEnd_ - textBegin_);
        char* first = textBegin_;
        while (first < textEnd_ && *first != '\r' && *first != '&' && *first != '\0') {
            ++first;
        }
        if (first == textEnd_) {
            return {textBegin_, size};
        }
        char* out = first;
        for (char* at = first; at < textEnd_;) {
            const char c = *at;
            if (c == '\r') {
                *out++ = '\n';
                if (++at < textEnd_ && *at == '\n') {
                    ++at;
                }
            } else if (c == '&' && !textIsCdata_) {
                at = decodeReference(at, out);
            } else {
                *out++ = c;
                ++at;
            }
        }
        const void* nul = std::memchr(textBegin_, '\0', static_cast<std::size_t>(out - textBegin_));
        textEnd_ = nul == nullptr ? out : static_cast<char*>(const_cast<void*>(nul));
    }
    return {textBegin_, static_cast<std::size_t>(textEnd_ - textBegin_)};
}

XmlToken XmlPullReader::next(bool decodeAttributes) {
    if (pendingEnd_) {
        pendingEnd_ = false;
        name_ = std::string_view(open_.back().name, open_.back().length);
        open_.pop_back();
        hasChild_ = true;
        return XmlToken::EndElement;
    }
    while (*at_ != '\0') {
        if (*at_ == '<') {
            ++at_;
            const char c = *at_;
            if (isNameStart(c)) {
                return decodeAttributes ? startElement<true>() : startElement<false>();
            }
            if (c == '/') {
                return endElement();
            }
            if (c == '?') {
                processingInstruction();
                continue;
            }
            if (c == '!') {
                if (exclamation()) {
                    return XmlToken::Text;
                }
                continue;
            }
            if (c == '\0' && last_ == '?') {
                malformed("Error parsing document declaration/processing instruction", at_);
            }
            malformed("Could not determine tag type", at_);
        }

        char* mark = at_;
        at_ = skipSpace(at_);
        if ((*at_ == '<' || *at_ == '\0') && whitespace_ == XmlWhitespace::DropBetweenElements &&
            (at_[0] != '<' || at_[1] != '/' || hasChild_)) {
            continue;
        }
        // Character data: up to the next tag or the end. Outside the root it is not kept.
        at_ = findOrEnd(at_, '<', nul_);
        if (open_.empty()) {
            continue;
        }
        textBegin_ = mark;
        textEnd_ = at_;
        textIsCdata_ = false;
        textDecoded_ = false;
        hasChild_ = true;
        return XmlToken::Text;
    }
    return finish();
}

void XmlPullReader::skipElement() {
    const std::size_t outside = open_.size() - 1;
    for (;;) {
        if (pendingEnd_) {
            pendingEnd_ = false;
            name_ = std::string_view(open_.back().name, open_.back().length);
            open_.pop_back();
            hasChild_ = true;
            if (open_.size() == outside) {
                return;
            }
        }
        // Character data is not looked at: only where it ends.
        at_ = findOrEnd(at_, '<', nul_);
        if (*at_ == '\0') {
            finish();  // refuses the elements left open
        }
        ++at_;
        const char c = *at_;
        if (isNameStart(c)) {
            startElement<false>();
        } else if (c == '/') {
            endElement();
            if (open_.size() == outside) {
                return;
            }
        } else if (c == '?') {
            processingInstruction();
        } else if (c == '!') {
            exclamation();
        } else {
            if (c == '\0' && last_ == '?') {
                malformed("Error parsing document declaration/processing instruction", at_);
            }
            malformed("Could not determine tag type", at_);
        }
    }
}

XmlToken XmlPullReader::finish() {
    if (!open_.empty()) {
        malformed("Start-end tags mismatch", at_);
    }
    if (!done_) {
        if (last_ == '<') {
            malformed("Could not determine tag type", nul_);
        }
        if (elements_ == 0) {
            malformed("No document element found", nul_);
        }
        done_ = true;
    }
    return XmlToken::EndOfDocument;
}

template <bool kDecode>
XmlToken XmlPullReader::startElement() {
    // The cursor stays in a register: the records written below are chars, which the compiler
    // must otherwise assume overwrite at_.
    char* const name = at_;
    char* at = skipName(name);
    const auto nameLength = static_cast<std::size_t>(at - name);
    if (nameLength > limits_.maxXmlNameBytes) {
        nameTooLong();
    }
    if (++elements_ > limits_.maxXmlNodes) {
        tooManyElements();
    }
    if (open_.size() >= limits_.maxXmlDepth) {
        tooDeep();
    }

    // The records overwrite the tag from just after its name; each takes fewer bytes than the
    // attribute it comes from, whitespace before it included.
    char* const records = at;
    char* write = at;
    bool selfClosing = false;
    const char after = *at;
    if (after == '>') {
        ++at;
    } else if (after == '/') {
        selfClosing = endEmptyElementTag(at);
    } else if (after == '\0') {
        // The input ends inside the tag: finish() reports the element left open.
        if (last_ != '>') {
            malformed("Error parsing start element tag", at);
        }
    } else if (!isSpace(after)) {
        malformed("Error parsing start element tag", at);
    } else {
        ++at;
        std::uint32_t attributes = 0;
        for (;;) {
            at = skipSpace(at);
            const char c = *at;
            if (isNameStart(c)) {
                if (++attributes > limits_.maxXmlAttributes) {
                    tooManyAttributes();
                }
                char* const attributeName = at;
                at = skipName(at);
                const auto attributeNameLength = static_cast<std::size_t>(at - attributeName);
                if (attributeNameLength > limits_.maxXmlNameBytes) {
                    nameTooLong();
                }
                char separator = *at;
                if (separator == '\0') {
                    malformed("Error parsing element attribute", at + 1);
                }
                ++at;
                if (isSpace(separator)) {
                    at = skipSpace(at);
                    separator = *at;
                    ++at;
                }
                if (separator != '=') {
                    malformed("Error parsing element attribute", at);
                }
                at = skipSpace(at);
                const char quote = *at;
                if (quote != '"' && quote != '\'') {
                    malformed("Error parsing element attribute", at);
                }
                ++at;
                char* const value = at;
                char* valueEnd = nullptr;
                if constexpr (kDecode) {
                    at = decodeAttributeValue(value, quote, valueEnd);
                } else {
                    char* const close = findOrEnd(value, quote, nul_);
                    at = *close == '\0' ? nullptr : close + 1;
                }
                if (at == nullptr) {
                    at_ = nul_;
                    malformed("Error parsing element attribute", value);
                }
                if (isNameStart(*at)) {
                    malformed("Error parsing element attribute", at);
                }
                if constexpr (kDecode) {
                    // Names and values are short: a loop beats a call. The copies move bytes
                    // towards the start, never past what they read; a value ends at a NUL.
                    for (std::size_t i = 0; i < attributeNameLength; ++i) {
                        *write++ = attributeName[i];
                    }
                    *write++ = '\0';
                    for (const char* from = value; from < valueEnd && *from != '\0'; ++from) {
                        *write++ = *from;
                    }
                    *write++ = '\0';
                }
            } else if (c == '/') {
                selfClosing = endEmptyElementTag(at);
                break;
            } else if (c == '>') {
                ++at;
                break;
            } else if (c == '\0' && last_ == '>') {
                break;
            } else {
                malformed("Error parsing start element tag", at);
            }
        }
    }
    at_ = at;
    if constexpr (kDecode) {
        *write = '\0';
        records_ = records;
    } else {
        records_ = nullptr;
    }
    name_ = std::string_view(name, nameLength);
    open_.push_back({name, nameLength});
    hasChild_ = false;
    pendingEnd_ = selfClosing;
    return XmlToken::StartElement;
}

char* XmlPullReader::decodeAttributeValue(char* at, char quote, char*& end) {
    // Most values hold nothing to replace: they stay where they are.
    while (!is(*at, kValueSpecial)) {
        ++at;
    }
    char* out = at;
    for (;;) {
        const char c = *at;
        if (c == quote) {
            end = out;
            return at + 1;
        }
        switch (c) {
            case '\r':
                *out++ = ' ';
                if (*++at == '\n') {
                    ++at;
                }
                break;
            case '\n':
            case '\t':
                *out++ = ' ';
                ++at;
                break;
            case '&':
                at = decodeReference(at, out);
                break;
            case '\0':
                return nullptr;
            default:
                *out++ = c;
                ++at;
                break;
        }
    }
}

XmlToken XmlPullReader::endElement() {
    ++at_;
    char* const mark = at_;
    if (open_.empty()) {
        malformed("Start-end tags mismatch", mark);
    }
    const Open& top = open_.back();
    // The open element's name, and no more of a name after it.
    if (!startsWithName(mark, top.name, top.length, nul_)) {
        malformed("Start-end tags mismatch", mark);
    }
    at_ = mark + top.length;
    if (isNameChar(*at_)) {
        malformed("Start-end tags mismatch", mark);
    }
    name_ = std::string_view(top.name, top.length);
    open_.pop_back();
    hasChild_ = true;
    at_ = skipSpace(at_);
    if (*at_ == '\0') {
        if (last_ != '>') {
            malformed("Error parsing end element tag", at_);
        }
    } else {
        if (*at_ != '>') {
            malformed("Error parsing end element tag", at_);
        }
        ++at_;
    }
    return XmlToken::EndElement;
}

// At the "/" of "/>": steps past it, or refuses a "/" that no ">" follows.
bool XmlPullReader::endEmptyElementTag(char*& at) {
    ++at;
    if (!endsWith(*at, '>')) {
        malformed("Error parsing start element tag", at);
    }
    if (*at == '>') {
        ++at;
    }
    return true;
}

void XmlPullReader::processingInstruction() {
    ++at_;
    if (!isNameStart(*at_)) {
        malformed("Error parsing document declaration/processing instruction", at_);
    }
    at_ = skipName(at_);
    while (*at_ != '\0' && !(at_[0] == '?' && endsWith(at_[1], '>'))) {
        ++at_;
    }
    if (*at_ == '\0') {
        malformed("Error parsing document declaration/processing instruction", at_);
    }
    at_ += at_[1] == '>' ? 2 : 1;
}

bool XmlPullReader::exclamation() {
    ++at_;
    if (*at_ == '-') {
        ++at_;
        if (*at_ != '-') {
            malformed("Error parsing comment", at_);
        }
        ++at_;
        while (*at_ != '\0' && !(at_[0] == '-' && at_[1] == '-' && endsWith(at_[2], '>'))) {
            ++at_;
        }
        if (*at_ == '\0') {
            malformed("Error parsing comment", at_);
        }
        at_ += at_[2] == '>' ? 3 : 2;
        return false;
    }
    if (*at_ == '[') {
        if (*++at_ == 'C' && *++at_ == 'D' && *++at_ == 'A' && *++at_ == 'T' && *++at_ == 'A' &&
            *++at_ == '[') {
            ++at_;
            char* const begin = at_;
            while (!(at_[0] == ']' && at_[1] == ']' && endsWith(at_[2], '>'))) {
                if (*at_ == '\0') {
                    malformed("Error parsing CDATA section", begin);
                }
                ++at_;
            }
            textBegin_ = begin;
            textEnd_ = at_;
            textIsCdata_ = true;
            textDecoded_ = false;
            ++at_;
            at_ += at_[1] == '>' ? 2 : 1;
            if (open_.empty()) {
                return false;
            }
            hasChild_ = true;
            return true;
        }
        malformed("Error parsing CDATA section", at_);
    }
    if (at_[0] == 'D' && at_[1] == 'O' && at_[2] == 'C' && at_[3] == 'T' && at_[4] == 'Y' &&
        at_[5] == 'P' && endsWith(at_[6], 'E')) {
        at_ -= 2;
        if (!open_.empty()) {
            malformed("Error parsing document type declaration", at_);
        }
        doctype();
        if (*at_ != '\0') {
            ++at_;
        }
        return false;
    }
    if (*at_ == '\0' && last_ == '-') {
        malformed("Error parsing comment", at_);
    }
    if (*at_ == '\0' && last_ == '[') {
        malformed("Error parsing CDATA section", at_);
    }
    malformed("Could not determine tag type", at_);
}

// A DOCTYPE is stepped over, never processed: its quoted strings, comments, processing
// instructions and conditional sections are matched only to find where it ends.
void XmlPullReader::doctype() {
    std::size_t depth = 0;
    at_ += 2;
    while (*at_ != '\0') {
        if (at_[0] == '<' && at_[1] == '!' && at_[2] != '-') {
            if (at_[2] == '[') {
                doctypeIgnoredSection();
            } else {
                at_ += 2;
                ++depth;
            }
        } else if (at_[0] == '<' || at_[0] == '"' || at_[0] == '\'') {
            doctypePrimitive();
        } else if (*at_ == '>') {
            if (depth == 0) {
                return;
            }
            --depth;
            ++at_;
        } else {
            ++at_;
        }
    }
    if (depth != 0 || last_ != '>') {
        malformed("Error parsing document type declaration", at_);
    }
}

void XmlPullReader::doctypePrimitive() {
    constexpr const char* kBad = "Error parsing document type declaration";
    if (*at_ == '"' || *at_ == '\'') {
        const char quote = *at_++;
        while (*at_ != '\0' && *at_ != quote) {
            ++at_;
        }
        if (*at_ == '\0') {
            malformed(kBad, at_);
        }
        ++at_;
    } else if (at_[0] == '<' && at_[1] == '?') {
        at_ += 2;
        while (*at_ != '\0' && !(at_[0] == '?' && at_[1] == '>')) {
            ++at_;
        }
        if (*at_ == '\0') {
            malformed(kBad, at_);
        }
        at_ += 2;
    } else if (at_[0] == '<' && at_[1] == '!' && at_[2] == '-' && at_[3] == '-') {
        at_ += 4;
        while (*at_ != '\0' && !(at_[0] == '-' && at_[1] == '-' && at_[2] == '>')) {
            ++at_;
        }
        if (*at_ == '\0') {
            malformed(kBad, at_);
        }
        at_ += 3;
    } else {
        malformed(kBad, at_);
    }
}

void XmlPullReader::doctypeIgnoredSection() {
    std::size_t depth = 0;
    at_ += 3;
    while (*at_ != '\0') {
        if (at_[0] == '<' && at_[1] == '!' && at_[2] == '[') {
            at_ += 3;
            ++depth;
        } else if (at_[0] == ']' && at_[1] == ']' && at_[2] == '>') {
            at_ += 3;
            if (depth == 0) {
                return;
            }
            --depth;
        } else {
            ++at_;
        }
    }
    malformed("Error parsing document type declaration", at_);
}

}  // namespace quorvane::host
