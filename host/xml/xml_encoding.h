#pragma once
// Brings an XML part to UTF-8 before it is tokenised. The encoding is found the way the tree
// parser we used before finds it, so both read a part alike: a byte order mark, then the shape
// of the first characters ("<" or "<?" in UTF-16 and UTF-32), then a Latin-1 encoding named in
// the XML declaration; anything else is read as UTF-8. Parts are UTF-8 in practice; the others
// are converted into a new buffer and the original is released.

#include <cstddef>
#include <memory>
#include <string_view>

#include "host/zip/zip_package.h"

namespace quorvane::host {

enum class XmlEncoding { Utf8, Utf16Le, Utf16Be, Utf32Le, Utf32Be, Latin1 };

XmlEncoding detectXmlEncoding(std::string_view bytes);

// A part's bytes in UTF-8, writable: the tokenizer decodes text and attributes in place.
class Utf8Part {
  public:
    explicit Utf8Part(PartBytes bytes);

    char* data() { return converted_ ? converted_.get() : bytes_.data(); }
    std::size_t size() const { return size_; }

  private:
    PartBytes bytes_;
    std::unique_ptr<char[]> converted_;
    std::size_t size_ = 0;
};

}  // namespace quorvane::host
