#pragma once
// The recogniser's language data: where it is, and what is missing. Checked before a run reads
// any picture, so a missing package is named at once instead of after the first deck.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::picture {

// The folder the language data is read from: $TESSDATA_PREFIX when set, else Debian's.
std::string languageDataFolder();

// "eng+deu" or "eng,deu" as names; throws std::invalid_argument for an empty list or a name that
// is not a plain data name (letters, digits, '_' and '-').
std::vector<std::string> languageNames(std::string_view list);

// The names joined as the recogniser takes them ("eng+deu").
std::string recogniserLanguages(const std::vector<std::string>& names);

// A message naming the Debian package to install for each missing language, or nothing when
// every language's data is in `folder`.
std::optional<std::string> missingLanguageData(const std::vector<std::string>& names,
                                               const std::string& folder);

}  // namespace quorvane::picture
