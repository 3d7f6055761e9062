/*
 * Reads the text the pictures in the picture store show, at most once per picture per deck. The
 * constructor copies the store's entries. textOf looks in read_ first, then calls readText, which
 * tries a text remembered from earlier runs under placeOf. Failing that, readText takes the
 * picture record through blipOf and either reads a metafile's text records or passes a raster
 * picture to recognition through remembered. A Corrupt picture gives an empty text that is cached
 * like any other, so it is not read again.
 */
#include "host/ppt/ppt_pictures.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <span>
#include <string_view>
#include <utility>

#include "host/metafile/metafile_texts.h"
#include "host/model/hex_digit.h"
#include "host/model/little_endian.h"
#include "host/model/picture_texts.h"
#include "host/model/read_error.h"
#include "host/model/read_memory_gauge.h"
#include "host/ppt/ppt_blips.h"
#include "host/ppt/ppt_record_types.h"

namespace quorvane::host {
namespace {

// Picture records: after the ids (pptBlipIdBytes), a bitmap's record has a tag byte.
constexpr std::size_t kTagBytes = 1;

std::span<const std::uint8_t> asBytes(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

PptPictures::PptPictures(const PptRecord& document, const ByteSource* pictures,
                         const ReadLimits& limits, PptReadBudget& budget)
    : pictures_(pictures), limits_(limits), budget_(budget) {
    const auto group = findPptChild(document, ppt::kDrawingGroup);
    const auto dgg = group ? findPptChild(*group, ppt::kDggContainer) : std::nullopt;
    const auto store = dgg ? findPptChild(*dgg, ppt::kBStoreContainer) : std::nullopt;
    if (!store) {
        return;
    }
    PptChildren entries(*store);
    while (auto entry = entries.next()) {
        // Each entry is charged its header as it is copied.
        budget.charge(kPptRecordHeaderBytes);
        entries_.push_back(*entry);
    }
}

std::string PptPictures::textOf(std::uint32_t index) {
    // A cached text, empty ones included, is returned without charging the budget again.
    if (const auto known = read_.find(index); known != read_.end()) {
        return known->second;
    }
    std::string text;
    try {
        text = readText(index);
    } catch (const ReadError& error) {
        // A picture that is not whole gives no text; the rest of the deck is read.
        if (error.kind() != ReadFailure::Corrupt) {
            throw;
        }
    }
    // The text is charged once, when first read; an empty text is charged zero bytes.
    budget_.charge(text.size());
    // Caching happens even after a Corrupt failure, so the empty text is kept and the picture is
    // not retried.
    return read_.emplace(index, std::move(text)).first->second;
}

// The picture record of entry `index`, header and all; empty when there is none to read.
std::vector<std::byte> PptPictures::blipOf(std::uint32_t index) {
    if (index == 0 || index > entries_.size()) {
        return {};
    }
    const PptRecord& entry = entries_[index - 1];
    if (entry.type != ppt::kFbse || entry.body.size() < kPptStoreEntryFixedBytes) {
        return {};
    }
    const std::size_t pictureAt =
        kPptStoreEntryFixedBytes +
        std::to_integer<std::size_t>(entry.body[kPptStoreEntryNameLengthAt]);
    // Bytes past the fixed part and the one-byte name length mean the picture record is kept in
    // the entry itself.
    if (entry.body.size() > pictureAt) {
        // The picture is kept in the entry itself.
        const auto inside = entry.body.subspan(pictureAt);
        // The embedded record is held to maxPartBytes plus its header, the same bound a record
        // read from the stream gets.
        if (inside.size() > limits_.maxPartBytes + kPptRecordHeaderBytes) {
            return {};
        }
        return {inside.begin(), inside.end()};
    }
    if (pictures_ == nullptr) {
        return {};
    }
    const std::uint64_t offset = loadU32(entry.body, kPptStoreEntryOffsetAt);
    if (!fitsIn(pictures_->size(), offset, kPptRecordHeaderBytes)) {
        return {};
    }
    std::array<std::byte, kPptRecordHeaderBytes> head{};
    pictures_->read(offset, head);
    const PptRecordHeader header = decodePptRecordHeader(head);
    // Both the declared length and the stream's end are checked before charging and allocating.
    if (header.length > limits_.maxPartBytes ||
        !fitsIn(pictures_->size(), offset + kPptRecordHeaderBytes, header.length)) {
        return {};
    }
    budget_.charge(header.length);
    drawReadMemory(kPptRecordHeaderBytes + header.length);
    std::vector<std::byte> record(kPptRecordHeaderBytes + std::size_t{header.length});
    pictures_->read(offset, record);
    return record;
}

std::string PptPictures::placeOf(std::uint32_t index) {
    if (pictures_ == nullptr || index == 0 || index > entries_.size()) {
        return {};
    }
    const PptRecord& entry = entries_[index - 1];
    // Only an entry that ends right after its name, and so keeps its picture in the stream, gets a
    // place. Pictures kept in the entry have none.
    if (entry.type != ppt::kFbse ||
        entry.body.size() !=
            kPptStoreEntryFixedBytes +
                std::to_integer<std::size_t>(entry.body[kPptStoreEntryNameLengthAt])) {
        return {};
    }
    // The stream's place is asked for once and kept, whether empty or not.
    if (!streamPlace_) {
        streamPlace_ = pictures_->place();
    }
    if (streamPlace_->empty()) {
        return {};
    }
    // The key is the stream's place followed by "|picture offset:size:digest", with the digest in
    // lowercase hex.
    return *streamPlace_ + "|picture " +
           std::to_string(loadU32(entry.body, kPptStoreEntryOffsetAt)) + ":" +
           std::to_string(loadU32(entry.body, kPptStoreEntrySizeAt)) + ":" +
           lowerHex(entry.body.subspan(kPptStoreEntryDigestAt, kPptStoreEntryDigestBytes));
}

std::string PptPictures::readText(std::uint32_t index) {
    const std::string place = limits_.pictures == nullptr ? std::string() : placeOf(index);
    if (!place.empty()) {
        // On a remembered text the picture is not read, so the charge uses the entry's stored
        // size, capped at maxPartBytes.
        if (std::optional<PictureReading> known = limits_.pictures->readKnown(place)) {
            // Counted as reading it would count it, within the same bound.
            budget_.charge(std::min<std::uint64_t>(
                loadU32(entries_[index - 1].body, kPptStoreEntrySizeAt), limits_.maxPartBytes));
            return std::move(known->text);
        }
    }
    const std::vector<std::byte> bytes = blipOf(index);
    // An empty or too short record, as when blipOf found nothing, gives no text.
    if (bytes.size() < kPptRecordHeaderBytes) {
        return {};
    }
    const PptRecord blip = readPptRecordAt(bytes, 0);
    if (blip.type == ppt::kBlipEmf || blip.type == ppt::kBlipWmf) {
        const std::optional<std::vector<std::byte>> stored = pptMetafileOf(blip, limits_);
        if (!stored) {
            return {};
        }
        const std::string_view metafile(reinterpret_cast<const char*>(stored->data()),
                                        stored->size());
        // Bytes that are not a recognisable metafile give no text.
        if (detectMetafile(metafile) == MetafileKind::None) {
            return {};
        }
        std::string text;
        for (const std::string& line : readMetafileTexts(metafile, limits_)) {
            // Lines are joined with CR, with none before the first.
            text += (text.empty() ? "" : "\r") + line;
        }
        return text;
    }
    if (blip.type != ppt::kBlipJpeg && blip.type != ppt::kBlipPng && blip.type != ppt::kBlipDib &&
        blip.type != ppt::kBlipTiff && blip.type != ppt::kBlipCmykJpeg) {
        return {};  // PICT and unknown kinds: nothing the reading takes
    }
    // Raster data starts after the picture's id bytes and the one tag byte.
    const std::size_t dataAt = pptBlipIdBytes(blip) + kTagBytes;
    // A raster picture with no data, or a run without recognition set, gives no text.
    if (blip.body.size() <= dataAt || limits_.pictures == nullptr) {
        return {};
    }
    const auto data = blip.body.subspan(dataAt);
    if (blip.type == ppt::kBlipDib) {
        // A DIB is first made into a bitmap file; an empty result gives no text.
        const std::vector<std::uint8_t> file = bitmapFileOfDib(asBytes(data));
        if (file.empty()) {
            return {};
        }
        return remembered(file, place);
    }
    return remembered(asBytes(data), place);
}

std::string PptPictures::remembered(std::span<const std::uint8_t> bytes, const std::string& place) {
    // With a place, the recognised text is remembered under it for later runs; without one, the
    // picture is only read.
    return (place.empty() ? limits_.pictures->read(bytes)
                          : limits_.pictures->readAndRemember(bytes, place))
        .text;
}

}  // namespace quorvane::host
