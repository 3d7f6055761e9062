#include "host/ppt/ppt_document.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "host/cfb/cfb_failure.h"
#include "host/model/little_endian.h"
#include "host/model/read_error.h"
#include "host/ppt/ppt_budget.h"
#include "host/ppt/ppt_comments.h"
#include "host/ppt/ppt_edit_chain.h"
#include "host/ppt/ppt_headers_footers.h"
#include "host/ppt/ppt_hyperlinks.h"
#include "host/ppt/ppt_masters.h"
#include "host/ppt/ppt_objects.h"
#include "host/ppt/ppt_pictures.h"
#include "host/ppt/ppt_record.h"
#include "host/ppt/ppt_record_types.h"
#include "host/ppt/ppt_shapes.h"
#include "host/ppt/ppt_slide_list.h"
#include "host/ppt/ppt_stream.h"

namespace quorvane::host {
namespace {

bool isEncrypted(PptStream& stream, const PptEditState& state) {
    if (!state.encryptionSessionPersistId) {
        return false;
    }
    const auto offset = state.offsetOf(*state.encryptionSessionPersistId);
    if (!offset) {
        return false;
    }
    const auto header = stream.headerAt(*offset);
    return header && header->type == ppt::kCryptSession10Container;
}

PptRecord persistObject(PptStream& stream, const PptEditState& state, std::uint32_t persistId,
                        std::uint16_t expectedType, const char* missing) {
    const auto offset = state.offsetOf(persistId);
    if (!offset) {
        failCorrupt(missing);
    }
    const auto header = stream.headerAt(*offset);
    if (!header || header->type != expectedType) {
        failCorrupt(missing);
    }
    const PptRecord record = stream.recordAt(*offset);
    if (record.type != expectedType) {
        failCorrupt(missing);
    }
    return record;
}

// The number the first slide shows; the others count on from it. A document without its atom
// starts at 1, as PowerPoint's default is.
std::int64_t firstSlideNumber(const PptRecord& document) {
    constexpr std::size_t kFirstSlideNumberAt = 32;
    const auto atom = findPptChild(document, ppt::kDocumentAtom);
    if (!atom || atom->body.size() < kFirstSlideNumberAt + 2) {
        return 1;
    }
    return static_cast<std::int16_t>(loadU16(atom->body, kFirstSlideNumberAt));
}

// The state of one saved edit, when it is intact: its record and every older one it links to
// are whole user edit records with strictly decreasing offsets, each names a whole persist
// directory whose entries all fit in it, and the document persist id of the edit leads
// through the merged directories to a whole document container. Throws ReadError: Corrupt
// naming the first fault found, PasswordProtected for an encrypted document.
struct IntactEdit {
    PptEditState state;
    PptRecord document;
};

IntactEdit readIntactEdit(PptStream& stream, std::uint32_t editOffset, PptReadBudget& budget) {
    IntactEdit edit;
    edit.state = readEditChain(stream, editOffset, budget);
    if (isEncrypted(stream, edit.state)) {
        failPasswordProtected();
    }
    edit.document = persistObject(stream, edit.state, edit.state.documentPersistId, ppt::kDocument,
                                  "the document record is missing");
    return edit;
}

// The edit the current user record names, or when that one is not intact, the newest intact
// edit among the stream's top-level records, as PowerPoint recovers a deck whose last save
// was cut short. When none is intact, the fault of the named edit is the one reported.
IntactEdit readNewestIntactEdit(PptStream& stream, std::uint32_t newestEdit,
                                PptReadBudget& budget) {
    try {
        return readIntactEdit(stream, newestEdit, budget);
    } catch (const ReadError& fault) {
        if (fault.kind() != ReadFailure::Corrupt) {
            throw;
        }
        // PowerPoint writes the whole file again after a few quick saves, so a real deck has
        // few edits; a hostile stream of millions of them is neither kept nor tried one by one.
        constexpr std::size_t kMostEditsTried = 1024;
        const std::vector<std::uint32_t> edits = findTopLevelUserEdits(stream, kMostEditsTried);
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
            if (*edit == newestEdit) {
                continue;
            }
            try {
                return readIntactEdit(stream, *edit, budget);
            } catch (const ReadError& other) {
                if (other.kind() != ReadFailure::Corrupt) {
                    throw;
                }
            }
        }
        throw;
    }
}

// Texts that come after all of a slide's shapes go before its links, which come last: the
// masters' texts, then the notes, then the comments, added in that order.
void addBeforeLinks(Slide& slide, std::vector<IncludedText> texts) {
    const auto links =
        std::find_if(slide.included.begin(), slide.included.end(),
                     [](const IncludedText& text) { return text.kind == IncludedKind::Link; });
    slide.included.insert(links, std::make_move_iterator(texts.begin()),
                          std::make_move_iterator(texts.end()));
}

void addComments(Slide& result, const PptRecord& slide, const ReadLimits& limits,
                 PptReadBudget& budget) {
    if (!limits.include.has(IncludedKind::Comment)) {
        return;
    }
    std::vector<IncludedText> texts;
    for (std::string& comment : readPptComments(slide, budget)) {
        IncludedText text;
        text.kind = IncludedKind::Comment;
        text.text = std::move(comment);
        texts.push_back(std::move(text));
    }
    addBeforeLinks(result, std::move(texts));
}

// The speaker notes of the slides: a slide names its notes page by id, the notes list gives
// the page's persist id and the texts kept for it.
class NotesPages {
  public:
    NotesPages(const PptRecord& document, PptStream& stream, const PptEditState& state,
               const ReadLimits& limits, PptReadBudget& budget)
        : stream_(stream), state_(state), limits_(limits), budget_(budget) {
        if (!limits.include.has(IncludedKind::Notes)) {
            return;
        }
        entries_ = readSlideList(document, limits, budget, ppt::kSlideListInstanceNotes);
        for (const PptSlideEntry& entry : entries_) {
            byId_.emplace(entry.id, &entry);
        }
    }

