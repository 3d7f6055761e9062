#pragma once
// The text a picture kept in a zip package shows, for the package formats' readers: a
// metafile's text records as drawn, any other picture's recognised text. A picture whose
// place (the file and the entry, unchanged) an earlier read remembers is not read again.

#include <optional>
#include <string>

#include "host/model/read_limits.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// Nothing when the package lacks the part. A refused picture keeps what it gave (nothing, or
// the text read before its time ran out): its problem is the recognition's to tell, not a
// fault of the deck.
std::optional<std::string> packagePictureText(ZipPackage& package, const std::string& part,
                                              const ReadLimits& limits);

}  // namespace quorvane::host
