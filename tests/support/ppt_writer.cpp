/*
 * Writes binary PowerPoint files for tests from plan structs. Each record is built as
 * little-endian bytes with an 8-byte header: a u16 holding instance and version, a u16 type and a
 * u32 body length. Containers are records of version 0xF whose body is their children laid end to
 * end. Shape plans become sp containers inside one drawing per slide, notes page or master, and
 * pptDocumentContainer writes the document record with its slide, notes and masters lists,
 * external objects and picture entries. buildPptDeck assigns persist ids and appends the document
 * container first, then the slides, notes pages, object storages and masters, to one stream. It
 * closes the stream with a persist directory and a user edit that map each id to its offset.
 * writePptFile packs that stream, a Current User stream pointing at the edit, and a Pictures
 * stream when there are pictures into a compound file.
 */
#include "tests/support/ppt_writer.h"

#include <algorithm>

#include <zlib.h>

namespace quorvane::testing {
namespace {

// Record types written here.
constexpr std::uint16_t kDocument = 0x03E8;
constexpr std::uint16_t kDocumentAtom = 0x03E9;
constexpr std::uint16_t kSlide = 0x03EE;
constexpr std::uint16_t kSlideAtom = 0x03EF;
constexpr std::uint16_t kNotes = 0x03F0;
constexpr std::uint16_t kNotesAtom = 0x03F1;
constexpr std::uint16_t kExObjList = 0x0409;
constexpr std::uint16_t kExObjListAtom = 0x040A;
constexpr std::uint16_t kExHyperlinkAtom = 0x0FD3;
constexpr std::uint16_t kExHyperlink = 0x0FD7;
constexpr std::uint16_t kTxInteractiveInfoAtom = 0x0FDF;
constexpr std::uint16_t kInteractiveInfo = 0x0FF2;
constexpr std::uint16_t kInteractiveInfoAtom = 0x0FF3;
constexpr std::uint16_t kSlidePersistAtom = 0x03F3;
constexpr std::uint16_t kSlideShowSlideInfoAtom = 0x03F9;
constexpr std::uint16_t kDrawing = 0x040C;
constexpr std::uint16_t kPlaceholderAtom = 0x0BC3;
constexpr std::uint16_t kOutlineTextRefAtom = 0x0F9E;
constexpr std::uint16_t kTextHeaderAtom = 0x0F9F;
constexpr std::uint16_t kTextCharsAtom = 0x0FA0;
constexpr std::uint16_t kTextBytesAtom = 0x0FA8;
constexpr std::uint16_t kSlideNumberMetaCharAtom = 0x0FD8;
constexpr std::uint16_t kHeadersFooters = 0x0FD9;
constexpr std::uint16_t kHeadersFootersAtom = 0x0FDA;
constexpr std::uint16_t kCString = 0x0FBA;
constexpr std::uint16_t kDateTimeMetaCharAtom = 0x0FF7;
constexpr std::uint16_t kGenericDateMetaCharAtom = 0x0FF8;
constexpr std::uint16_t kHeaderMetaCharAtom = 0x0FF9;
constexpr std::uint16_t kFooterMetaCharAtom = 0x0FFA;
constexpr std::uint16_t kRtfDateTimeMetaCharAtom = 0x1015;
constexpr std::uint16_t kSlideListWithText = 0x0FF0;
constexpr std::uint16_t kUserEditAtom = 0x0FF5;
constexpr std::uint16_t kCurrentUserAtom = 0x0FF6;
constexpr std::uint16_t kPersistDirectoryAtom = 0x1772;
constexpr std::uint16_t kDgContainer = 0xF002;
constexpr std::uint16_t kSpgrContainer = 0xF003;
constexpr std::uint16_t kSpContainer = 0xF004;
constexpr std::uint16_t kFdg = 0xF008;
constexpr std::uint16_t kFspgr = 0xF009;
constexpr std::uint16_t kFsp = 0xF00A;
constexpr std::uint16_t kFopt = 0xF00B;
constexpr std::uint16_t kClientTextbox = 0xF00D;
constexpr std::uint16_t kChildAnchor = 0xF00F;
constexpr std::uint16_t kClientAnchor = 0xF010;
constexpr std::uint16_t kClientData = 0xF011;
constexpr std::uint16_t kTertiaryFopt = 0xF122;
constexpr std::uint16_t kExObjRefAtom = 0x0BC1;
constexpr std::uint16_t kExOleObjAtom = 0x0FC3;
constexpr std::uint16_t kExOleEmbed = 0x0FCC;
constexpr std::uint16_t kExOleEmbedAtom = 0x0FCD;
constexpr std::uint16_t kExOleObjStg = 0x1011;
constexpr std::uint16_t kMainMaster = 0x03F8;
constexpr std::uint16_t kDrawingGroup = 0x040B;
constexpr std::uint16_t kDggContainer = 0xF000;
constexpr std::uint16_t kBStoreContainer = 0xF001;
constexpr std::uint16_t kFbse = 0xF007;
constexpr std::uint16_t kBlipEmf = 0xF01A;
constexpr std::uint16_t kBlipWmf = 0xF01B;
constexpr std::uint16_t kProgTags = 0x1388;
constexpr std::uint16_t kProgBinaryTag = 0x138A;
constexpr std::uint16_t kBinaryTagDataBlob = 0x138B;
constexpr std::uint16_t kComment10 = 0x2EE0;
constexpr std::uint16_t kComment10Atom = 0x2EE1;

// Shape flags and types.
constexpr std::uint32_t kFlagGroup = 1u << 0;
constexpr std::uint32_t kFlagPatriarch = 1u << 2;
constexpr std::uint32_t kFlagOleShape = 1u << 4;
constexpr std::uint32_t kFlagConnector = 1u << 8;
constexpr std::uint32_t kFlagHaveAnchor = 1u << 9;
constexpr std::uint32_t kFlagBackground = 1u << 10;
constexpr std::uint32_t kFlagHaveSpt = 1u << 11;
constexpr std::uint16_t kTypeRectangle = 1;
constexpr std::uint16_t kTypeLine = 20;
constexpr std::uint16_t kTypeStraightConnector = 32;
constexpr std::uint16_t kTypePictureFrame = 75;
constexpr std::uint16_t kTypeTextBox = 202;

// Text types for text header atoms. Textboxes use kTextTypeOther, a slide's first outline text
// uses kTextTypeTitle, and pptDocumentContainer writes 1 literally for every later outline text.
constexpr std::uint32_t kTextTypeTitle = 0;
constexpr std::uint32_t kTextTypeOther = 4;
constexpr std::uint8_t kPlaceholderTitle = 0x0D;

constexpr std::uint32_t kShapeId = 1025;  // the reader never looks at shape ids

// The shape type travels in the record's instance field, with version 2. The body is 8 bytes: the
// shape id, then the flags.
Bytes fsp(std::uint16_t shapeType, std::uint32_t flags) {
    return pptAtom(kFsp, pptConcat({pptU32(kShapeId), pptU32(flags)}), shapeType, 2);
}

// Each anchored shape gets the same all-zero 8-byte anchor body.
Bytes clientAnchor() {
    return pptAtom(kClientAnchor, Bytes(8, std::byte{0}));
}

void appendSlideNumberFields(std::vector<Bytes>& records,
                             const std::vector<std::uint32_t>& positions) {
    // One atom per position, each holding that position as a u32; positions are written as given
    // and are not checked against the text.
    for (const std::uint32_t position : positions) {
        records.push_back(pptAtom(kSlideNumberMetaCharAtom, pptU32(position)));
    }
}

void appendFields(std::vector<Bytes>& records, const std::vector<PptFieldPlan>& fields) {
    using Kind = PptFieldPlan::Kind;
    for (const PptFieldPlan& field : fields) {
        const Bytes position = pptU32(field.position);
        switch (field.kind) {
            case Kind::Header:
                records.push_back(pptAtom(kHeaderMetaCharAtom, position));
                break;
            case Kind::Footer:
                records.push_back(pptAtom(kFooterMetaCharAtom, position));
                break;
            case Kind::HeaderFooterDate:
                records.push_back(pptAtom(kGenericDateMetaCharAtom, position));
                break;
            // Date fields add four bytes after the position, and the first of those bytes holds
            // the date format.
            case Kind::Date:
                records.push_back(
                    pptAtom(kDateTimeMetaCharAtom,
                            pptConcat({position, Bytes{std::byte{field.dateFormat}, std::byte{0},
                                                       std::byte{0}, std::byte{0}}})));
                break;
            // RTF date fields carry the position followed by 128 zero bytes.
            case Kind::RtfDate:
                records.push_back(
                    pptAtom(kRtfDateTimeMetaCharAtom, pptConcat({position, Bytes(128)})));
                break;
        }
    }
}

// Encodes the text as UTF-16LE through pptTextCharsAtom, drops that atom's 8-byte header, and
// rewraps the body as a CString whose instance tells the reader which string it is. For example,
// u"Hi" gives a 4-byte body.
Bytes cString(std::uint16_t instance, std::u16string_view text) {
    Bytes chars = pptTextCharsAtom(text);
    return pptAtom(kCString, Bytes(chars.begin() + 8, chars.end()), instance);
}

// The atom holds the date format and the flags as two u16s. Each optional string follows only when
// set, with instance 0 for the user date, 1 for the header and 2 for the footer. The container's
// own instance comes from the caller: 0 on a slide, and 3 or 4 for the document's slide and notes
// defaults.
Bytes headersFootersContainer(const PptHeadersFootersPlan& plan, std::uint16_t instance) {
    std::vector<Bytes> children{pptAtom(
        kHeadersFootersAtom,
        pptConcat({pptU16(static_cast<std::uint16_t>(plan.dateFormat)), pptU16(plan.flags)}))};
    if (plan.userDate) {
        children.push_back(cString(0, *plan.userDate));
    }
    if (plan.header) {
        children.push_back(cString(1, *plan.header));
    }
    if (plan.footer) {
        children.push_back(cString(2, *plan.footer));
    }
    return pptContainer(kHeadersFooters, children, instance);
}

// An action following hyperlink `id`.
Bytes interactiveInfo(std::uint32_t id) {
    // The atom is zero-padded to 16 bytes: a u32 0, the u32 hyperlink id, the action byte, then 7
    // zero bytes.
    constexpr std::uint8_t kActionHyperlink = 4;
    Bytes atom = pptConcat({pptU32(0), pptU32(id)});
    atom.push_back(std::byte{kActionHyperlink});
    atom.resize(16, std::byte{0});
    return pptContainer(kInteractiveInfo, {pptAtom(kInteractiveInfoAtom, atom)});
}

// A hyperlink over the first `length` characters of the text the records belong to.
void appendHyperlink(std::vector<Bytes>& records, std::uint32_t id, std::size_t length) {
    // The info container goes before the range atom, and the range runs from 0 to `length`.
    records.push_back(interactiveInfo(id));
    records.push_back(pptAtom(kTxInteractiveInfoAtom,
                              pptConcat({pptU32(0), pptU32(static_cast<std::uint32_t>(length))})));
}

Bytes textbox(const PptShapePlan& plan) {
    const Bytes header = pptAtom(kTextHeaderAtom, pptU32(kTextTypeOther));
    // byteText, when set, replaces `text` as the stored text. Slide number fields, other fields
    // and the hyperlink still follow it, in that order.
    const Bytes text =
        plan.byteText ? pptTextBytesAtom(*plan.byteText) : pptTextCharsAtom(plan.text);
    std::vector<Bytes> records{header, text};
    appendSlideNumberFields(records, plan.slideNumberFields);
    appendFields(records, plan.fields);
    if (plan.textHyperlink) {
        // The link's length counts the UTF-16 units of plan.text.
        appendHyperlink(records, *plan.textHyperlink, plan.text.size());
    }
    return pptContainer(kClientTextbox, records);
}

// Each cell is 1000 wide and 500 high, counted from the origin. For example, row 2, column 3 gives
// left 3000, top 1000, right 4000 and bottom 1500.
Bytes childAnchor(int row, int column) {
    const auto left = static_cast<std::uint32_t>(column * 1000);
    const auto top = static_cast<std::uint32_t>(row * 500);
    return pptAtom(kChildAnchor,
                   pptConcat({pptU32(left), pptU32(top), pptU32(left + 1000), pptU32(top + 500)}));
}

// An 8-byte placeholder atom: a u32 0, the title placeholder byte, then three zero bytes.
Bytes placeholderData() {
    Bytes body = pptU32(0);
    body.push_back(std::byte{kPlaceholderTitle});
    body.push_back(std::byte{0});
    body.push_back(std::byte{0});
    body.push_back(std::byte{0});
    return pptContainer(kClientData, {pptAtom(kPlaceholderAtom, body)});
}

// The shape's property table: the WordArt text (complex, after the fixed entries) and the
// preview picture, when the plan has them.
Bytes shapeProperties(const PptShapePlan& plan) {
    // Each fixed entry is 6 bytes (a u16 id and a u32 value), and the entry count becomes the
    // record's instance, with version 3. Complex data follows all the fixed entries. A plan with
    // none of these properties yields a count of 0 and an empty body.
    Bytes entries;
    Bytes complex;
    std::uint16_t count = 0;
    if (plan.pictureIndex) {
        entries = pptConcat({entries, pptU16(0x4104), pptU32(*plan.pictureIndex)});
        ++count;
    }
    if (plan.fillPicture) {
        // A fill adds two entries at once: a value chosen by textureFill, and the picture index.
        entries = pptConcat({entries, pptU16(0x0180), pptU32(plan.textureFill ? 2 : 3),
                             pptU16(0x4186), pptU32(*plan.fillPicture)});
        count = static_cast<std::uint16_t>(count + 2);
    }
    if (plan.wordArt) {
        // The WordArt string is stored with a terminating zero unit, and its fixed entry gives the
        // length in bytes; for example, u"Hi" gives 6.
        const Bytes chars = pptTextCharsAtom(*plan.wordArt + u'\0');
        const Bytes text(chars.begin() + 8, chars.end());
        entries =
            pptConcat({entries, pptU16(0x80C0), pptU32(static_cast<std::uint32_t>(text.size()))});
        complex = pptConcat({complex, text});
        ++count;
    }
    return pptAtom(kFopt, pptConcat({entries, complex}), count, 3);
}

// No property table and no client data: lines and connectors carry only their flags and an anchor.
Bytes simpleShape(std::uint16_t type, std::uint32_t flags) {
    return pptContainer(kSpContainer,
                        {fsp(type, flags | kFlagHaveAnchor | kFlagHaveSpt), clientAnchor()});
}

// The group's own sp container holds a 16-byte zero kFspgr atom (instance 0, version 1), then an
// fsp of type 0 flagged as a group, then `extra`.
Bytes groupShapeRecord(std::uint32_t extraFlags, const std::vector<Bytes>& extra = {}) {
    std::vector<Bytes> children{pptAtom(kFspgr, Bytes(16, std::byte{0}), 0, 1),
                                fsp(0, kFlagGroup | kFlagHaveAnchor | extraFlags)};
    children.insert(children.end(), extra.begin(), extra.end());
    return pptContainer(kSpContainer, children);
}

Bytes tableProperties() {
    // One property: the table flags with the "is a table" bit.
    Bytes body = pptConcat({pptU16(0x039F), pptU32(1)});
    return pptAtom(kTertiaryFopt, body, 1, 3);
}

// Declared ahead because groupRecord and shapeRecord call each other through group members.
Bytes shapeRecord(const PptShapePlan& plan);

Bytes groupRecord(const PptShapePlan& plan, const std::vector<Bytes>& ownExtra,
                  const PptShapePlan& defaultMember) {
    // A click hyperlink on a group goes into the group's own sp container, not onto its members.
    std::vector<Bytes> own = ownExtra;
    if (plan.clickHyperlink) {
        own.push_back(pptContainer(kClientData, {interactiveInfo(*plan.clickHyperlink)}));
    }
    std::vector<Bytes> children{groupShapeRecord(0, own)};
    // An empty member list gets the default member, so every group or table written holds at least
    // one shape.
    if (plan.members.empty()) {
        children.push_back(shapeRecord(defaultMember));
    }
    for (const PptShapePlan& member : plan.members) {
        children.push_back(shapeRecord(member));
    }
    return pptContainer(kSpgrContainer, children);
}

Bytes diagramProperties() {
    // One property: the diagram kind, an organization chart.
    return pptAtom(kFopt, pptConcat({pptU16(0x0500), pptU32(0)}), 1, 3);
}

Bytes plainShapeRecord(const PptShapePlan& plan);

// The shape's records, with the anchor of a table cell and the click action asked for.
Bytes shapeRecord(const PptShapePlan& plan) {
    using Kind = PptShapePlan::Kind;
    // Groups and tables are returned unchanged. Their click hyperlink is already written inside
    // groupRecord, and a row and column given on them is not written at all.
    if (plan.kind == Kind::Group || plan.kind == Kind::Table) {
        return plainShapeRecord(plan);
    }
    Bytes record = plainShapeRecord(plan);
    std::vector<Bytes> extra;
    if (plan.rowAndColumn) {
        extra.push_back(childAnchor(plan.rowAndColumn->first, plan.rowAndColumn->second));
    }
    if (plan.clickHyperlink) {
        extra.push_back(pptContainer(kClientData, {interactiveInfo(*plan.clickHyperlink)}));
    }
    if (extra.empty()) {
        return record;
    }
    // The container's length must cover the added children. Its 8-byte header is therefore dropped
    // and the body rewrapped, with version 0xF and instance 0, matching what pptContainer writes.
    const Bytes body(record.begin() + 8, record.end());
    return pptAtom(kSpContainer, pptConcat({body, pptConcat(extra)}), 0, 0xF);
}

Bytes plainShapeRecord(const PptShapePlan& plan) {
    using Kind = PptShapePlan::Kind;
    switch (plan.kind) {
        case Kind::TextBox: {
            std::vector<Bytes> children{fsp(kTypeTextBox, kFlagHaveAnchor | kFlagHaveSpt),
                                        shapeProperties(plan), clientAnchor()};
            // Placeholder data goes between the anchor and the text, and is written only when the
            // plan marks the text box as a placeholder.
            if (plan.markedPlaceholder) {
                children.push_back(placeholderData());
            }
            children.push_back(textbox(plan));
            return pptContainer(kSpContainer, children);
        }
        case Kind::AutoShape: {
            std::vector<Bytes> children{fsp(kTypeRectangle, kFlagHaveAnchor | kFlagHaveSpt),
                                        shapeProperties(plan), clientAnchor()};
            // An auto shape gets text only when hasTextbox is set; its property table is written
            // either way.
            if (plan.hasTextbox) {
                children.push_back(textbox(plan));
            }
            return pptContainer(kSpContainer, children);
        }
        case Kind::Placeholder: {
            // The placeholder has no text of its own: its textbox holds only a reference to entry
            // outlineIndex among the slide's outline texts.
            const Bytes reference = pptAtom(kOutlineTextRefAtom, pptU32(plan.outlineIndex));
            return pptContainer(
                kSpContainer, {fsp(kTypeRectangle, kFlagHaveAnchor | kFlagHaveSpt), clientAnchor(),
                               placeholderData(), pptContainer(kClientTextbox, {reference})});
        }
        case Kind::Picture:
            return pptContainer(kSpContainer,
                                {fsp(kTypePictureFrame, kFlagHaveAnchor | kFlagHaveSpt),
                                 shapeProperties(plan), clientAnchor()});
        case Kind::Line:
            return simpleShape(kTypeLine, 0);
        case Kind::Connector:
            return simpleShape(kTypeStraightConnector, kFlagConnector);
        case Kind::OleObject: {
            std::vector<Bytes> children{
                fsp(kTypePictureFrame, kFlagOleShape | kFlagHaveAnchor | kFlagHaveSpt),
                shapeProperties(plan), clientAnchor()};
            // Without objectId no client data is written, so the shape refers to no embedded
            // object.
            if (plan.objectId) {
                children.push_back(
                    pptContainer(kClientData, {pptAtom(kExObjRefAtom, pptU32(*plan.objectId))}));
            }
            return pptContainer(kSpContainer, children);
        }
        case Kind::Group:
            // By default a group holding a text box: nothing inside a group is a shape of the
            // slide.
            return groupRecord(
                plan, plan.diagram ? std::vector<Bytes>{diagramProperties()} : std::vector<Bytes>{},
                PptShapePlan::textBox(u"inside a group"));
        // A table is a group whose own container also holds the table property, and its default
        // member is a text box reading "cell".
        case Kind::Table:
            return groupRecord(plan, {tableProperties()}, PptShapePlan::textBox(u"cell"));
    }
    return {};
}

}  // namespace

// Little-endian: pptU16(0x1234) gives the bytes 34 12.
Bytes pptU16(std::uint16_t value) {
    return {std::byte(value & 0xFF), std::byte(value >> 8)};
}

// Little-endian: pptU32(0x12345678) gives the bytes 78 56 34 12.
Bytes pptU32(std::uint32_t value) {
    return {std::byte(value & 0xFF), std::byte((value >> 8) & 0xFF),
            std::byte((value >> 16) & 0xFF), std::byte(value >> 24)};
}

Bytes pptConcat(const std::vector<Bytes>& parts) {
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// The header's first u16 holds the instance in its upper 12 bits and the version in the low 4. For
// example, instance 1 with version 0xF gives 0x001F, written as 1F 00. The length field is the
// body's size, so a record's total size is the body plus 8.
Bytes pptAtom(std::uint16_t type, const Bytes& body, std::uint16_t instance,
              std::uint16_t version) {
    const auto versionAndInstance = static_cast<std::uint16_t>((instance << 4) | (version & 0xF));
    return pptConcat({pptU16(versionAndInstance), pptU16(type),
                      pptU32(static_cast<std::uint32_t>(body.size())), body});
}

// Containers differ from atoms only by version 0xF; their body is the children laid end to end.
Bytes pptContainer(std::uint16_t type, const std::vector<Bytes>& children, std::uint16_t instance) {
    return pptAtom(type, pptConcat(children), instance, 0xF);
}

// Each UTF-16 code unit becomes two little-endian bytes. No terminator is added; callers append
// one where they need it.
Bytes pptTextCharsAtom(std::u16string_view text) {
    Bytes body;
    for (const char16_t unit : text) {
        const Bytes two = pptU16(static_cast<std::uint16_t>(unit));
        body.insert(body.end(), two.begin(), two.end());
    }
    return pptAtom(kTextCharsAtom, body);
}

// One byte per char, unconverted, so whatever encoding the caller used is what gets stored.
Bytes pptTextBytesAtom(std::string_view bytes) {
    Bytes body;
    for (const char c : bytes) {
        body.push_back(std::byte(static_cast<unsigned char>(c)));
    }
    return pptAtom(kTextBytesAtom, body);
}

PptShapePlan PptShapePlan::textBox(std::u16string text) {
    PptShapePlan plan;
    plan.text = std::move(text);
    return plan;
}

PptShapePlan PptShapePlan::byteTextBox(std::string bytes) {
    PptShapePlan plan;
    plan.byteText = std::move(bytes);
    return plan;
}

PptShapePlan PptShapePlan::placeholder(std::uint32_t outlineIndex) {
    PptShapePlan plan;
    plan.kind = Kind::Placeholder;
    plan.outlineIndex = outlineIndex;
    return plan;
}

PptShapePlan PptShapePlan::of(Kind kind) {
    PptShapePlan plan;
    plan.kind = kind;
    return plan;
}

PptShapePlan PptShapePlan::group(std::vector<PptShapePlan> members) {
    PptShapePlan plan;
    plan.kind = Kind::Group;
    plan.members = std::move(members);
    return plan;
}

// A text box that shapeRecord also gives a child anchor for its row and column.
PptShapePlan PptShapePlan::cell(int row, int column, std::u16string text) {
    PptShapePlan plan = textBox(std::move(text));
    plan.rowAndColumn = std::pair{row, column};
    return plan;
}

// slidePersistIds may be shorter than the slide list; buildPptDeck numbers the slides it does not
// cover.
PptDeckPlan PptDeckPlan::of(std::vector<PptSlidePlan> slides,
                            std::vector<std::uint32_t> slidePersistIds) {
    PptDeckPlan deck;
    deck.slides = std::move(slides);
    deck.slidePersistIds = std::move(slidePersistIds);
    return deck;
}

PptEditPlan PptEditPlan::after(std::uint32_t previousEdit) {
    PptEditPlan edit;
    edit.previousEdit = previousEdit;
    return edit;
}

namespace {

// The patriarch group comes first in the group container, then each shape in the given order. The
// background shape follows the group container rather than sitting inside it, and carries a
// picture fill only when backgroundPicture is set.
Bytes drawing(const std::vector<PptShapePlan>& shapes,
              std::optional<std::uint32_t> backgroundPicture = std::nullopt) {
    std::vector<Bytes> groupChildren{groupShapeRecord(kFlagPatriarch)};
    for (const PptShapePlan& shape : shapes) {
        groupChildren.push_back(shapeRecord(shape));
    }
    PptShapePlan fill;
    fill.fillPicture = backgroundPicture;
    const Bytes background = pptContainer(
        kSpContainer, {fsp(kTypeRectangle, kFlagBackground | kFlagHaveSpt), shapeProperties(fill)});
    // The Fdg atom has instance 1 and a body of 8 zero bytes.
    const Bytes dg =
        pptContainer(kDgContainer, {pptAtom(kFdg, pptConcat({pptU32(0), pptU32(0)}), 1),
                                    pptContainer(kSpgrContainer, groupChildren), background});
    return pptContainer(kDrawing, {dg});
}

Bytes exOleEmbed(const PptObjectPlan& object, std::uint32_t persistId) {
    // The ExOleObj atom holds six u32s: the draw aspect, 0, the object's id, 0, the persist id of
    // its storage record, and 0.
    constexpr std::uint32_t kDrawAspectContent = 1;
    const Bytes atom = pptConcat({pptU32(kDrawAspectContent), pptU32(0), pptU32(object.id),
                                  pptU32(0), pptU32(persistId), pptU32(0)});
    // The CStrings carry instance 1 for the fixed name and instance 2 for the program id.
    return pptContainer(kExOleEmbed, {pptAtom(kExOleEmbedAtom, Bytes(8, std::byte{0})),
                                      pptAtom(kExOleObjAtom, atom, 0, 1), cString(1, u"Object"),
                                      cString(2, object.progId)});
}

Bytes exObjList(const std::vector<PptHyperlinkPlan>& hyperlinks,
                const std::vector<PptObjectPlan>& objects,
                const std::vector<std::uint32_t>& objectPersistIds) {
    std::vector<Bytes> children{pptAtom(kExObjListAtom, pptU32(0))};
    // Objects and persist ids are paired by index, and any objects beyond the number of ids get no
    // embed record. All objects come before the hyperlinks.
    for (std::size_t i = 0; i < objects.size() && i < objectPersistIds.size(); ++i) {
        children.push_back(exOleEmbed(objects[i], objectPersistIds[i]));
    }
    for (const PptHyperlinkPlan& link : hyperlinks) {
        // Each hyperlink holds its id atom and the friendly name as CString 0, plus the target as
        // CString 1 only when one is set.
        std::vector<Bytes> parts{pptAtom(kExHyperlinkAtom, pptU32(link.id)),
                                 cString(0, link.friendlyName)};
        if (link.target) {
            parts.push_back(cString(1, *link.target));
        }
        children.push_back(pptContainer(kExHyperlink, parts));
    }
    return pptContainer(kExObjList, children);
}

}  // namespace

Bytes pptObjectStorageRecord(const PptObjectPlan& object) {
    // An uncompressed storage becomes the record body as is, with instance 0.
    if (!object.compressed) {
        return pptAtom(kExOleObjStg, object.storage);
    }
    // compressBound gives the worst-case size, compress2 writes the real size back into
    // packedSize, and the buffer is cut down to it. The compressed record takes instance 1 and
    // starts with the uncompressed size as a u32.
    uLongf packedSize = compressBound(static_cast<uLong>(object.storage.size()));
    Bytes packed(packedSize);
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(object.storage.data()),
              static_cast<uLong>(object.storage.size()), Z_BEST_SPEED);
    packed.resize(packedSize);
    return pptAtom(kExOleObjStg,
                   pptConcat({pptU32(static_cast<std::uint32_t>(object.storage.size())), packed}),
                   1);
}

Bytes pptPictureRecord(const PptPicturePlan& picture) {
    // A nonzero bitmapType is used as the record type itself. The instance defaults to the PNG
    // value and changes only for the types listed below.
    if (picture.bitmapType != 0) {
        Bytes data(picture.bitmap.size());
        std::transform(picture.bitmap.begin(), picture.bitmap.end(), data.begin(),
                       [](char c) { return std::byte(static_cast<unsigned char>(c)); });
        std::uint16_t instance = 0x6E0;  // PNG
        switch (picture.bitmapType) {
            case 0xF01D:
                instance = 0x46A;
                break;
            case 0xF01F:
                instance = 0x7A8;
                break;
            case 0xF029:
                instance = 0x6E4;
                break;
            default:
                break;
        }
        // The body is 16 bytes of 0x22, one 0xFF byte, then the bitmap.
        return pptAtom(picture.bitmapType,
                       pptConcat({Bytes(16, std::byte{0x22}), Bytes{std::byte{0xFF}}, data}),
                       instance);
    }
    Bytes data(picture.metafile.size());
    std::transform(picture.metafile.begin(), picture.metafile.end(), data.begin(),
                   [](char c) { return std::byte(static_cast<unsigned char>(c)); });
    // The uncompressed size is taken before deflating so that the header can carry both sizes. For
    // example, a 1000-byte metafile deflated to 300 bytes records 1000 first and 300 later.
    const auto size = static_cast<std::uint32_t>(data.size());
    if (picture.deflated) {
        uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
        Bytes packed(packedSize);
        compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  Z_BEST_SPEED);
        packed.resize(packedSize);
        data = std::move(packed);
    }
    // The header holds the original size, 24 zero bytes and the stored size, then a byte of 0 when
    // deflated or 0xFE when not, then 0xFE.
    const Bytes header =
        pptConcat({pptU32(size), Bytes(16, std::byte{0}), Bytes(8, std::byte{0}),
                   pptU32(static_cast<std::uint32_t>(data.size())),
                   Bytes{std::byte{picture.deflated ? std::uint8_t{0} : std::uint8_t{0xFE}},
                         std::byte{0xFE}}});
    // The 16 bytes of 0x11 before the header are the same fill that the document's picture entries
    // write.
    return pptAtom(picture.emf ? kBlipEmf : kBlipWmf,
                   pptConcat({Bytes(16, std::byte{0x11}), header, data}),
                   picture.emf ? 0x3D4 : 0x216);
}