    // The texts of the notes page of `slide`, one per text frame with text, in z-order; put
    // before the slide's hyperlinks. A slide without notes, or naming a page that is not
    // there, has none.
    void addTo(Slide& result, const PptRecord& slide, const PptFieldTexts& fields) {
        if (!limits_.include.has(IncludedKind::Notes)) {
            return;
        }
        constexpr std::size_t kNotesIdAt = 16;
        const auto atom = findPptChild(slide, ppt::kSlideAtom);
        if (!atom || atom->body.size() < kNotesIdAt + 4) {
            return;
        }
        const auto entry = byId_.find(loadU32(atom->body, kNotesIdAt));
        if (entry == byId_.end() || entry->first == 0) {
            return;
        }
        const auto offset = state_.offsetOf(entry->second->persistId);
        if (!offset) {
            return;
        }
        PptRecord notes;
        try {
            const auto header = stream_.headerAt(*offset);
            if (!header || header->type != ppt::kNotes) {
                return;
            }
            notes = stream_.recordAt(*offset);
        } catch (const ReadError&) {
            return;  // broken notes cost the slide its notes, not the deck its reading
        }
        if (notes.type != ppt::kNotes) {
            return;
        }
        // The page's own shapes only: what its groups hold or its links are not notes text.
        ReadLimits pageLimits = limits_;
        pageLimits.include = {};
        const Slide page =
            readPptSlide(notes, entry->second->outlineTexts, fields, pageLimits, budget_);
        std::vector<IncludedText> texts;
        for (const Shape& shape : page.shapes) {
            if (shape.hasTextFrame && !shape.text.empty()) {
                IncludedText text;
                text.kind = IncludedKind::Notes;
                text.text = shape.text;
                texts.push_back(std::move(text));
            }
        }
        addBeforeLinks(result, std::move(texts));
    }

  private:
    PptStream& stream_;
    const PptEditState& state_;
    const ReadLimits& limits_;
    PptReadBudget& budget_;
    std::vector<PptSlideEntry> entries_;
    std::unordered_map<std::uint32_t, const PptSlideEntry*> byId_;
};

// The text a presentation keeps, its slides' and the wider reading's together, grows with
// each slide read and stays within the limit.
class TextTally {
  public:
    explicit TextTally(std::uint64_t limit) : limit_(limit) {}

