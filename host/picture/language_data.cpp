/*
 * Turns the user's list of recogniser languages into checked names, joins them back into the form
 * the recogniser takes, and looks for a data file for each name so that missing packages can be
 * named. languageNames validates, recogniserLanguages joins, and missingLanguageData probes the
 * folder that languageDataFolder returns.
 */
#include "host/picture/language_data.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace quorvane::picture {
namespace {

// Debian names a language's package after the data with '_' as '-' in lower case:
// chi_sim -> tesseract-ocr-chi-sim.
std::string debianPackage(const std::string& name) {
    std::string package = "tesseract-ocr-";
    // Only ASCII upper case is lowered, so "Chi_Sim" also becomes tesseract-ocr-chi-sim; any other
    // character is copied unchanged.
    for (const char c : name) {
        package += c == '_' ? '-' : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return package;
}

bool isDataNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace

std::string languageDataFolder() {
    // An empty TESSDATA_PREFIX counts as unset and falls back to the fixed folder.
    if (const char* prefix = std::getenv("TESSDATA_PREFIX"); prefix != nullptr && *prefix != '\0') {
        return prefix;
    }
    return "/usr/share/tesseract-ocr/5/tessdata";
}

std::vector<std::string> languageNames(std::string_view list) {
    std::vector<std::string> names;
    std::string name;
    // Runs at each separator and once more at the end, so a leading, doubled or trailing separator
    // throws, and so does an empty list: "eng+" fails on the final call.
    const auto finish = [&] {
        if (name.empty()) {
            throw std::invalid_argument("an empty language name in '" + std::string(list) + "'");
        }
        names.push_back(std::move(name));
        name.clear();
    };
    for (const char c : list) {
        if (c == '+' || c == ',') {
            finish();
        } else if (isDataNameCharacter(c)) {
            name += c;
        } else {
            throw std::invalid_argument("'" + std::string(list) +
                                        "' is not a list of language names such as eng+deu");
        }
    }
    finish();
    return names;
}

std::string recogniserLanguages(const std::vector<std::string>& names) {
    std::string joined;
    for (const auto& name : names) {
        joined += (joined.empty() ? "" : "+") + name;
    }
    return joined;
}

std::optional<std::string> missingLanguageData(const std::vector<std::string>& names,
                                               const std::string& folder) {
    std::string missing;
    std::string packages;
    for (const auto& name : names) {
        std::error_code ignored;
        // A name counts as present only when name.traineddata is a regular file; any error while
        // checking, such as a folder that does not exist, counts as missing.
        if (!std::filesystem::is_regular_file(folder + "/" + name + ".traineddata", ignored)) {
            missing += (missing.empty() ? "" : ", ") + name;
            packages += " " + debianPackage(name);
        }
    }
    if (missing.empty()) {
        return std::nullopt;
    }
    return "Reading text in pictures needs the recogniser's language data for " + missing +
           ", which is not in " + folder + ". Install it with: apt-get install" + packages;
}

}  // namespace quorvane::picture
