/*
 * Builds the batch command's JSON with ordered_json, so keys come out in the order they are set,
 * each value dumped compactly on one line. foundInName turns an included text's kind into the
 * label stored under "kind".
 */
#include "output/json_record.h"

#include <nlohmann/json.hpp>

namespace quorvane::output {
namespace {

std::string dumped(const nlohmann::ordered_json& value) {
    // An indent of -1 gives a single line, and ensure_ascii false leaves UTF-8 unescaped. The
    // replace handler writes U+FFFD for invalid bytes instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string jsonString(std::string_view text) {
    return dumped(nlohmann::ordered_json(text));
}

// A null pointer means the text frame of a top-level shape.
std::string_view foundInName(const host::IncludedText* included) {
    if (included == nullptr) {
        return "text frame";
    }
    switch (included->kind) {
        case host::IncludedKind::Table:
            return "table cell";
        case host::IncludedKind::Group:
            return "group";
        case host::IncludedKind::Diagram:
            return "diagram";
        case host::IncludedKind::Notes:
            return "notes";
        case host::IncludedKind::Link:
            return "link";
        case host::IncludedKind::Master:
            return "master";
        case host::IncludedKind::Chart:
            return "chart";
        case host::IncludedKind::Object:
            return "object";
        case host::IncludedKind::Comment:
            return "comment";
        case host::IncludedKind::WordArt:
            return "wordart";
        case host::IncludedKind::Picture:
            return "picture";
    }
    // Reached when kind holds a value that none of the cases names.
    return "unknown";
}

std::string jsonAddressRecord(std::string_view address, std::string_view file, int slide, int shape,
                              const host::IncludedText* included) {
    nlohmann::ordered_json record;
    record["address"] = address;
    record["file"] = file;
    record["slide"] = slide;
    record["shape"] = shape;
    // Added after the keys the records always had, so readers that take those by name or by
    // place go on working; "kind" is in every record, the place within a shape only where it
    // applies.
    record["kind"] = foundInName(included);
    // Only a table cell gets row and column, and only a group member gets group_path; other kinds
    // get just "kind".
    if (included != nullptr && included->kind == host::IncludedKind::Table) {
        record["row"] = included->row;
        record["column"] = included->column;
    } else if (included != nullptr && included->kind == host::IncludedKind::Group) {
        record["group_path"] = included->groupPath;
    }
    // Written for any kind whose source is not empty, after the kind-specific keys.
    if (included != nullptr && !included->source.empty()) {
        record["part"] = included->source;
    }
    return dumped(record);
}

}  // namespace quorvane::output
