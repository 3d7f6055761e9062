#include "output/json_record.h"

#include <nlohmann/json.hpp>

namespace quorvane::output {
namespace {

std::string dumped(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

std::string jsonString(std::string_view text) {
    return dumped(nlohmann::ordered_json(text));
}

std::string jsonAddressRecord(std::string_view address, std::string_view file, int slide,
                              int shape) {
    nlohmann::ordered_json record;
    record["address"] = address;
    record["file"] = file;
    record["slide"] = slide;
    record["shape"] = shape;
    return dumped(record);
}

}  // namespace quorvane::output
