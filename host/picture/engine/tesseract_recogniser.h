#pragma once
// The recogniser: one libtesseract engine, initialised once with the run's languages and used
// by one thread. Each picture is decoded within its budgets, recognised under a deadline (the
// engine's cancel callback), and the engine is cleared for the next one.

#include <memory>
#include <string>

#include "host/picture/recogniser.h"
#include "host/picture/recognition_settings.h"

struct Pix;

namespace tesseract {
class TessBaseAPI;
}

namespace quorvane::picture {

class TesseractRecogniser final : public Recogniser {
  public:
    // Throws std::runtime_error when the engine cannot start (its language data missing).
    TesseractRecogniser(const RecognitionSettings& settings, const std::string& dataFolder);
    ~TesseractRecogniser() override;

    host::PictureReading recognise(std::span<const std::uint8_t> bytes,
                                   const PictureHeader& header) override;

    static std::string version();

  private:
    // Recognises the picture, then confirms each line holding an '@' by a second read.
    std::string confirmedText(Pix* pix, void* deadline);

    RecognitionSettings settings_;
    std::unique_ptr<tesseract::TessBaseAPI> api_;
};

// The engine behind the recogniser, made in this process (tests, benchmarks, fuzz targets);
// the programs load it with loadRecognitionEngine() instead.
RecognitionEngine tesseractEngine(const RecognitionSettings& settings,
                                  const std::string& dataFolder);

}  // namespace quorvane::picture
