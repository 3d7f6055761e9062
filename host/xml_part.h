#pragma once
// One XML part parsed in place: the tree points into the part's own inflated bytes, which the
// object keeps. No DTD is processed and only the predefined entities are expanded.

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "host/read_limits.h"
#include "host/zip_package.h"

namespace quorvane::host {

// Whitespace-only text between elements: dropped (unless it is an element's only content), or
// kept for vocabularies where it separates words, as in OpenDocument paragraphs.
enum class XmlWhitespace { DropBetweenElements, Keep };

class XmlPart {
  public:
    // Throws ReadError: TooLarge when the part holds more elements than the limits allow,
    // Corrupt when it is not well-formed.
    XmlPart(PartBytes bytes, std::string_view partName, const ReadLimits& limits,
            XmlWhitespace whitespace = XmlWhitespace::DropBetweenElements);
    XmlPart(const XmlPart&) = delete;
    XmlPart& operator=(const XmlPart&) = delete;

    const pugi::xml_document& document() const { return document_; }
    const std::string& partName() const { return partName_; }

  private:
    PartBytes bytes_;
    std::string partName_;
    pugi::xml_document document_;
};

}  // namespace quorvane::host
