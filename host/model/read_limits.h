#pragma once
// Bounds that keep a hostile file from exhausting time or memory. One budget per file.

#include <cstdint>

#include "host/model/included_text.h"
#include "host/model/picture_texts.h"

namespace quorvane::host {

struct ReadLimits {
    // Inflated size of any one part (XML) that is read; in a binary deck also of an embedded
    // object's storage and of a preview picture, packed and unpacked (a larger object is not
    // read and its preview stands for it).
    std::uint64_t maxPartBytes = 64ull << 20;
    // Inflated bytes read from one file, all parts together; the packed bytes read for them
    // have a budget of the same size, so that entries sharing their data cost no more.
    std::uint64_t maxTotalBytes = 512ull << 20;
    // Inflated-to-compressed ratio of a part, over the compressed bytes the inflater consumed,
    // checked once the part passes ratioFloorBytes.
    std::uint64_t maxInflateRatio = 2000;
    std::uint64_t ratioFloorBytes = 1ull << 20;
    // XML element nesting and element count of one part.
    std::uint32_t maxXmlDepth = 256;
    std::uint64_t maxXmlNodes = 8'000'000;
    // Attributes of one XML element, and bytes of one element or attribute name.
    std::uint32_t maxXmlAttributes = 10'000;
    std::uint32_t maxXmlNameBytes = 1'000;
    // Text a presentation keeps, all its slides together: it stays in memory until the file
    // has been scanned.
    std::uint64_t maxTextBytes = 64ull << 20;
    // Counts the object model exposes.
    std::uint32_t maxSlides = 100'000;
    std::uint32_t maxShapesPerSlide = 100'000;
    // Size of any one thing a compound file reader holds in memory: an allocation table, the
    // directory, the mini stream or a stream read whole; and of the records a binary deck's
    // document stream is read for (its document, slides, notes pages and saved edits), all of
    // them together. The file and that stream may be far larger: the stream also carries the
    // deck's embedded objects and is read record by record where it lies, so what is never
    // read (pictures, objects) is not limited, and one file's reading (the records held, the
    // text taken from them, the tables) stays well within 256 MB.
    std::uint64_t maxFileBytes = 96ull << 20;
    // Not a bound but the reading's scope: the kinds of text read besides the text frames of a
    // slide's top-level shapes (none: the exact reading). Their text counts towards
    // maxTextBytes like any other.
    IncludedKinds include{};
    // Where pictures' bytes go for their text when include has pictures: the run's recognition,
    // shared by its worker threads. Null: no picture is read, whatever include says.
    PictureTexts* pictures = nullptr;
};

}  // namespace quorvane::host
