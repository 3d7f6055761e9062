#pragma once
// The text a metafile picture draws, read from its text records: what a person sees of an
// embedded object's preview, or of an EMF or WMF picture on a slide, without any recognition.
//
// Read, in drawing order:
// - EMF: EMR_EXTTEXTOUTW (UTF-16LE), EMR_EXTTEXTOUTA, EMR_POLYTEXTOUTW/A and EMR_SMALLTEXTOUT;
// - EMF+ records inside EMR_COMMENT: EmfPlusDrawString, and EmfPlusDrawDriverString when its
//   glyphs are characters. In a file with EMF+ records the plain EMF records are the
//   fallback drawing of the same picture (or its EMF+ Dual twin), so they are read only where
//   EMF+ hands drawing back to them (after EmfPlusGetDC), as an EMF+ renderer does;
// - WMF, with or without the placeable header: META_TEXTOUT and META_EXTTEXTOUT.
// 8-bit text is read as Windows-1252 whatever font or code page the picture names. A record
// drawn with glyph indices only (ETO_GLYPH_INDEX, or a driver string without character
// lookup) has no text to give and is skipped.
//
// Lines: writers often draw one line in pieces (a run per format, or per word, and some draw
// an address in two pieces). Consecutive records with the same baseline (reference y) and
// left-to-right positions are joined into one text: with nothing between them when the
// records' character advances (their Dx arrays) say the next piece starts where the previous
// one ends (within half the line's average advance: writers that place each character leave
// some room, a word space is wider), otherwise with one space, so that two cells of one table row
// never run together into one word. A record that goes back to the left, or to another baseline,
// starts a new text. Texts that are empty or only white space are left out.
//
// Damage: a record whose size or counts point outside the record or the file ends the
// reading; the texts read before it are given, since a damaged picture should cost the deck
// nothing but that picture's remaining text. Every record is read within its own size, and the
// walk advances by at least one record header a step, so the work is linear in the bytes.
// Only the text kept is capped: beyond limits.maxTextBytes the reading stops with a ReadError
// (TooLarge).

#include <string>
#include <string_view>
#include <vector>

#include "host/model/read_limits.h"

namespace quorvane::host {

enum class MetafileKind {
    None,          // not a metafile this reader knows
    Emf,           // Enhanced Metafile (EMF, EMF+ and EMF+ Dual)
    Wmf,           // Windows Metafile, starting with its META_HEADER
    PlaceableWmf,  // Windows Metafile behind the 22-byte placeable header
};

// Which metafile `bytes` is, by its signature: EMR_HEADER with " EMF" at offset 40, the
// placeable header's key 0x9AC6CDD7, or a META_HEADER of a memory or disk metafile.
MetafileKind detectMetafile(std::string_view bytes);

// The texts drawn, UTF-8, one a line as explained above. Nothing when the bytes are not a
// metafile. Throws ReadError (TooLarge) only when the texts pass limits.maxTextBytes.
std::vector<std::string> readMetafileTexts(std::string_view bytes, const ReadLimits& limits);

}  // namespace quorvane::host
