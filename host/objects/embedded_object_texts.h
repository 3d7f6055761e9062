#pragma once
// The texts of an embedded object's own content: what a slide shows of a workbook, a document
// or a presentation embedded in it. The format readers find the objects and their previews;
// this reads what the object holds, told by its bytes, never by its name:
//
// - Office Open XML packages: a workbook's cells on the sheet it opens on (its active tab),
//   only those inside the range the object shows (the oleSize range of xl/workbook.xml;
//   without one, every cell of that sheet, and the caller prefers the preview), row by row, shared
//   strings, inline strings and numbers as the file keeps them (see ooxml_object_texts.h); a
//   document's body paragraphs (word/document.xml); a presentation's slides as the exact
//   reading gives them (host/reader/presentation_reader.h).
// - OpenDocument packages: a text document's paragraphs and headings; a presentation's or
//   drawing's text; a spreadsheet's cells inside the area its view settings show (see
//   odf_object_texts.h).
// - Compound files (OLE storages): a "Package" stream (an Office Open XML package), a
//   "PowerPoint Document" stream (read by the binary PowerPoint reader), or an "\x01Ole10Native"
//   stream wrapping a file of any of these kinds. A binary workbook or document (.xls, .doc),
//   a chart of another program, an encrypted package and anything else give nothing: the caller
//   then reads the object's preview picture (host/metafile/metafile_texts.h).
//
// Bounds: the object is read under the file's caps (ReadLimits) and draws on the file's
// budget (ObjectReadBudget). `depth` is the object's embedding level: 1 for an object on a
// slide of the file being read, 2 for an object inside that one (the objects in a document's
// or presentation's embeddings folder, read after its own text; a workbook's are not read,
// since they may lie outside the range it shows). A package or compound file at level 3 is
// refused with ReadError (TooLarge): so a package that embeds itself, or a chain of packages
// nested 50 deep, ends with that message rather than a deep or endless reading. Bytes of any
// other kind give nothing at any level. Wrappers (a compound file around an Ole10Native stream
// around a package) do not count as levels, but at most four of them are unwrapped for one
// object.
//
// Damage: an object whose content is damaged (a corrupt package, a stream that ends early)
// gives nothing, as one that cannot be read, so the caller falls back to its preview and the
// deck is read on. Only caps throw: ReadError (TooLarge) when the object passes the file's
// budget or nesting, or one of its parts a cap of ReadLimits.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_limits.h"
#include "host/objects/object_read_budget.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// The most levels of embedding read: the object on the slide and the objects inside it.
inline constexpr int kMaxObjectDepth = 2;

struct EmbeddedObjectTexts {
    // Whether the object's content was recognised and read. False for content this reader
    // does not read (and for damaged content): then the object's preview gives its text.
    bool read = false;
    // UTF-8, in reading order: one text per paragraph of a document (a line break inside one
    // as U+000B), per cell of a workbook, per text frame of a presentation's slide, followed
    // by the texts of the objects embedded in it (level 2).
    std::vector<std::string> texts{};
    // Read, but what the slide shows of it is not known: a workbook that names no shown range
    // gives every cell of its sheet, even those far outside what the object shows. The
    // object's preview, when it draws text, is then what a person sees.
    bool previewFirst = false;
};

// The texts of an embedded object whose bytes (a part of a package, a stream of a compound
// file, an object's file) are `bytes`.
EmbeddedObjectTexts readEmbeddedObjectTexts(std::span<const std::byte> bytes,
                                            const ReadLimits& limits, int depth,
                                            ObjectReadBudget& budget);
EmbeddedObjectTexts readEmbeddedObjectTexts(std::string_view bytes, const ReadLimits& limits,
                                            int depth, ObjectReadBudget& budget);

// The texts of an OpenDocument object kept as a folder of the package it is embedded in
// (`folder` as a draw:object's xlink:href names it: "./Object 1" or "Object 1"), as if the
// folder were a package of its own. The parts read count in `package`'s own totals, as every
// part of it does, and are also spent from `budget`, with their text. Sub-documents of the
// object itself are not read.
EmbeddedObjectTexts readOdfSubdocumentTexts(ZipPackage& package, std::string_view folder,
                                            const ReadLimits& limits, int depth,
                                            ObjectReadBudget& budget);

}  // namespace quorvane::host
