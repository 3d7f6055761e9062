#pragma once
// The corpus deck as PowerPoint writes it: the same slides, shapes and texts as the plain
// writer, in markup of the weight real decks carry (about 12 KB of XML a slide). Placeholders
// with their non-visual properties, shape properties with transforms and preset geometry,
// extension lists with creation ids, body properties and list styles, paragraphs split into
// many runs with full run properties (language, spelling marks, fonts, colours), tables with
// cell properties, groups of styled autoshapes, pictures with their fill and extensions, markup
// compatibility branches, transitions and animation timing.
//
// The text frames hold exactly the texts of textFrameTexts(), and besides them only texts without
// an address: runs are split only where the joined text stays the same, shapes added for weight
// have no text of their own, and equations read as kEquationText (their fallback holds a single
// space). Markup the reader should never take text from carries no address.

#include <string>

#include "bench/corpus_deck.h"

namespace quorvane::bench {

// The text of the equations the realistic style puts on some slides.
inline constexpr const char* kEquationText = "growth = revenue / margin";

// The deck as an Office Open XML package with PowerPoint's markup, deterministic for the deck.
std::string writeRealisticPptx(const CorpusDeck& deck);

}  // namespace quorvane::bench
