#pragma once
// The shared corpus's manifest: what each public file really holds.

#include <filesystem>
#include <map>
#include <string>

namespace quorvane::testing {

// File (relative to the corpus) -> the manifest's content column, e.g.
// "ooxml-pml:presentation.main;slides=8". Empty when there is no manifest.
std::map<std::string, std::string> readCorpusManifest(const std::filesystem::path& corpus);

}  // namespace quorvane::testing
