#pragma once
// Which slide each notes page of a package belongs to, learnt from the notes slide parts' own
// relationships. Most slides have no notes, so finding the notes pages this way reads one small
// relationships part per notes page instead of one per slide, and none for a deck without notes.
//
// A notes page is a part named "<folder>/notesSlides/<name>.xml" (any folder, any case), as
// every writer names them; it belongs to the slide its first slide relationship names. When two
// notes pages name the same slide, the first in the zip directory is that slide's; a notes page
// without such a relationship belongs to no slide.

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

class OoxmlNotesIndex {
  public:
    // Reads the relationships of every notes page of the package, within the package's caps,
    // except those of the pages whose lookup keys (partLookupKey) are in `claimed`: pages
    // already read as the notes of the slides whose relationships named them. Throws ReadError.
    static OoxmlNotesIndex read(ZipPackage& package, const ReadLimits& limits,
                                const std::unordered_set<std::string>& claimed = {});

    // The part name of the notes page of `slidePart`; nullptr when it has none.
    const std::string* notesOf(std::string_view slidePart) const;

  private:
    // Slide's part lookup key -> its notes page's part name.
    std::unordered_map<std::string, std::string> bySlide_;
};

}  // namespace quorvane::host
