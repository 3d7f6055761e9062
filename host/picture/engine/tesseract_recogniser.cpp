#include "host/picture/engine/tesseract_recogniser.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "host/picture/engine/picture_decode.h"

namespace quorvane::picture {
namespace {

using Clock = std::chrono::steady_clock;

struct Deadline {
    Clock::time_point end;
    bool passed = false;
};

bool cancelPastDeadline(void* data, int /*words*/) {
    auto* deadline = static_cast<Deadline*>(data);
    deadline->passed = deadline->passed || Clock::now() >= deadline->end;
    return deadline->passed;
}

// The recognised words, lines ended by LF as the engine ends them; a word with '@' read with
// less confidence than minConfidence is left out.
std::string recognisedText(tesseract::TessBaseAPI& api, int minConfidence) {
    if (minConfidence <= 0) {
        std::unique_ptr<char[]> text(api.GetUTF8Text());
        return text ? std::string(text.get()) : std::string();
    }
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    std::string text;
    if (!it || it->Empty(tesseract::RIL_WORD)) {
        return text;
    }
    do {
        if (!text.empty()) {
            text += it->IsAtBeginningOf(tesseract::RIL_TEXTLINE) ? '\n' : ' ';
        }
        std::unique_ptr<char[]> word(it->GetUTF8Text(tesseract::RIL_WORD));
        if (word && (std::strchr(word.get(), '@') == nullptr ||
                     it->Confidence(tesseract::RIL_WORD) >= static_cast<float>(minConfidence))) {
            text += word.get();
        }
    } while (it->Next(tesseract::RIL_WORD));
    return text + '\n';
}

}  // namespace

TesseractRecogniser::TesseractRecogniser(const RecognitionSettings& settings,
                                         const std::string& dataFolder)
    : settings_(settings), api_(std::make_unique<tesseract::TessBaseAPI>()) {
    // The engine reports on the error stream (resolution guesses, empty pages) unless told not to.
    const std::vector<std::string> names = {"debug_file"};
    const std::vector<std::string> values = {"/dev/null"};
    if (api_->Init(dataFolder.c_str(), settings_.languages.c_str(), tesseract::OEM_LSTM_ONLY,
                   nullptr, 0, &names, &values, false) != 0) {
        throw std::runtime_error("its language data for " + settings_.languages +
                                 " could not be loaded from " + dataFolder);
    }
    api_->SetPageSegMode(static_cast<tesseract::PageSegMode>(settings_.pageSegmentation));
}

TesseractRecogniser::~TesseractRecogniser() {
    if (api_) {
        api_->End();
    }
}

std::string TesseractRecogniser::version() {
    return std::string("tesseract ") + tesseract::TessBaseAPI::Version();
}

host::PictureReading TesseractRecogniser::recognise(std::span<const std::uint8_t> bytes,
                                                    const PictureHeader& header) {
    DecodedPicture decoded = decodeForRecognition(bytes, header, settings_);
    if (!decoded.pix) {
        return {host::PictureReading::Outcome::Refused, "", decoded.problem};
    }
    Deadline deadline{Clock::now() + std::chrono::milliseconds(settings_.timeBudgetMs)};
    const auto readOnce = [&](Pix* pix) {
        api_->SetImage(pix);
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = cancelPastDeadline;
        monitor.cancel_this = &deadline;
        api_->Recognize(&monitor);
        std::string text = recognisedText(*api_, settings_.minAddressConfidence);
        api_->Clear();
        return text;
    };
    host::PictureReading reading;
    reading.text = readOnce(decoded.pix.get());
    if (settings_.invertedSecondRead && !deadline.passed &&
        reading.text.find('@') == std::string::npos) {
        PixPtr inverted(pixInvert(nullptr, decoded.pix.get()));
        if (inverted) {
            reading.text += "\n" + readOnce(inverted.get());
        }
    }
    reading.problem = decoded.problem;
    if (deadline.passed) {
        reading.problem = "Reading the picture took longer than " +
                          std::to_string(settings_.timeBudgetMs) +
                          " ms; the text recognised until then was kept.";
    }
    return reading;
}

RecognitionEngine tesseractEngine(const RecognitionSettings& settings,
                                  const std::string& dataFolder) {
    return {TesseractRecogniser::version(), [settings, dataFolder] {
                return std::unique_ptr<Recogniser>(
                    std::make_unique<TesseractRecogniser>(settings, dataFolder));
            }};
}

}  // namespace quorvane::picture
