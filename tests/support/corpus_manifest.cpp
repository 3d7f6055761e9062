/*
 * Reads manifest.tsv under the corpus into a map from each row's first column to its last column,
 * skipping the header row; rows without a tab are skipped, and a missing file gives an empty map.
 */
#include "tests/support/corpus_manifest.h"

#include <fstream>

namespace quorvane::testing {

std::map<std::string, std::string> readCorpusManifest(const std::filesystem::path& corpus) {
    std::map<std::string, std::string> contents;
    std::ifstream manifest(corpus / "manifest.tsv");
    std::string line;
    std::getline(manifest, line);  // column names
    while (std::getline(manifest, line)) {
        // Drops a trailing carriage return so a CRLF manifest gives the same values.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto firstTab = line.find('\t');
        if (firstTab != std::string::npos) {
            contents[line.substr(0, firstTab)] = line.substr(line.rfind('\t') + 1);
        }
    }
    return contents;
}

}  // namespace quorvane::testing
