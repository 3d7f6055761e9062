#include "host/ppt/compound_presentation.h"

#include "host/cfb/cfb_failure.h"
#include "host/cfb/cfb_file.h"
#include "host/model/little_endian.h"
#include "host/ppt/ppt_document.h"

namespace quorvane::host {
namespace {

constexpr std::string_view kDocumentStream = "PowerPoint Document";
constexpr std::string_view kCurrentUserStream = "Current User";
constexpr std::string_view kPicturesStream = "Pictures";
// PowerPoint 95 could save a deck in both formats at once: its own streams at the root, and a
// PowerPoint 97 copy, with its own document and current user streams, in this storage.
constexpr std::string_view kDualStorage = "PP97_DUALSTORAGE";
// PowerPoint 4.0 kept a deck in a stream of this name.
constexpr std::string_view kPowerPoint4Stream = "PP40";

// PowerPoint 95 wrote its current user stream as a length and the data it counts, where
// PowerPoint 97 and later write a record (whose first four bytes, a record header's version
// and type, can never equal the rest's length).
bool hasOldCurrentUserShape(std::span<const std::byte> currentUser) {
    return currentUser.size() >= 4 &&
           std::uint64_t{loadU32(currentUser, 0)} + 4 == currentUser.size();
}

Presentation readDeck(CompoundFile& file, const CfbDirectory& within, const ReadLimits& limits) {
    // The document stream also carries the deck's embedded objects, however large: it is read
    // where it lies, record by record.
    auto document = file.openStream(within, kDocumentStream);
    if (!document) {
        failCorrupt("the presentation stream is missing");
    }
    auto currentUser = file.readStream(within, kCurrentUserStream);
    if (currentUser && hasOldCurrentUserShape(*currentUser)) {
        failSavedByOldPowerPoint();
    }
    if (!currentUser) {
        if (within.find(kPowerPoint4Stream) != nullptr) {
            failSavedByOldPowerPoint();
        }
        failCorrupt("the current user stream is missing");
    }
    // The previews of embedded objects and the pictures lie in the picture stream; only the
    // wider reading of objects or pictures reads them, picture by picture.
    std::optional<CfbStreamSource> pictures;
    if (limits.include.has(IncludedKind::Object) ||
        (limits.include.has(IncludedKind::Picture) && limits.pictures != nullptr)) {
        pictures = file.openStream(within, kPicturesStream);
    }
    return readPowerPointDocument(*currentUser, *document, limits, localDateTimeNow,
                                  pictures ? &*pictures : nullptr);
}

}  // namespace

Presentation readCompoundFilePresentation(const ByteSource& source, const ReadLimits& limits) {
    CompoundFile file(source, limits);
    // An encrypted Office Open XML package travels inside a compound file.
    if (file.has("EncryptedPackage")) {
        failPasswordProtected();
    }
    if (const auto dual = file.storage(kDualStorage); dual && dual->find(kDocumentStream)) {
        return readDeck(file, *dual, limits);
    }
    if (!file.has(kDocumentStream)) {
        if (file.has(kPowerPoint4Stream)) {
            failSavedByOldPowerPoint();
        }
        failNotAPresentation();
    }
    return readDeck(file, file.directory(), limits);
}

Presentation readCompoundFilePresentation(std::span<const std::byte> bytes,
                                          const ReadLimits& limits) {
    const MemoryByteSource source(bytes);
    return readCompoundFilePresentation(source, limits);
}

}  // namespace quorvane::host