// A title master is written as a Slide record whose atom names the main master at offset 12, with
// the follows-master-objects byte at offset 20. The main master is a MainMaster record with an
// all-zero atom. Both hold a drawing of their shapes.
Bytes pptMasterContainer(const PptMasterPlan& master, bool title) {
    Bytes atom(24, std::byte{0});
    if (title) {
        const Bytes main = pptU32(kPptMainMasterId);
        std::copy(main.begin(), main.end(), atom.begin() + 12);
        atom[20] = std::byte{master.followsMasterObjects ? std::uint8_t{1} : std::uint8_t{0}};
    }
    return pptContainer(title ? kSlide : kMainMaster,
                        {pptAtom(kSlideAtom, atom, 0, 2), drawing(master.shapes)});
}

// The notes atom is 8 zero bytes; the page's content lives only in its drawing.
Bytes pptNotesContainer(const std::vector<PptShapePlan>& shapes) {
    return pptContainer(kNotes,
                        {pptAtom(kNotesAtom, Bytes(8, std::byte{0}), 0, 1), drawing(shapes)});
}

// The 24-byte slide atom holds the master id at offset 12, the notes id at 16 (0 when the slide
// has no notes), and the follows-master byte at 20.
Bytes pptSlideContainer(const PptSlidePlan& slide, std::uint32_t notesId) {
    Bytes slideAtom(24, std::byte{0});
    const Bytes master = pptU32(slide.titleSlide ? kPptTitleMasterId : kPptMainMasterId);
    std::copy(master.begin(), master.end(), slideAtom.begin() + 12);
    const Bytes notes = pptU32(notesId);
    std::copy(notes.begin(), notes.end(), slideAtom.begin() + 16);
    slideAtom[20] = std::byte{slide.followsMasterObjects ? std::uint8_t{1} : std::uint8_t{0}};
    std::vector<Bytes> children{pptAtom(kSlideAtom, slideAtom, 0, 2)};
    // The show info atom is written only for hidden slides, and its byte 8 carries the hidden
    // flag.
    if (slide.hidden) {
        Bytes info(16, std::byte{0});
        info[8] = std::byte{0x04};  // hidden flag
        children.push_back(pptAtom(kSlideShowSlideInfoAtom, info));
    }
    // Children keep this order: slide atom, show info, drawing, headers and footers, then the
    // comment tags.
    children.push_back(drawing(slide.shapes, slide.backgroundPicture));
    if (slide.headersFooters) {
        children.push_back(headersFootersContainer(*slide.headersFooters, 0));
    }
    if (!slide.comments.empty()) {
        std::vector<Bytes> records;
        // Each comment carries its author, text and initials as CStrings 0, 1 and 2, plus a
        // 20-byte zero atom. All comments share one data blob inside a binary tag named by the
        // ___PPT10 string.
        for (const PptCommentPlan& comment : slide.comments) {
            records.push_back(pptContainer(
                kComment10, {cString(0, comment.author), cString(1, comment.text),
                             cString(2, comment.initials), pptAtom(kComment10Atom, Bytes(20))}));
        }
        children.push_back(pptContainer(
            kProgTags,
            {pptContainer(kProgBinaryTag,
                          {cString(0, u"___PPT10"), pptContainer(kBinaryTagDataBlob, records)})}));
    }
    return pptContainer(kSlide, children);
}

