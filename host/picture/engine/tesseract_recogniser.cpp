#include "host/picture/engine/tesseract_recogniser.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "host/picture/engine/picture_decode.h"
#include "host/picture/recognised_text_cleanup.h"

// The OpenMP runtime's own interface; declared here so that no OpenMP header is needed.
extern "C" void omp_set_max_active_levels(int levels);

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

struct Line {
    std::string text;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The recognised lines with their boxes, for the lines to confirm.
std::vector<Line> recognisedLines(tesseract::TessBaseAPI& api) {
    std::vector<Line> lines;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it || it->Empty(tesseract::RIL_TEXTLINE)) {
        return lines;
    }
    do {
        Line line;
        std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
        line.text = text ? text.get() : "";
        while (!line.text.empty() && (line.text.back() == '\n' || line.text.back() == ' ')) {
            line.text.pop_back();
        }
        it->BoundingBox(tesseract::RIL_TEXTLINE, &line.left, &line.top, &line.right, &line.bottom);
        lines.push_back(std::move(line));
    } while (it->Next(tesseract::RIL_TEXTLINE));
    return lines;
}

// A word as far as an address can reach: brackets and punctuation around it, which the two
// reads often see differently, do not count.
std::string addressPart(std::string word) {
    const auto inAddress = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-' || c == '+' || c == '%' || c == '@';
    };
    while (!word.empty() && (!inAddress(word.back()) || word.back() == '.')) {
        word.pop_back();
    }
    std::size_t start = 0;
    while (start < word.size() && (!inAddress(word[start]) || word[start] == '.')) {
        ++start;
    }
    return word.substr(start);
}

// The words holding '@' of a cleaned line, as far as an address can reach.
std::vector<std::string> addressWords(const std::string& line) {
    std::vector<std::string> words;
    const std::string cleaned = cleanRecognisedText(line);
    std::size_t at = 0;
    while (at < cleaned.size()) {
        const std::size_t end = std::min(cleaned.find_first_of(" \r", at), cleaned.size());
        std::string word = cleaned.substr(at, end - at);
        if (word.find('@') != std::string::npos) {
            words.push_back(addressPart(std::move(word)));
        }
        at = end + 1;
    }
    return words;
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
    // Debian's libtesseract is built with OpenMP and runs parts of its recognition on a pool of
    // threads; the run's own worker threads keep the cores busy already, and on two cores a
    // text-dense picture takes several times the CPU. No parallel region of this thread becomes
    // active. (The runtime's thread limit cannot be used: it is read from OMP_THREAD_LIMIT when
    // the runtime loads, and Qt Core loads it before main() through libb2.)
    omp_set_max_active_levels(0);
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
    if (settings_.confirmAddressLines) {
        reading.text = confirmedText(decoded.pix.get(), &deadline);
    } else {
        reading.text = readOnce(decoded.pix.get());
    }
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

std::string TesseractRecogniser::confirmedText(Pix* pix, void* deadlineData) {
    auto* deadline = static_cast<Deadline*>(deadlineData);
    const auto recognise = [&](Pix* picture) {
        api_->SetImage(picture);
        tesseract::ETEXT_DESC monitor;
        monitor.cancel = cancelPastDeadline;
        monitor.cancel_this = deadline;
        api_->Recognize(&monitor);
    };
    recognise(pix);
    std::vector<Line> lines = recognisedLines(*api_);
    api_->Clear();
    const int width = pixGetWidth(pix);
    const int height = pixGetHeight(pix);
    std::string text;
    for (Line& line : lines) {
        const std::vector<std::string> first = addressWords(line.text);
        if (!first.empty() && !deadline->passed) {
            // The line with a margin of half its height, at twice the scale, as one line.
            const int margin = std::max(4, (line.bottom - line.top) / 2);
            const int left = std::max(0, line.left - margin);
            const int top = std::max(0, line.top - margin);
            Box* box = boxCreate(left, top, std::min(width, line.right + margin) - left,
                                 std::min(height, line.bottom + margin) - top);
            PixPtr cut(pixClipRectangle(pix, box, nullptr));
            boxDestroy(&box);
            PixPtr larger(cut ? pixScale(cut.get(), 2.0f, 2.0f) : nullptr);
            std::vector<std::string> second;
            if (larger) {
                api_->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
                recognise(larger.get());
                std::unique_ptr<char[]> again(api_->GetUTF8Text());
                second = addressWords(again ? again.get() : "");
                api_->Clear();
                api_->SetPageSegMode(
                    static_cast<tesseract::PageSegMode>(settings_.pageSegmentation));
            }
            // Only the addresses both reads agree on stay; the line's other words stay as read.
            std::string kept;
            const std::string cleaned = cleanRecognisedText(line.text);
            std::size_t at = 0;
            while (at < cleaned.size()) {
                const std::size_t end = std::min(cleaned.find_first_of(" \r", at), cleaned.size());
                const std::string word = cleaned.substr(at, end - at);
                if (word.find('@') == std::string::npos ||
                    std::find(second.begin(), second.end(), addressPart(word)) != second.end()) {
                    kept += (kept.empty() ? "" : " ") + word;
                }
                at = end + 1;
            }
            line.text = kept;
        }
        text += line.text + "\n";
    }
    return text;
}

RecognitionEngine tesseractEngine(const RecognitionSettings& settings,
                                  const std::string& dataFolder) {
    return {TesseractRecogniser::version(), [settings, dataFolder] {
                return std::unique_ptr<Recogniser>(
                    std::make_unique<TesseractRecogniser>(settings, dataFolder));
            }};
}

}  // namespace quorvane::picture
