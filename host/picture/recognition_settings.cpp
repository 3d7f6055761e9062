#include "host/picture/recognition_settings.h"

namespace quorvane::picture {

// Raised whenever the clean-up or the decoding changes what a picture gives, so that texts
// cached by an earlier build are not served.
constexpr int kReadingRevision = 5;

std::string RecognitionSettings::key() const {
    return "r" + std::to_string(kReadingRevision) + ";lang=" + languages +
           ";psm=" + std::to_string(pageSegmentation) +
           ";max=" + std::to_string(maxDeclaredPixels) +
           ";into=" + std::to_string(scaleIntoPixels) +
           ";up=" + std::to_string(upscaleBelowPixels) + ";min=" + std::to_string(minSide) +
           ";ms=" + std::to_string(timeBudgetMs) + ";inv=" + (invertedSecondRead ? "1" : "0") +
           ";straight=" + (straighten ? "1" : "0") + ";turns=" + (tryQuarterTurns ? "1" : "0") +
           ";grain=" + (smoothGrain ? "1" : "0") + ";conf=" + std::to_string(minAddressConfidence) +
           ";confirm=" + (confirmAddressLines ? "1" : "0");
}

}  // namespace quorvane::picture
