#pragma once
// The relationships of one part (or of the package), read from its .rels part.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// The relationship types the readers follow, in their Transitional and Strict spellings.
namespace relationship_type {
inline constexpr std::string_view kOfficeDocumentTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline constexpr std::string_view kOfficeDocumentStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
inline constexpr std::string_view kSlideTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
inline constexpr std::string_view kSlideStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/slide";
inline constexpr std::string_view kNotesSlideTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/notesSlide";
inline constexpr std::string_view kNotesSlideStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/notesSlide";
inline constexpr std::string_view kSlideLayoutTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideLayout";
inline constexpr std::string_view kSlideLayoutStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/slideLayout";
inline constexpr std::string_view kSlideMasterTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slideMaster";
inline constexpr std::string_view kSlideMasterStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/slideMaster";
inline constexpr std::string_view kChartEx =
    "http://schemas.microsoft.com/office/2014/relationships/chartEx";
inline constexpr std::string_view kCommentsTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/comments";
inline constexpr std::string_view kCommentsStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/comments";
inline constexpr std::string_view kModernComments =
    "http://schemas.microsoft.com/office/2018/10/relationships/comments";
inline constexpr std::string_view kVmlDrawingTransitional =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/vmlDrawing";
inline constexpr std::string_view kVmlDrawingStrict =
    "http://purl.oclc.org/ooxml/officeDocument/relationships/vmlDrawing";
}  // namespace relationship_type

struct Relationship {
    std::string id;
    std::string type;
    std::string target;  // absolute part name for internal targets, as written for external ones
    bool external = false;
};

class Relationships {
  public:
    Relationships(Relationships&&) = default;
    Relationships& operator=(Relationships&&) = default;

    // Reads the relationships of `sourcePart` ("/" for the package); nothing when the package
    // has no relationships part for it.
    static std::optional<Relationships> read(ZipPackage& package, std::string_view sourcePart,
                                             const ReadLimits& limits);

    const Relationship* findById(std::string_view id) const;
    // The first relationship of one of the given types, in document order.
    const Relationship* findByType(std::initializer_list<std::string_view> types) const;
    // Every relationship of one of the given types, in document order.
    std::vector<const Relationship*> allOfType(std::initializer_list<std::string_view> types) const;
    // Whether any relationship points outside the package.
    bool anyExternal() const;

  private:
    Relationships() = default;

    std::vector<Relationship> items_;
    // Id -> position in items_; the first of duplicated ids wins.
    std::unordered_map<std::string_view, std::size_t> byId_;
};

// The master a slide layout follows, as its relationships name it inside the package; empty
// when they name none.
std::string layoutMasterPart(ZipPackage& package, std::string_view layoutPart,
                             const ReadLimits& limits);

}  // namespace quorvane::host
