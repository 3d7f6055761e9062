#include "host/metafile/metafile_texts.h"

namespace quorvane::host {

MetafileKind detectMetafile(std::string_view) {
    return MetafileKind::None;
}

std::vector<std::string> readMetafileTexts(std::string_view, const ReadLimits&) {
    return {};
}

}  // namespace quorvane::host
