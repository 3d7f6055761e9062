#pragma once
// The record walks of the two metafile families, each handing the text pieces it finds, in
// drawing order, to a MetafileLines (metafile_texts.h explains what is read and why).

#include <cstddef>
#include <functional>
#include <span>

#include "host/metafile/metafile_lines.h"

namespace quorvane::host {

// Called after each piece is added, so that the caller can cap the text held.
using MetafilePieceCheck = std::function<void(const MetafileLines&)>;

// An EMF file (EMR_HEADER first). Gives the lines an EMF+ renderer draws when the file has
// EMF+ records that draw text, otherwise those a plain EMF renderer draws.
std::vector<std::string> readEmfTexts(std::span<const std::byte> bytes,
                                      const MetafilePieceCheck& check);

// A WMF file's records, from its META_HEADER on (`bytes` starts there).
std::vector<std::string> readWmfTexts(std::span<const std::byte> bytes,
                                      const MetafilePieceCheck& check);

}  // namespace quorvane::host
