#pragma once
// The wider reading's texts that a slide keeps in other parts: the node texts of its diagrams,
// its speaker notes and its hyperlinks' targets. Only the parts the asked-for kinds need are
// read, each within the same bounds as the slide parts.

#include <cstdint>
#include <string>

#include "host/model/presentation.h"
#include "host/model/read_limits.h"
#include "host/ooxml/ooxml_notes_index.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/zip/zip_package.h"

namespace quorvane::host {

// Adds to slide.included, in the order they are scanned: each diagram's node texts where its
// frame stands, then the notes slide's text frames, then each distinct external hyperlink
// target (linkText) the slide's runs and shapes name. `slidePart` is the slide's part name,
// `references` what reading it found, `fields` what the slide's fields show, `textBytesBefore`
// the text of the file's earlier slides.
// A missing relationship or part leaves its text out. The slide's relationships part is read
// only for its diagrams and links; its notes page is the one those relationships name when they
// are read, otherwise the one `notesIndex` (given when notes are asked for) finds for it.
// Throws ReadError.
void readOoxmlRelatedTexts(ZipPackage& package, const std::string& slidePart,
                           const OoxmlSlideReferences& references, const OoxmlFieldValues& fields,
                           std::uint64_t textBytesBefore, const ReadLimits& limits,
                           const OoxmlNotesIndex* notesIndex, Slide& slide);

}  // namespace quorvane::host