    void add(const Slide& slide) {
        for (const Shape& shape : slide.shapes) {
            bytes_ += shape.text.size();
        }
        for (const IncludedText& text : slide.included) {
            bytes_ += text.text.size();
        }
        if (bytes_ > limit_) {
            failTooLarge("its slides hold more than " +
                         (limit_ >= (1u << 20) ? std::to_string(limit_ >> 20) + " MB"
                                               : std::to_string(limit_) + " bytes") +
                         " of text");
        }
    }

  private:
    std::uint64_t limit_;
    std::uint64_t bytes_ = 0;
};

}  // namespace

Presentation readPowerPointDocument(std::span<const std::byte> currentUserStream,
                                    const ByteSource& documentSource, const ReadLimits& limits,
                                    const FieldClock& clock, const ByteSource* pictures) {
    const std::uint32_t newestEdit = readCurrentEditOffset(currentUserStream);
    PptReadBudget budget(limits.maxTotalBytes);
    // What is held of the stream stays within what a stream read whole was allowed, whatever
    // the size of the objects the stream carries besides.
    PptStream documentStream(documentSource, limits.maxFileBytes);
    const IntactEdit edit = readNewestIntactEdit(documentStream, newestEdit, budget);
    const PptEditState& state = edit.state;
    const PptRecord& document = edit.document;

    const auto entries = readSlideList(document, limits, budget);
    const PptDocumentHeadersFooters headersFooters =
        readPptDocumentHeadersFooters(document, budget);
    const FieldDateTime now = clock();
    const PptHyperlinkTargets hyperlinks = limits.include.has(IncludedKind::Link)
                                               ? readPptHyperlinkTargets(document, budget)
                                               : PptHyperlinkTargets{};
    NotesPages notes(document, documentStream, state, limits, budget);
    std::optional<PptObjects> objects;
    if (limits.include.has(IncludedKind::Object)) {
        objects.emplace(document, documentStream, state, pictures, limits, budget);
    }
    PptObjects* const objectsRead = objects ? &*objects : nullptr;
    // Pictures are read only when asked for: a run without them reads no picture byte.
    std::optional<PptPictures> pictureTexts;
    if (limits.include.has(IncludedKind::Picture) && limits.pictures != nullptr) {
        pictureTexts.emplace(document, pictures, limits, budget);
    }
    PptPictures* const picturesRead = pictureTexts ? &*pictureTexts : nullptr;
    PptMasters masters(document, documentStream, state, limits, budget, objectsRead, picturesRead);
    TextTally text(limits.maxTextBytes);

    Presentation presentation;
    presentation.format = kPowerPointFormatName;
    presentation.slides.reserve(entries.size());
    // The slide list is in presentation order and capped well below what 32 bits hold.
    std::int64_t slideNumber = firstSlideNumber(document);
    for (const PptSlideEntry& entry : entries) {
        const PptRecord slide = persistObject(documentStream, state, entry.persistId, ppt::kSlide,
                                              "a slide record is missing");
        const PptFieldTexts fields = pptFieldTexts(
            slideNumber++, readPptSlideHeadersFooters(slide, budget), headersFooters, now, budget);
        presentation.slides.push_back(readPptSlide(slide, entry.outlineTexts, fields, limits,
                                                   budget, hyperlinks,
                                                   {objectsRead, false, picturesRead}));
        addBeforeLinks(presentation.slides.back(), masters.textsFor(slide, fields));
        notes.addTo(presentation.slides.back(), slide, fields);
        addComments(presentation.slides.back(), slide, limits, budget);
        text.add(presentation.slides.back());
    }
    return presentation;
}

Presentation readPowerPointDocument(std::span<const std::byte> currentUserStream,
                                    std::span<const std::byte> documentStream,
                                    const ReadLimits& limits, const FieldClock& clock) {
    const MemoryByteSource source(documentStream);
    return readPowerPointDocument(currentUserStream, source, limits, clock);
}

}  // namespace quorvane::host