Bytes pptDocumentContainer(const std::vector<std::pair<std::uint32_t, const PptSlidePlan*>>& slides,
                           const PptDocumentSettings& settings,
                           const std::vector<std::pair<std::uint32_t, std::uint32_t>>& notes,
                           const PptDocumentIds& ids) {
    std::vector<Bytes> list;
    // Slide ids count up from 256 in list order, whatever the persist ids are.
    std::uint32_t slideId = 256;
    for (const auto& [persistId, slide] : slides) {
        // Each slide's entry holds its persist id, 0, the count of outline texts, its slide id and
        // 0; its outline texts follow it in the same list.
        list.push_back(
            pptAtom(kSlidePersistAtom,
                    pptConcat({pptU32(persistId), pptU32(0),
                               pptU32(static_cast<std::uint32_t>(slide->outlineTexts.size())),
                               pptU32(slideId++), pptU32(0)})));
        // The first outline text is written as the title, and every later one with type 1.
        std::uint32_t textType = kTextTypeTitle;
        for (std::size_t i = 0; i < slide->outlineTexts.size(); ++i) {
            list.push_back(pptAtom(kTextHeaderAtom, pptU32(textType)));
            list.push_back(pptTextCharsAtom(slide->outlineTexts[i]));
            // Field and hyperlink lists are matched to outline texts by index, and texts beyond
            // the end of a list get none.
            if (i < slide->outlineSlideNumberFields.size()) {
                appendSlideNumberFields(list, slide->outlineSlideNumberFields[i]);
            }
            if (i < slide->outlineFields.size()) {
                appendFields(list, slide->outlineFields[i]);
            }
            if (const auto link = slide->outlineHyperlinks.find(i);
                link != slide->outlineHyperlinks.end()) {
                appendHyperlink(list, link->second, slide->outlineTexts[i].size());
            }
            textType = 1;  // body
        }
    }
    // A masters list and a notes list naming persist ids that do not exist: neither may be
    // read.
    const Bytes strayPersist = pptAtom(
        kSlidePersistAtom, pptConcat({pptU32(9999), pptU32(0), pptU32(0), pptU32(1), pptU32(0)}));
    // A 40-byte document atom that is all zero except for the first slide number, stored as a u16
    // at offset 32.
    Bytes documentAtom(40, std::byte{0});
    const Bytes firstSlide = pptU16(static_cast<std::uint16_t>(settings.firstSlideNumber));
    std::copy(firstSlide.begin(), firstSlide.end(), documentAtom.begin() + 32);
    // The notes list always starts with the stray entry, ahead of any real notes.
    std::vector<Bytes> notesList{strayPersist};
    for (const auto& [persistId, notesId] : notes) {
        notesList.push_back(pptAtom(
            kSlidePersistAtom,
            pptConcat({pptU32(persistId), pptU32(0), pptU32(0), pptU32(notesId), pptU32(0)})));
    }
    std::vector<Bytes> children{pptAtom(kDocumentAtom, documentAtom, 0, 1)};
    // The external object list is written only when there are hyperlinks or objects.
    if (!settings.hyperlinks.empty() || !settings.objects.empty()) {
        children.push_back(exObjList(settings.hyperlinks, settings.objects, ids.objectPersistIds));
    }
    if (!ids.pictures.empty()) {
        std::vector<Bytes> entries;
        // Entries follow ids.pictures, whose offsets and sizes buildPptDeck took from the Pictures
        // stream; settings.pictures is read at the same index.
        for (std::size_t i = 0; i < ids.pictures.size(); ++i) {
            const PptPicturePlan& picture = settings.pictures[i];
            // The kind is 6 for a bitmap, 2 for EMF and 3 for WMF, and it is written twice. Then
            // come a fill, 0xFF, the record size, a count of 1, the offset in the Pictures stream
            // and 4 zero bytes. A statedOffset, when set, replaces the real offset.
            const std::uint8_t kind = picture.bitmapType != 0 ? 6 : picture.emf ? 2 : 3;
            Bytes entry =
                pptConcat({Bytes{std::byte{kind}, std::byte{kind}}, Bytes(16, std::byte{0x11}),
                           pptU16(0xFF), pptU32(ids.pictures[i].second), pptU32(1),
                           pptU32(picture.statedOffset.value_or(ids.pictures[i].first)),
                           Bytes(4, std::byte{0})});
            // Each entry's instance is its kind, with version 2, and the store container's
            // instance is the number of entries.
            entries.push_back(pptAtom(kFbse, entry, kind, 2));
        }
        children.push_back(pptContainer(
            kDrawingGroup,
            {pptContainer(kDggContainer,
                          {pptContainer(kBStoreContainer, entries,
                                        static_cast<std::uint16_t>(entries.size()))})}));
    }
    std::vector<Bytes> masters;
    for (const auto& [persistId, masterId] : ids.masters) {
        masters.push_back(pptAtom(
            kSlidePersistAtom,
            pptConcat({pptU32(persistId), pptU32(0), pptU32(0), pptU32(masterId), pptU32(0)})));
    }
    // The masters list has instance 1 and holds only the stray entry when there are no masters.
    // The slides list follows with instance 0, then the notes list with instance 2.
    children.push_back(pptContainer(
        kSlideListWithText, masters.empty() ? std::vector<Bytes>{strayPersist} : masters, 1));
    children.push_back(pptContainer(kSlideListWithText, list, 0));
    children.push_back(pptContainer(kSlideListWithText, notesList, 2));
    // Document-level headers and footers use instance 3 for slides and instance 4 for notes.
    if (settings.slideHeadersFooters) {
        children.push_back(headersFootersContainer(*settings.slideHeadersFooters, 3));
    }
    if (settings.notesHeadersFooters) {
        children.push_back(headersFootersContainer(*settings.notesHeadersFooters, 4));
    }
    return pptContainer(kDocument, children);
}

