#pragma once
// A minimal binary PowerPoint writer for tests. Records are built as bytes; a deck plan
// becomes a "PowerPoint Document" stream (document, slides, persist directory, user edit)
// and a "Current User" stream, packed into a compound file. The pieces stay available so
// tests can add later edits or break the structure on purpose.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/cfb_writer.h"

namespace quorvane::testing {

// Record building blocks.
Bytes pptU16(std::uint16_t value);
Bytes pptU32(std::uint32_t value);
Bytes pptConcat(const std::vector<Bytes>& parts);
Bytes pptAtom(std::uint16_t type, const Bytes& body, std::uint16_t instance = 0,
              std::uint16_t version = 0);
Bytes pptContainer(std::uint16_t type, const std::vector<Bytes>& children,
                   std::uint16_t instance = 0);
Bytes pptTextCharsAtom(std::u16string_view text);
// `bytes` are stored as they are: 8-bit text.
Bytes pptTextBytesAtom(std::string_view bytes);

// A field other than a slide number: a "*" at `position` of the text showing the header or
// footer text, the date of the header and footer settings, or the current date.
struct PptFieldPlan {
    enum class Kind { Header, Footer, HeaderFooterDate, Date, RtfDate };
    Kind kind = Kind::Footer;
    std::uint32_t position = 0;
    std::uint8_t dateFormat = 0;  // Date only
};

// Header and footer settings: of the document's slides, of notes and handouts, or of a slide.
struct PptHeadersFootersPlan {
    std::int16_t dateFormat = 0;
    std::uint16_t flags = 0;  // 0x02: today's date; 0x04: the user's date text
    std::optional<std::u16string> userDate;
    std::optional<std::u16string> header;
    std::optional<std::u16string> footer;
};

struct PptShapePlan {
    enum class Kind {
        TextBox,      // text in its own client text box
        AutoShape,    // a rectangle; text optional
        Placeholder,  // text through a reference into the slide list's texts
        Picture,
        Line,
        Connector,
        OleObject,
        Group,  // a group of `members` (by default one text box)
        Table,  // a group marked as a table, `members` its cells (by default one)
    };
    Kind kind = Kind::TextBox;
    std::u16string text;                  // stored as UTF-16 characters ...
    std::optional<std::string> byteText;  // ... or as 8-bit bytes when set
    bool hasTextbox = true;               // AutoShape: whether it has a client text box
    std::uint32_t outlineIndex = 0;       // Placeholder: index of the slide list text
    // Positions (in code units of the text) named by slide-number field records after the text.
    std::vector<std::uint32_t> slideNumberFields;
    std::vector<PptFieldPlan> fields;   // written after the slide-number fields
    std::vector<PptShapePlan> members;  // Group, Table
    bool diagram = false;               // Group: marked as a diagram
    // A member of a table: its top-left corner in the table's grid of 1000 by 500 units.
    std::optional<std::pair<int, int>> rowAndColumn;
    // Hyperlink ids: followed on a click on the shape, and over the whole of its text.
    std::optional<std::uint32_t> clickHyperlink;
    std::optional<std::uint32_t> textHyperlink;
    // OleObject: the id of the embedded object it shows (PptObjectPlan::id), and its preview,
    // from 1 in the picture store (PptDocumentSettings::pictures). Picture: the picture shown.
    std::optional<std::uint32_t> objectId;
    std::optional<std::uint32_t> pictureIndex;
    // TextBox: carries placeholder data, as the prompts of a master do.
    bool markedPlaceholder = false;
    // AutoShape: a picture fill showing this picture (from 1) of the store; `textureFill`
    // marks it a texture rather than a stretched picture.
    std::optional<std::uint32_t> fillPicture{};
    bool textureFill = false;
    // TextBox, AutoShape: the geometry text of legacy WordArt, kept as a shape property.
    std::optional<std::u16string> wordArt;

