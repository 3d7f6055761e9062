#pragma once
// How pictures are read: the languages, the recogniser's page segmentation, the pixel budgets
// and the time budget. Every setting that changes the text is part of the cache key, so a
// changed setting never serves text recognised under another.

#include <cstdint>
#include <string>

namespace quorvane::picture {

struct RecognitionSettings {
    // The recogniser's language names joined by '+' ("eng", "eng+deu").
    std::string languages = "eng";
    // Tesseract's page segmentation mode (3: automatic, no orientation detection).
    int pageSegmentation = 3;
    // A picture declaring more pixels than this is refused before decoding.
    std::uint64_t maxDeclaredPixels = 40'000'000;
    // Any other is scaled down into this many pixels before recognition...
    std::uint64_t scaleIntoPixels = 4'000'000;
    // ...and one smaller than this many pixels is scaled up twofold first (small text reads
    // better larger), as far as scaleIntoPixels allows. 0: never.
    std::uint64_t upscaleBelowPixels = 0;
    // Pictures under this many pixels on a side carry no readable address.
    std::uint32_t minSide = 64;
    // Recognition of one picture stops after this long; what was read so far is kept.
    std::uint32_t timeBudgetMs = 4000;
    // A second read with the colours inverted when the first found no '@' (light text on a
    // dark background).
    bool invertedSecondRead = false;
    // Text turned by a few degrees (a photographed or scanned page, a tilted label) is turned
    // straight before recognition.
    bool straighten = true;
    // A picture the recogniser reads unsure of is read again turned by quarter turns.
    bool tryQuarterTurns = true;
    // A picture with a photograph's grain is smoothed and thresholded locally.
    bool smoothGrain = true;
    // A second read of every line that holds an '@', cut out and at twice the scale; which of
    // the two reads' addresses are kept is address_acceptance.h's.
    bool confirmAddressLines = true;
    // An address only one read gives is kept when the recogniser's confidence in its words (0 to
    // 100) is at least this; with one read only, a word holding '@' below it is left out (0:
    // every word is kept). A garbled read of an address is often another valid address, and a
    // false address is a bounced mail.
    int minAddressConfidence = 65;

    // The part of the cache key that stands for these settings.
    std::string key() const;
};

}  // namespace quorvane::picture