// Returns the offset at which the record starts, which is the stream's length before the append.
std::uint32_t PptStreamBuilder::append(const Bytes& record) {
    const auto offset = static_cast<std::uint32_t>(bytes_.size());
    bytes_.insert(bytes_.end(), record.begin(), record.end());
    return offset;
}

std::uint32_t PptStreamBuilder::appendEdit(const std::map<std::uint32_t, std::uint32_t>& offsets,
                                           const PptEditPlan& edit) {
    // Runs of consecutive ids share one entry.
    Bytes directory;
    // Offsets arrive sorted by persist id. For example, {1:0, 2:500, 3:900, 7:1200} gives the
    // entry 1 | 3<<20 followed by 0, 500 and 900, then the entry 7 | 1<<20 followed by 1200.
    auto it = offsets.begin();
    while (it != offsets.end()) {
        const std::uint32_t first = it->first;
        std::vector<std::uint32_t> run;
        // A run's count sits in the top 12 bits, so a run stops at 4095 ids and a new entry
        // begins.
        while (it != offsets.end() && it->first == first + run.size() && run.size() < 4095) {
            run.push_back(it->second);
            ++it;
        }
        directory =
            pptConcat({directory, pptU32(first | (static_cast<std::uint32_t>(run.size()) << 20))});
        for (const std::uint32_t offset : run) {
            directory = pptConcat({directory, pptU32(offset)});
        }
    }
    // The directory is appended before the edit atom, because the edit atom refers to its offset.
    const std::uint32_t directoryOffset = append(pptAtom(kPersistDirectoryAtom, directory));

    // The highest persist id in use, which the edit atom records.
    std::uint32_t seed = 0;
    for (const auto& entry : offsets) {
        seed = std::max(seed, entry.first);
    }
    // The fields in order: u32 256, u16 0, the bytes 0 and 3, the previous edit's offset, the
    // directory's offset, the document's persist id, the highest persist id, u16 1 and u16 0. The
    // encryption session id is appended only when set.
    Bytes body = pptConcat({pptU32(256), pptU16(0), Bytes{std::byte{0}, std::byte{3}},
                            pptU32(edit.previousEdit), pptU32(directoryOffset),
                            pptU32(edit.documentPersistId), pptU32(seed), pptU16(1), pptU16(0)});
    if (edit.encryptionSessionPersistId) {
        body = pptConcat({body, pptU32(*edit.encryptionSessionPersistId)});
    }
    // Returns the edit atom's offset, which the Current User stream must point at.
    return append(pptAtom(kUserEditAtom, body));
}

