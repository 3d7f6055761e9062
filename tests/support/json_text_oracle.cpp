/*
 * Provides a hand-written JSON string encoder and compares it with output::jsonString: both
 * outputs are parsed back with nlohmann-json, runs of U+FFFD are collapsed on each side, and any
 * mismatch comes back as a message. utf8SequenceLength drives the oracle's choice between copying
 * a whole multi-byte sequence and emitting one replacement per bad byte.
 */
#include "tests/support/json_text_oracle.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "output/json_record.h"

namespace quorvane::testing {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when it is not valid.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    unsigned int minimum = 0;
    unsigned int code = 0;
    // Lead bytes 0xC0, 0xC1 and 0xF5 and above fall to the else branch and are never valid; 0xC2
    // to 0xF4 set the sequence length, the smallest code point that length may encode, and the
    // payload bits of the lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, minimum = 0x80, code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, minimum = 0x800, code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, minimum = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // Rejects overlong forms, values above U+10FFFF and surrogates: E0 80 80 decodes to 0, below
    // 0x800, and ED A0 80 decodes to 0xD800, so both give 0.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string handWrittenJsonString(std::string_view text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = utf8SequenceLength(text, i);
            // A bad lead or continuation costs one byte and one U+FFFD, so the next byte is tried
            // again as a fresh lead.
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (byte) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (byte < 0x20 || byte == 0x7F) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                    out += escaped;
                } else {
                    out += static_cast<char>(byte);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

namespace {

std::string decoded(const std::string& literal) {
    return nlohmann::json::parse(literal).get<std::string>();
}

std::string withReplacementRunsAsOne(const std::string& text) {
    static const std::string replacement = "\xEF\xBF\xBD";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // A replacement character is written only if out does not already end in one, so three in
        // a row become one.
        if (text.compare(i, replacement.size(), replacement) == 0) {
            if (out.size() < replacement.size() ||
                out.compare(out.size() - replacement.size(), replacement.size(), replacement) !=
                    0) {
                out += replacement;
            }
            i += replacement.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

std::string differenceFromOracle(std::string_view text) {
    const std::string ours = output::jsonString(text);
    const std::string oracle = handWrittenJsonString(text);
    std::string oursText;
    std::string oracleText;
    try {
        oursText = decoded(ours);
    } catch (const nlohmann::json::exception& error) {
        return "not valid JSON: " + ours + " (" + error.what() + ")";
    }
    oracleText = decoded(oracle);
    // Collapsing runs lets the oracle's one-per-byte replacements match nlohmann-json's
    // one-per-sequence ones.
    if (withReplacementRunsAsOne(oursText) != withReplacementRunsAsOne(oracleText)) {
        return "decodes to other text: " + ours + " against " + oracle;
    }
    // The oracle decodes to the input exactly when the input is valid UTF-8.
    if (std::string_view(oracleText) == text && oursText != text) {
        return "valid text changed: " + ours;
    }
    return {};
}

}  // namespace quorvane::testing
