#pragma once
// The content part (content.xml) of an OpenDocument presentation, as the object model shows
// it: the pages of office:presentation in document order, hidden ones included, and each
// page's top-level drawing shapes in document order. Forms and animations are never read.
//
// The wider reading, for the kinds limits.include asks for, adds to each slide's included
// texts:
//   - tables: the text of every cell of a frame's table:table, row by row and cell by cell
//     (rows inside header rows, row groups and row sets too). A covered cell takes a position
//     without text; a repeat count moves the positions of what follows, and a repeated cell's
//     text is read once, at its first position.
//   - groups: the text of every member of a draw:g that the top level reads as a text frame
//     (text boxes and drawing shapes with paragraphs), at any depth, in document order, with
//     the member numbers from the top-level group down. A table inside a group is read as a
//     table (with the group path) when tables are asked for.
//   - diagrams: OpenDocument has no diagram of its own; a drawn diagram is shapes, connectors
//     and groups, which the other kinds read.
//   - notes: one text per text frame of the page's presentation:notes (the page thumbnail is
//     not one), after the slide's shapes; groups and tables on the notes are not entered.
//   - links: text:a targets in every text read (a shape's text, inside groups and tables even
//     when those kinds are not asked for; the notes' only when notes are), draw:a around
//     shapes, the targets of click actions (presentation:event-listener that shows a page, a
//     web address or a mail) and of image map areas, in document order after the notes, as
//     linkText() gives them.
//   - masters: the texts of the master page a page shows (OdpMasterPage, read from styles.xml
//     beforehand), unless the page's drawing-page style hides its background objects; each
//     master page once per file, at the first page that shows it, before the notes.
//   - charts and objects: a frame's draw:object or draw:object-ole is handed to the package's
//     object reader (OdpObjectReader), whose texts stand at the frame's place.
//   - comments: the text of each annotation on the page (never its author or date), after the
//     notes.
//   - wordart: OpenDocument keeps fontwork as a shape's ordinary text, read with the shape.
//   - pictures: a frame's draw:image is handed to the package's picture reader
//     (OdpPictureReader), whose text stands at the frame's place; on a master page, with its
//     shapes.
// Group members, table cells and notes shapes of one slide together are bounded by
// maxShapesPerSlide; included text counts against maxTextBytes like a shape's text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/presentation.h"
#include "host/model/read_limits.h"

namespace quorvane::host {

class XmlStreamWalker;

// A master page of styles.xml and the texts its shapes show on the pages that use it: every
// drawing shape that is no presentation placeholder (placeholders carry prompts and formats),
// with its groups' members and tables' cells when those kinds are asked for; kind Master.
struct OdpMasterPage {
    std::string name;
    std::vector<IncludedText> texts;
};

// The texts of an embedded object, and the kind they count as (Chart or Object); nothing when
// the object gives none of the kinds asked for.
struct OdpObjectTexts {
    IncludedKind kind = IncludedKind::Object;
    std::string source;
    std::vector<std::string> texts;
};
// Reads the object a frame names: the draw:object's or draw:object-ole's xlink:href, whether it
// is an OLE object, and the href of the frame's replacement picture (empty when none).
using OdpObjectReader = std::function<std::optional<OdpObjectTexts>(std::string_view href, bool ole,
                                                                    std::string_view previewHref)>;

// Reads the picture a frame shows (its draw:image's xlink:href): the text drawn or recognised
// in it; nothing when it gives none.
using OdpPictureReader = std::function<std::optional<std::string>(std::string_view href)>;

struct OdpContentSources {
    const std::vector<OdpMasterPage>* masters = nullptr;
    OdpObjectReader objects;
    OdpPictureReader pictures;
};

// The master pages of styles.xml, for the kinds limits.include asks for. `walker` stands before
// the part's root. Throws ReadError like readOdpContent.
std::vector<OdpMasterPage> readOdpMasterPages(XmlStreamWalker& walker, const ReadLimits& limits,
                                              const OdpPictureReader& pictures = {});

// `walker` stands before the part's root and reads it with its whitespace kept, as paragraphs
// need it. Throws ReadError: Corrupt when the
// part is not the content of an OpenDocument, NotAPresentation when it holds another kind of
// document, TooLarge beyond the caps.
Presentation readOdpContent(XmlStreamWalker& walker, const ReadLimits& limits,
                            const OdpContentSources& sources = {});

}  // namespace quorvane::host
