#pragma once
// Text of a binary PowerPoint document, converted to UTF-8 as the object model gives it.
// Paragraphs are already separated by CR and line breaks are already U+000B in the file. The
// final paragraph's mark is implicit and never stored, so a CR at the end of a text atom is a
// real empty last paragraph and stays, as the object model (and the same deck saved as Office
// Open XML) shows it.

#include <cstddef>
#include <span>
#include <string>

namespace quorvane::host {

// UTF-16LE code units to UTF-8. An unpaired surrogate becomes U+FFFD; NUL is dropped.
std::string pptUtf16ToUtf8(std::span<const std::byte> bytes);

// 8-bit text to UTF-8, read as Windows-1252 (0x80-0x9F are the typographic characters, the
// five undefined positions map to the C1 controls of the same value). NUL is dropped.
std::string pptWindows1252ToUtf8(std::span<const std::byte> bytes);

}  // namespace quorvane::host
