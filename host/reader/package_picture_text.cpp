/*
 * Gets the text a package picture shows. A result remembered for the part's place is used without
 * reading the bytes. Otherwise the part is read: a metafile gives its text records joined by
 * carriage returns, and any other picture goes to recognition, which remembers the result when the
 * part has a place.
 */
#include "host/reader/package_picture_text.h"

#include <cstdint>
#include <span>

#include "host/metafile/metafile_texts.h"
#include "host/model/picture_texts.h"

namespace quorvane::host {

std::optional<std::string> packagePictureText(ZipPackage& package, const std::string& part,
                                              const ReadLimits& limits) {
    const std::optional<std::string> place = package.partPlace(part);
    if (place) {
        if (std::optional<PictureReading> known = limits.pictures->readKnown(*place)) {
            package.countPartAsRead(part);
            return std::move(known->text);
        }
    }
    std::optional<PartBytes> bytes = package.readPart(part);
    if (!bytes) {
        return std::nullopt;
    }
    const std::string_view view = bytes->view();
    if (detectMetafile(view) != MetafileKind::None) {
        std::string text;
        for (const std::string& line : readMetafileTexts(view, limits)) {
            // A separator is added only after some text exists, so lines "A" and "B" give "A\rB",
            // while "" then "B" give "B".
            text += (text.empty() ? "" : "\r") + line;
        }
        return text;
    }
    const std::span pictureBytes(reinterpret_cast<const std::uint8_t*>(view.data()), view.size());
    // Without a place there is nothing to remember the result by, so a plain read is used.
    return (place ? limits.pictures->readAndRemember(pictureBytes, *place)
                  : limits.pictures->read(pictureBytes))
        .text;
}

}  // namespace quorvane::host
