#pragma once
// The embedded objects of a binary PowerPoint deck, for the wider reading. The document's list
// of external objects names each embedded object's program and the record keeping its
// storage (an OLE compound file, mostly compressed); an object shape on a slide names the
// object by id and shows its preview picture from the deck's picture store.
//
// An object's own content is read by the embedded object reader (host/objects/), which tells
// it by its bytes: a presentation, a workbook or document package, and what wraps them. Where
// that gives nothing (binary workbooks and documents, charts of other programs, an object too
// large to hold or damaged), the text records of its preview picture are read instead
// (host/metafile/), which is exactly what the slide shows.
//
// Bounds: a storage is held only within ReadLimits::maxPartBytes, packed and unpacked, and
// within the inflate ratio; beyond them the object's content is not read and its preview
// stands for it. Every object draws on one budget for the whole file.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/cfb/byte_source.h"
#include "host/model/read_limits.h"
#include "host/objects/object_read_budget.h"
#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_edit_chain.h"
#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_stream.h"

namespace quorvane::host {

struct PptObjectTexts {
    enum class Way { Nothing, Content, Preview };
    Way way = Way::Nothing;
    std::vector<std::string> texts;
    // What the texts come from, e.g. "embedded Excel.Sheet.8" or "preview of embedded
    // Excel.Sheet.8".
    std::string source;
};

// How many objects were read each way in one file: by their content, by their metafile
// preview, or not at all (no content read and no metafile preview).
struct PptObjectCounts {
    int content = 0;
    int preview = 0;
    int nothing = 0;
};

class PptObjects {
  public:
    // `document` is the document container and must outlive this object, as must the others.
    // `pictures` is the deck's "Pictures" stream, or nullptr when it has none.
    PptObjects(const PptRecord& document, PptStream& stream, const PptEditState& state,
               const ByteSource* pictures, const ReadLimits& limits, PptReadBudget& budget);
    ~PptObjects();

    // The texts of object `objectId`, shown by a shape whose preview is picture `pictureIndex`
    // of the picture store (from 1; 0 for none). Throws ReadError (TooLarge) when the file's
    // budget or the text cap is passed.
    PptObjectTexts textsOf(std::uint32_t objectId, std::uint32_t pictureIndex);

    const PptObjectCounts& counts() const { return counts_; }

  private:
    struct Embedded {
        std::uint32_t persistId = 0;
        std::string progId;
    };

    std::optional<std::vector<std::byte>> storageOf(const Embedded& object);
    // Nothing when the shape shows no metafile preview the reader can take.
    std::optional<std::vector<std::string>> previewTexts(std::uint32_t pictureIndex);
    std::optional<std::vector<std::byte>> pictureBytes(std::uint32_t pictureIndex);
    ObjectReadBudget& objectBudget();

    PptStream& stream_;
    const PptEditState& state_;
    const ByteSource* pictures_;
    const ReadLimits& limits_;
    PptReadBudget& budget_;
    std::unordered_map<std::uint32_t, Embedded> embedded_;
    std::vector<PptRecord> pictureEntries_;  // the picture store's entries, in order
    std::unique_ptr<ObjectReadBudget> objectBudget_;
    PptObjectCounts counts_;
};

}  // namespace quorvane::host