// The user name is written twice: once as one byte per char after the fixed fields and its length,
// and again as UTF-16 units after a u32 of 8.
Bytes pptCurrentUserStream(std::uint32_t newestEdit, std::uint32_t headerToken) {
    const std::string user = "tester";
    Bytes body = pptConcat({pptU32(0x14), pptU32(headerToken), pptU32(newestEdit),
                            pptU16(static_cast<std::uint16_t>(user.size())), pptU16(0x03F4),
                            Bytes{std::byte{3}, std::byte{0}}, pptU16(0)});
    for (const char c : user) {
        body.push_back(std::byte(static_cast<unsigned char>(c)));
    }
    body = pptConcat({body, pptU32(8)});
    for (const char c : user) {
        body = pptConcat({body, pptU16(static_cast<std::uint16_t>(c))});
    }
    return pptAtom(kCurrentUserAtom, body);
}

PptDeckStreams buildPptDeck(const PptDeckPlan& deck) {
    std::vector<std::uint32_t> ids = deck.slidePersistIds;
    // Slides without a given persist id get their index plus 2, so with none given, two slides
    // take 2 and 3. Persist id 1 is kept for the document container.
    for (std::size_t i = ids.size(); i < deck.slides.size(); ++i) {
        ids.push_back(static_cast<std::uint32_t>(i + 2));
    }
    std::vector<std::pair<std::uint32_t, const PptSlidePlan*>> listed;
    for (std::size_t i = 0; i < deck.slides.size(); ++i) {
        listed.emplace_back(ids[i], &deck.slides[i]);
    }

    // Notes pages take the persist ids after the slides'; their ids count from 0x100.
    std::uint32_t nextPersistId = ids.empty() ? 1 : *std::max_element(ids.begin(), ids.end());
    // nextPersistId starts at the highest slide id, or at 1 with no slides, and each later record
    // takes the id after it.
    std::map<const PptSlidePlan*, std::uint32_t> notesIds;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> notesList;
    std::vector<std::pair<std::uint32_t, const PptSlidePlan*>> notesPages;
    for (const auto& [id, slide] : listed) {
        if (slide->notes) {
            // For example, if slides with ids 2 and 3 both have notes, their notes pages take
            // persist ids 4 and 5 and notes ids 0x100 and 0x101. Notes ids are keyed by slide
            // address so that each slide container finds its own.
            const auto notesId = static_cast<std::uint32_t>(0x100 + notesList.size());
            notesIds[slide] = notesId;
            notesList.emplace_back(++nextPersistId, notesId);
            notesPages.emplace_back(nextPersistId, slide);
        }
    }

    PptDocumentIds documentIds;
    // Object storages take the next ids, then the main master, then the title master, in that
    // order.
    for (std::size_t i = 0; i < deck.settings.objects.size(); ++i) {
        documentIds.objectPersistIds.push_back(++nextPersistId);
    }
    std::vector<std::pair<std::uint32_t, Bytes>> masterRecords;
    if (deck.settings.mainMaster) {
        documentIds.masters.emplace_back(++nextPersistId, kPptMainMasterId);
        masterRecords.emplace_back(nextPersistId,
                                   pptMasterContainer(*deck.settings.mainMaster, false));
    }
    if (deck.settings.titleMaster) {
        documentIds.masters.emplace_back(++nextPersistId, kPptTitleMasterId);
        masterRecords.emplace_back(nextPersistId,
                                   pptMasterContainer(*deck.settings.titleMaster, true));
    }

    PptDeckStreams streams;
    // Each picture record's offset is the Pictures stream's length before it, and its size is the
    // record's full size including the header.
    for (const PptPicturePlan& picture : deck.settings.pictures) {
        const Bytes record = pptPictureRecord(picture);
        documentIds.pictures.emplace_back(static_cast<std::uint32_t>(streams.pictures.size()),
                                          static_cast<std::uint32_t>(record.size()));
        streams.pictures.insert(streams.pictures.end(), record.begin(), record.end());
    }
    // The document container is built only now, once all object, master and picture ids are known,
    // and it is the first record appended.
    streams.persistOffsets[1] = streams.document.append(
        pptDocumentContainer(listed, deck.settings, notesList, documentIds));
    // Slides are appended in persist-id order, not plan order, while the document's slide list
    // keeps plan order.
    auto byId = listed;
    std::sort(byId.begin(), byId.end());
    for (const auto& [id, slide] : byId) {
        const auto notes = notesIds.find(slide);
        streams.persistOffsets[id] = streams.document.append(
            pptSlideContainer(*slide, notes == notesIds.end() ? 0 : notes->second));
    }
    for (const auto& [id, slide] : notesPages) {
        streams.persistOffsets[id] = streams.document.append(pptNotesContainer(*slide->notes));
    }
    for (std::size_t i = 0; i < deck.settings.objects.size(); ++i) {
        streams.persistOffsets[documentIds.objectPersistIds[i]] =
            streams.document.append(pptObjectStorageRecord(deck.settings.objects[i]));
    }
    for (const auto& [id, record] : masterRecords) {
        streams.persistOffsets[id] = streams.document.append(record);
    }
    // One edit covers every persist id written, and its offset becomes newestEdit.
    streams.newestEdit = streams.document.appendEdit(streams.persistOffsets, PptEditPlan{});
    return streams;
}

Bytes packPptFile(const Bytes& currentUser, const Bytes& document,
                  const std::vector<CfbStreamPlan>& extraStreams) {
    // The two PowerPoint streams come first, followed by any extra streams in the order given.
    std::vector<CfbStreamPlan> streams{{"Current User", currentUser},
                                       {"PowerPoint Document", document}};
    streams.insert(streams.end(), extraStreams.begin(), extraStreams.end());
    return writeCompoundFile(streams).bytes;
}

Bytes writePptFile(const PptDeckPlan& deck) {
    const PptDeckStreams streams = buildPptDeck(deck);
    std::vector<CfbStreamPlan> extra;
    // The Pictures stream is added only when at least one picture record was written.
    if (!streams.pictures.empty()) {
        extra.push_back({"Pictures", streams.pictures});
    }
    return packPptFile(pptCurrentUserStream(streams.newestEdit), streams.document.bytes(), extra);
}

}  // namespace quorvane::testing
