#pragma once
// One XML part parsed in place by pugixml: the tree points into the part's own inflated bytes,
// which the object keeps. No DTD is processed and only the predefined entities are expanded.
// This is the reference the streaming reader (host/xml/xml_pull_reader.h) is tested against;
// the program itself reads parts with the streaming reader, as a tree costs many times the part.

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "host/model/read_limits.h"
#include "host/xml/xml_pull_reader.h"
#include "host/zip/zip_package.h"

namespace quorvane::host::reference {

class XmlTreePart {
  public:
    // Throws ReadError: TooLarge when the part holds more elements than the limits allow,
    // Corrupt when it is not well-formed.
    XmlTreePart(PartBytes bytes, std::string_view partName, const ReadLimits& limits,
                XmlWhitespace whitespace = XmlWhitespace::DropBetweenElements);
    XmlTreePart(const XmlTreePart&) = delete;
    XmlTreePart& operator=(const XmlTreePart&) = delete;

    const pugi::xml_document& document() const { return document_; }
    const std::string& partName() const { return partName_; }

  private:
    PartBytes bytes_;
    std::string partName_;
    pugi::xml_document document_;
};

}  // namespace quorvane::host::reference
