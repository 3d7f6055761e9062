/*
 * Reads a .pptx fixture into a Presentation with every date field rendered at kFixtureMoment, then
 * swaps each occurrence of that rendered text in shape text for the fixed typed date, so the
 * result matches the same deck read from the other formats.
 */
#include "tests/support/fixture_pptx.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/ooxml/ooxml_presentation.h"
#include "host/zip/zip_package.h"

namespace quorvane::testing {

host::Presentation readFixturePptx(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    host::ZipPackage package = host::ZipPackage::openBuffer(std::as_bytes(std::span(bytes)), {});
    std::optional<host::Presentation> presentation =
        host::readOoxmlPresentation(package, {}, [] { return kFixtureMoment; });
    if (!presentation) {
        throw std::runtime_error(path + " is no Office Open XML presentation");
    }
    // The fields deck's only date: "datetime" shows the first format.
    const std::string shown = host::formatDateField(0, kFixtureMoment);
    const std::string typed = "3/1/24";
    for (host::Slide& slide : presentation->slides) {
        for (host::Shape& shape : slide.shapes) {
            // The search resumes just past the inserted text, so a typed date that happened to
            // contain the shown text would not be matched again.
            for (auto at = shape.text.find(shown); at != std::string::npos;
                 at = shape.text.find(shown, at + typed.size())) {
                shape.text.replace(at, shown.size(), typed);
            }
        }
    }
    return std::move(*presentation);
}

}  // namespace quorvane::testing