    static PptShapePlan textBox(std::u16string text);
    static PptShapePlan byteTextBox(std::string bytes);
    static PptShapePlan placeholder(std::uint32_t outlineIndex);
    static PptShapePlan of(Kind kind);
    static PptShapePlan group(std::vector<PptShapePlan> members);
    static PptShapePlan cell(int row, int column, std::u16string text);
};

// A review comment: who wrote it, their initials, and what it says.
struct PptCommentPlan {
    std::u16string author;
    std::u16string initials;
    std::u16string text;
};

struct PptSlidePlan {
    std::vector<PptShapePlan> shapes;
    std::vector<std::u16string> outlineTexts;  // the slide's texts in the slide list
    // Slide-number field positions of the outline texts, by index; texts beyond it have none.
    std::vector<std::vector<std::uint32_t>> outlineSlideNumberFields;
    std::vector<std::vector<PptFieldPlan>> outlineFields;  // likewise, other fields
    // Hyperlink ids over the whole of outline texts, by index.
    std::map<std::size_t, std::uint32_t> outlineHyperlinks;
    bool hidden = false;
    std::optional<PptHeadersFootersPlan> headersFooters;  // the slide's own settings
    // The shapes of the slide's notes page; a slide without one names no notes page.
    std::optional<std::vector<PptShapePlan>> notes;
    // A title slide shows the title master; others the main master.
    bool titleSlide = false;
    bool followsMasterObjects = true;
    std::vector<PptCommentPlan> comments;
    // The background's picture fill, from 1 in the picture store.
    std::optional<std::uint32_t> backgroundPicture{};
};

// A master's shapes. A title master may follow the main master's objects or not.
struct PptMasterPlan {
    std::vector<PptShapePlan> shapes;
    bool followsMasterObjects = true;
};

// A metafile picture in the picture store, kept in the "Pictures" stream.
struct PptPicturePlan {
    bool emf = true;  // or WMF
    std::string metafile;
    bool deflated = true;
    // A bitmap instead: its record type (0xF01D JPEG, 0xF01E PNG, 0xF01F DIB, 0xF029 TIFF) and
    // its bytes, kept after an id and a tag byte.
    std::uint16_t bitmapType = 0;
    std::string bitmap{};
    // Where the store's entry says the picture lies, when not where it was written.
    std::optional<std::uint32_t> statedOffset{};
};

// A hyperlink in the document's list of external objects.
struct PptHyperlinkPlan {
    std::uint32_t id = 1;
    std::u16string friendlyName;
    std::optional<std::u16string> target;
};

// An object embedded in the deck: listed in the document's external objects by id, its storage
// kept in a record of its own, shown by an object shape naming the id.
struct PptObjectPlan {
    std::uint32_t id = 1;
    std::u16string progId = u"Package";
    Bytes storage;            // the object's compound file, as stored
    bool compressed = false;  // zlib-compressed after its decompressed size, as PowerPoint keeps it
};

// What the document record holds besides the slide list.
struct PptDocumentSettings {
    std::int16_t firstSlideNumber = 1;
    std::optional<PptHeadersFootersPlan> slideHeadersFooters;
    std::optional<PptHeadersFootersPlan> notesHeadersFooters;
    std::vector<PptHyperlinkPlan> hyperlinks;
    // Embedded objects: their storages get persist ids after the slides' and notes pages'.
    std::vector<PptObjectPlan> objects;
    // Masters: their records get persist ids after the objects'.
    std::optional<PptMasterPlan> mainMaster;
    std::optional<PptMasterPlan> titleMaster;
    std::vector<PptPicturePlan> pictures;
};

// Where the document container's lists point: the storages of the objects (in the order of
// PptDocumentSettings::objects), the masters (persist id, master id), and the pictures (their
// offsets in the "Pictures" stream and their record sizes).
struct PptDocumentIds {
    std::vector<std::uint32_t> objectPersistIds;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> masters;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pictures;
};

inline constexpr std::uint32_t kPptMainMasterId = 0x80000001;
inline constexpr std::uint32_t kPptTitleMasterId = 0x80000002;

struct PptDeckPlan {
    std::vector<PptSlidePlan> slides;
    // Persist ids of the slides in presentation order; by default 2, 3, 4 ... The slide
    // records are stored in increasing persist id order whatever this order is.
    std::vector<std::uint32_t> slidePersistIds;
    PptDocumentSettings settings;

    static PptDeckPlan of(std::vector<PptSlidePlan> slides,
                          std::vector<std::uint32_t> slidePersistIds = {});
};

// The record keeping an object's storage.
Bytes pptObjectStorageRecord(const PptObjectPlan& object);
// The record of a metafile picture, as the "Pictures" stream keeps it.
Bytes pptPictureRecord(const PptPicturePlan& picture);
// A master: the main master's container, or a title master (a slide of the main master).
Bytes pptMasterContainer(const PptMasterPlan& master, bool title);

// `notesId` is the id of the slide's notes page (0: none).
Bytes pptSlideContainer(const PptSlidePlan& slide, std::uint32_t notesId = 0);
// A notes page with these shapes.
Bytes pptNotesContainer(const std::vector<PptShapePlan>& shapes);
// A document container whose slide list names `slides` (persist id, plan) in this order, and
// whose notes list names `notes` (persist id, notes id) in this order.
Bytes pptDocumentContainer(const std::vector<std::pair<std::uint32_t, const PptSlidePlan*>>& slides,
                           const PptDocumentSettings& settings = {},
                           const std::vector<std::pair<std::uint32_t, std::uint32_t>>& notes = {},
                           const PptDocumentIds& ids = {});

struct PptEditPlan {
    std::uint32_t previousEdit = 0;
    std::uint32_t documentPersistId = 1;
    std::optional<std::uint32_t> encryptionSessionPersistId;

    // An edit saved after the one at `previousEdit`.
    static PptEditPlan after(std::uint32_t previousEdit);
};

// The "PowerPoint Document" stream, grown record by record.
class PptStreamBuilder {
  public:
    // Appends a record; returns its offset.
    std::uint32_t append(const Bytes& record);
    // Appends a persist directory for `offsets` (persist id -> offset) and a user edit
    // pointing at it; returns the user edit's offset.
    std::uint32_t appendEdit(const std::map<std::uint32_t, std::uint32_t>& offsets,
                             const PptEditPlan& edit);
    Bytes& bytes() { return bytes_; }
    const Bytes& bytes() const { return bytes_; }

  private:
    Bytes bytes_;
};

inline constexpr std::uint32_t kPptPlainHeaderToken = 0xE391C05F;
inline constexpr std::uint32_t kPptEncryptedHeaderToken = 0xF3D1C4DF;

Bytes pptCurrentUserStream(std::uint32_t newestEdit,
                           std::uint32_t headerToken = kPptPlainHeaderToken);

struct PptDeckStreams {
    PptStreamBuilder document;
    Bytes pictures;  // the "Pictures" stream; empty when the deck has none
    std::uint32_t newestEdit = 0;
    std::map<std::uint32_t, std::uint32_t> persistOffsets;
};

// The document stream of a deck saved once: document (persist id 1), slides, their notes
// pages (persist ids after the slides'), one edit.
PptDeckStreams buildPptDeck(const PptDeckPlan& deck);

// Packs the two streams (and any extra ones) into a compound file.
Bytes packPptFile(const Bytes& currentUser, const Bytes& document,
                  const std::vector<CfbStreamPlan>& extraStreams = {});

// The whole file for a deck saved once.
Bytes writePptFile(const PptDeckPlan& deck);

}  // namespace quorvane::testing
