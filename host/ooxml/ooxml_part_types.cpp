#include "host/ooxml/ooxml_part_types.h"

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "host/model/read_error.h"
#include "host/ooxml/part_name.h"
#include "host/xml/xml_stream_walker.h"

namespace quorvane::host {
namespace {

// Content types and extensions are compared without regard to ASCII case.
bool equalsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

// What a declared content type says of a part.
enum class Declared : std::uint8_t { Layout, Master, Comments, ChartEx, Generic, Other };

Declared declaredOf(std::string_view type) {
    constexpr std::string_view kPresentation =
        "application/vnd.openxmlformats-officedocument.presentationml.";
    if (type.size() > kPresentation.size() &&
        equalsIgnoringCase(type.substr(0, kPresentation.size()), kPresentation)) {
        const std::string_view rest = type.substr(kPresentation.size());
        if (equalsIgnoringCase(rest, "slidelayout+xml")) {
            return Declared::Layout;
        }
        if (equalsIgnoringCase(rest, "slidemaster+xml")) {
            return Declared::Master;
        }
        if (equalsIgnoringCase(rest, "comments+xml")) {
            return Declared::Comments;
        }
        return Declared::Other;
    }
    if (equalsIgnoringCase(type, "application/vnd.ms-powerpoint.comments+xml")) {
        return Declared::Comments;
    }
    if (equalsIgnoringCase(type, "application/vnd.ms-office.chartex+xml")) {
        return Declared::ChartEx;
    }
    // Some writers declare every part they add as plain XML: such a part may be of any type.
    if (equalsIgnoringCase(type, "application/xml") || equalsIgnoringCase(type, "text/xml")) {
        return Declared::Generic;
    }
    return Declared::Other;
}

std::string_view attributeOrEmpty(const XmlStreamWalker& walker, std::string_view local) {
    const char* value = walker.attribute(XmlNamespace::None, local);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

std::string lowered(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

// What the content types part declares: the lookup key and type of each part that has one of
// its own, and the type of each extension.
struct ContentTypes {
    std::unordered_map<std::string, Declared> overrides;
    std::unordered_map<std::string, Declared> defaults;
};

// Nothing when the part declares more parts than the package holds: it is no content types
// part any writer makes, and saying nothing of it is the safe answer.
std::optional<ContentTypes> readContentTypes(ZipPackage& package, PartBytes bytes,
                                             const ReadLimits& limits) {
    constexpr std::string_view kName = "/[Content_Types].xml";
    XmlStreamWalker walker(std::move(bytes), kName, limits);
    return readWholePart(walker, [&]() -> std::optional<ContentTypes> {
        ContentTypes declared;
        if (!walker.next() || walker.name().local != "Types") {
            return std::nullopt;
        }
        while (walker.next()) {
            walker.skipChildren();
            if (walker.depth() != 2) {
                continue;
            }
            const std::string_view local = walker.name().local;
            const Declared type = declaredOf(attributeOrEmpty(walker, "ContentType"));
            if (local == "Override") {
                if (declared.overrides.size() >= package.entryCount()) {
                    return std::nullopt;
                }
                declared.overrides.try_emplace(partLookupKey(attributeOrEmpty(walker, "PartName")),
                                               type);
            } else if (local == "Default") {
                if (declared.defaults.size() >= package.entryCount()) {
                    return std::nullopt;
                }
                declared.defaults.try_emplace(lowered(attributeOrEmpty(walker, "Extension")), type);
            }
        }
        return declared;
    });
}

}  // namespace

OoxmlPartTypes OoxmlPartTypes::read(ZipPackage& package, const ReadLimits& limits) {
    OoxmlPartTypes types;
    std::optional<ContentTypes> declared;
    try {
        std::optional<PartBytes> bytes = package.readPart("/[Content_Types].xml");
        if (!bytes) {
            return types;
        }
        declared = readContentTypes(package, std::move(*bytes), limits);
    } catch (const ReadError&) {
        // The types only spare reading: without them every slide's relationships are read.
        return types;
    }
    if (!declared) {
        return types;
    }
    types.known_ = true;
    auto add = [&types](Declared type, const std::string& key) {
        if (type == Declared::Generic) {
            // Counted as a part of every type: until it is met as one, no type is done.
            for (auto& parts : types.parts_) {
                parts.insert(key);
            }
        } else if (type != Declared::Other) {
            types.parts_[static_cast<std::size_t>(type)].insert(key);
        }
    };
    for (std::uint64_t entry = 0; entry < package.entryCount(); ++entry) {
        const std::string name = package.entryName(entry);
        // Folders, the content types themselves and relationships parts are of no type here.
        if (name.empty() || name.back() == '/' || name.back() == '\\' ||
            equalsIgnoringCase(name, "[content_types].xml")) {
            continue;
        }
        std::string key = partLookupKey(name);
        if (key.ends_with(".rels") && key.find("_rels/") != std::string::npos) {
            continue;
        }
        // A part's own type, else its extension's; a part of no declared type may be anything.
        if (auto own = declared->overrides.find(key); own != declared->overrides.end()) {
            add(own->second, key);
            continue;
        }
        const std::size_t dot = key.rfind('.');
        if (dot == std::string::npos || key.find('/', dot) != std::string::npos) {
            add(Declared::Generic, key);
            continue;
        }
        auto byExtension = declared->defaults.find(key.substr(dot + 1));
        add(byExtension == declared->defaults.end() ? Declared::Generic : byExtension->second, key);
    }
    return types;
}

void OoxmlPartsMet::meet(std::string_view partName, const std::unordered_set<std::string>* parts) {
    std::string key = partLookupKey(partName);
    const bool ofParts = parts != nullptr && parts->contains(key);
    if (met_.insert(std::move(key)).second && ofParts) {
        ++metOfParts_;
    }
}

}  // namespace quorvane::host
