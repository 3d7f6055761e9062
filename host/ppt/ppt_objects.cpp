/*
 * Gathers the texts of embedded objects for object shapes, either from the object's own storage or
 * from its preview metafile. The constructor indexes the embedded objects of the external object
 * list by object id, with their storage persist id and program id, and copies the picture store's
 * entries. textsOf reads the content through storageOf and the embedded object reader, and falls
 * back on previewTexts, which takes the metafile through pictureBytes. All of these draw on
 * budget_ and on one ObjectReadBudget made on first use, while counts_ tallies how each object was
 * read.
 */
#include "host/ppt/ppt_objects.h"

#include <array>
#include <new>
#include <string_view>

#include "host/metafile/metafile_texts.h"
#include "host/model/little_endian.h"
#include "host/model/read_error.h"
#include "host/model/read_memory_gauge.h"
#include "host/objects/embedded_object_texts.h"
#include "host/ppt/ppt_blips.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_text.h"

namespace quorvane::host {
namespace {

// Where the object atom keeps the object's id and the persist id of its storage.
constexpr std::size_t kObjectIdAt = 8;
constexpr std::size_t kStoragePersistIdAt = 16;
// An atom shorter than this cannot hold the 4-byte persist id read at kStoragePersistIdAt (16 + 4
// = 20).
constexpr std::size_t kObjectAtomBytes = 20;

std::string_view asText(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

PptObjects::PptObjects(const PptRecord& document, PptStream& stream, const PptEditState& state,
                       const ByteSource* pictures, const ReadLimits& limits, PptReadBudget& budget)
    : stream_(stream), state_(state), pictures_(pictures), limits_(limits), budget_(budget) {
    if (const auto list = findPptChild(document, ppt::kExObjList)) {
        PptChildren children(*list);
        while (auto child = children.next()) {
            // Every child is charged its header, including the ones skipped.
            budget.charge(kPptRecordHeaderBytes);
            if (child->type != ppt::kExOleEmbed) {
                continue;
            }
            const auto atom = findPptChild(*child, ppt::kExOleObjAtom);
            if (!atom || atom->body.size() < kObjectAtomBytes) {
                continue;
            }
            Embedded object{loadU32(atom->body, kStoragePersistIdAt), {}};
            PptChildren strings(*child);
            // Only the first program id string is taken. Without one, progId stays empty and
            // textsOf names the object "embedded object".
            while (auto string = strings.next()) {
                if (string->type == ppt::kCString &&
                    string->instance == ppt::kCStringInstanceProgId) {
                    budget.charge(string->body.size() / 2 * 3);
                    object.progId = pptUtf16ToUtf8(string->body);
                    break;
                }
            }
            // On a repeated object id, emplace keeps the first object.
            embedded_.emplace(loadU32(atom->body, kObjectIdAt), std::move(object));
        }
    }
    if (const auto group = findPptChild(document, ppt::kDrawingGroup)) {
        if (const auto dgg = findPptChild(*group, ppt::kDggContainer)) {
            if (const auto store = findPptChild(*dgg, ppt::kBStoreContainer)) {
                PptChildren entries(*store);
                while (auto entry = entries.next()) {
                    budget.charge(kPptRecordHeaderBytes);
                    // Entries are kept in store order, and pictureBytes numbers them from 1.
                    pictureEntries_.push_back(*entry);
                }
            }
        }
    }
}

PptObjects::~PptObjects() = default;

ObjectReadBudget& PptObjects::objectBudget() {
    if (!objectBudget_) {
        // Created on first use with budget_.spent() at that moment, then shared by every object
        // read later in the file.
        objectBudget_ = std::make_unique<ObjectReadBudget>(limits_, budget_.spent());
    }
    return *objectBudget_;
}

std::optional<std::vector<std::byte>> PptObjects::storageOf(const Embedded& object) {
    const auto offset = state_.offsetOf(object.persistId);
    if (!offset) {
        return std::nullopt;
    }
    try {
        const auto header = stream_.headerAt(*offset);
        // The declared length is checked against maxPartBytes before anything is charged or
        // copied.
        if (!header || header->type != ppt::kExOleObjStg || header->length > limits_.maxPartBytes) {
            return std::nullopt;
        }
        budget_.charge(header->length);
        objectBudget().spendBytes(header->length);
        std::vector<std::byte> body = stream_.copyBodyAt(*offset, limits_.maxPartBytes);
        // Instance 0 marks a storage kept as it is. Any other instance is read as a 4-byte
        // unpacked size followed by compressed data.
        if (header->instance == 0) {
            return body;  // kept as it is
        }
        if (body.size() < 4) {
            return std::nullopt;
        }
        const std::uint32_t size = loadU32(body, 0);
        // The unpacked size taken from the first 4 bytes is charged to both budgets before
        // inflating.
        budget_.charge(size);
        objectBudget().spendBytes(size);
        return pptInflateExactly(std::span<const std::byte>(body).subspan(4), size, limits_);
    } catch (const ReadError& error) {
        // A storage that is not whole costs the object its content; the preview stands in.
        if (error.kind() != ReadFailure::Corrupt) {
            throw;
        }
        return std::nullopt;
    }
}

std::optional<std::vector<std::byte>> PptObjects::pictureBytes(std::uint32_t pictureIndex) {
    // Index 0 means no picture; other indexes count from 1 into pictureEntries_.
    if (pictureIndex == 0 || pictureIndex > pictureEntries_.size()) {
        return std::nullopt;
    }
    const PptRecord& entry = pictureEntries_[pictureIndex - 1];
    if (entry.type != ppt::kFbse || entry.body.size() < kPptStoreEntryFixedBytes) {
        return std::nullopt;
    }
    // The picture would start after the entry's fixed part and its name, whose length is the one
    // byte at kPptStoreEntryNameLengthAt. With a name length of 10, for example, it starts at
    // kPptStoreEntryFixedBytes + 10.
    const std::size_t pictureAt =
        kPptStoreEntryFixedBytes +
        std::to_integer<std::size_t>(entry.body[kPptStoreEntryNameLengthAt]);
    // Bytes past that point mean the entry holds the picture itself. Otherwise the entry's offset
    // points into the Pictures stream.
    if (entry.body.size() > pictureAt) {
        // The picture is kept in the entry itself.
        PptChildren inside(entry.body.subspan(pictureAt));
        if (const auto blip = inside.next()) {
            return pptMetafileOf(*blip, limits_);
        }
        return std::nullopt;
    }
    if (pictures_ == nullptr) {
        return std::nullopt;
    }
    try {
        const std::uint64_t offset = loadU32(entry.body, kPptStoreEntryOffsetAt);
        // The header must lie inside the stream before it is read.
        if (!fitsIn(pictures_->size(), offset, kPptRecordHeaderBytes)) {
            return std::nullopt;
        }
        std::array<std::byte, kPptRecordHeaderBytes> head{};
        pictures_->read(offset, head);
        const PptRecordHeader header = decodePptRecordHeader(head);
        // Only EMF and WMF records are taken, since preview texts come from a metafile. Their
        // length is checked against both maxPartBytes and the stream's end.
        if ((header.type != ppt::kBlipEmf && header.type != ppt::kBlipWmf) ||
            header.length > limits_.maxPartBytes ||
            !fitsIn(pictures_->size(), offset + kPptRecordHeaderBytes, header.length)) {
            return std::nullopt;
        }
        budget_.charge(header.length);
        objectBudget().spendBytes(header.length);
        drawReadMemory(kPptRecordHeaderBytes + header.length);
        std::vector<std::byte> record(kPptRecordHeaderBytes + std::size_t{header.length});
        pictures_->read(offset, record);
        return pptMetafileOf(readPptRecordAt(record, 0), limits_);
    } catch (const ReadError& error) {
        if (error.kind() != ReadFailure::Corrupt) {
            throw;
        }
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> PptObjects::previewTexts(std::uint32_t pictureIndex) {
    const auto metafile = pictureBytes(pictureIndex);
    if (!metafile) {
        return std::nullopt;
    }
    ReadLimits pictureLimits = limits_;
    // The metafile reader is capped at the text bytes the object budget has left, and each text it
    // returns is then spent from that budget.
    pictureLimits.maxTextBytes = objectBudget().textBytesLeft();
    std::vector<std::string> texts = readMetafileTexts(asText(*metafile), pictureLimits);
    for (const std::string& text : texts) {
        objectBudget().spendText(text.size());
    }
    return texts;
}

PptObjectTexts PptObjects::textsOf(std::uint32_t objectId, std::uint32_t pictureIndex) {
    PptObjectTexts result;
    const auto object = embedded_.find(objectId);
    // An unknown object, or one without a program id, is named "embedded object".
    const std::string name = object == embedded_.end() || object->second.progId.empty()
                                 ? std::string("embedded object")
                                 : "embedded " + object->second.progId;
    EmbeddedObjectTexts content;
    if (object != embedded_.end()) {
        if (const auto storage = storageOf(object->second)) {
            content = readEmbeddedObjectTexts(*storage, limits_, 1, objectBudget());
        }
    }
    // A workbook that names no shown range gave every cell: its preview, when it draws text,
    // shows what the slide does.
    auto preview =
        content.read && !content.previewFirst ? std::nullopt : previewTexts(pictureIndex);
    // Content wins when it was read and the preview gave no text. A preview with text wins over
    // content marked previewFirst.
    if (content.read && (!preview || preview->empty())) {
        result.way = PptObjectTexts::Way::Content;
        result.texts = std::move(content.texts);
        result.source = name;
        ++counts_.content;
        return result;
    }
    // With no content and no readable metafile preview, way stays Nothing and texts stays empty.
    if (!preview) {
        ++counts_.nothing;
        return result;
    }
    // This is also reached with an empty preview when the content was not read, so an object with
    // no texts can still count as read by preview.
    result.way = PptObjectTexts::Way::Preview;
    result.texts = std::move(*preview);
    result.source = "preview of " + name;
    ++counts_.preview;
    return result;
}

}  // namespace quorvane::host
