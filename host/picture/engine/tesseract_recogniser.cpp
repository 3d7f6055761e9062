#include "host/picture/engine/tesseract_recogniser.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/ocrclass.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "host/picture/address_acceptance.h"
#include "host/picture/engine/picture_decode.h"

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
    std::vector<ReadWord> words;
    bool holdsAt = false;
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The recognised lines: their words with the recogniser's confidence, and their boxes.
std::vector<Line> recognisedLines(tesseract::TessBaseAPI& api) {
    std::vector<Line> lines;
    std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
    if (!it || it->Empty(tesseract::RIL_WORD)) {
        return lines;
    }
    do {
        if (lines.empty() || it->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
            Line& line = lines.emplace_back();
            it->BoundingBox(tesseract::RIL_TEXTLINE, &line.left, &line.top, &line.right,
                            &line.bottom);
        }
        std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_WORD));
        if (text) {
            Line& line = lines.back();
            line.words.push_back({text.get(), it->Confidence(tesseract::RIL_WORD)});
            line.holdsAt = line.holdsAt || std::strchr(text.get(), '@') != nullptr;
        }
    } while (it->Next(tesseract::RIL_WORD));
    return lines;
}

std::string joined(const std::vector<ReadWord>& words) {
    std::string text;
    for (const ReadWord& word : words) {
        text += (text.empty() ? "" : " ") + word.text;
    }
    return text;
}

// Text turned by a few degrees reads as garbage. The turn is found on the picture's rows of ink
// (up to 25 degrees either way, on the picture reduced fourfold and then twofold) and undone.
// Null when there is nothing to undo. A picture of two or three lines gives a weaker signal
// than a page, so a lower confidence than Leptonica's default (3) is taken.
PixPtr straightened(Pix* pix) {
    constexpr float kMinConfidence = 1.5f;
    constexpr float kRange = 25.0f;
    PixPtr binary(pixConvertTo1(pix, 130));
    if (!binary) {
        return nullptr;
    }
    float angle = 0;
    float confidence = 0;
    if (pixFindSkewSweepAndSearch(binary.get(), &angle, &confidence, 4, 2, kRange, 1.0f, 0.01f) !=
            0 ||
        confidence < kMinConfidence || std::abs(angle) < 0.5f) {
        return nullptr;
    }
    return PixPtr(
        pixRotate(pix, angle * 3.14159265f / 180.0f, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
}

// The mean difference between neighbouring pixels along every fourth row: under 10 on a plain or
// drawn background with text, 10 to 17 on a noisy scan, over 20 on a photograph's grain.
constexpr double kGrainy = 18.0;
double grain(Pix* pix) {
    const int width = pixGetWidth(pix);
    const int height = pixGetHeight(pix);
    const int wpl = pixGetWpl(pix);
    const l_uint32* data = pixGetData(pix);
    double sum = 0;
    double count = 0;
    for (int y = 0; y < height; y += 4) {
        const l_uint32* line = data + static_cast<std::ptrdiff_t>(y) * wpl;
        for (int x = 1; x < width; ++x) {
            sum += std::abs(static_cast<int>(GET_DATA_BYTE(line, x)) -
                            static_cast<int>(GET_DATA_BYTE(line, x - 1)));
            count += 1;
        }
    }
    return count > 0 ? sum / count : 0;
}

// How sure the recogniser is of a read: the mean confidence of its words of three or more
// letters, weighted by their length; 0 for a read without such words.
double sureness(const std::vector<Line>& lines) {
    double sum = 0;
    double weight = 0;
    for (const Line& line : lines) {
        for (const ReadWord& word : line.words) {
            const auto letters =
                static_cast<double>(std::count_if(word.text.begin(), word.text.end(), [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) != 0;
                }));
            if (letters >= 3) {
                sum += letters * word.confidence;
                weight += letters;
            }
        }
    }
    return weight > 0 ? sum / weight : 0;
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
    // Text on a photograph: one threshold for the whole picture breaks the letters into the
    // grain. Such a picture is smoothed over 3 x 3 pixels and its threshold taken pixel by pixel
    // from the neighbourhood (Sauvola's method) instead; on a picture without grain that would
    // cost small text its detail.
    const bool grainy = settings_.smoothGrain && grain(decoded.pix.get()) > kGrainy;
    if (grainy) {
        if (PixPtr smooth{pixBlockconvGray(decoded.pix.get(), nullptr, 1, 1)}) {
            decoded.pix = std::move(smooth);
        }
    }
    api_->SetVariable("thresholding_method", grainy ? "2" : "0");
    if (settings_.straighten) {
        if (PixPtr straight = straightened(decoded.pix.get())) {
            decoded.pix = std::move(straight);
        }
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
    // A picture turned upside down or on its side reads as garbage the recogniser is unsure
    // of: such a read is tried again turned by half a turn, then by a quarter either way, and
    // the read the recogniser is clearly surer of kept (a turn it is sure of ends the trying).
    constexpr double kTryTurnsBelow = 50;
    constexpr double kSureEnough = 75;
    constexpr double kClearlySurer = 10;
    PixPtr turned;
    double best = sureness(lines);
    if (settings_.tryQuarterTurns && best < kTryTurnsBelow) {
        for (const int quarters : {2, 1, 3}) {
            if (deadline->passed || best >= kSureEnough) {
                break;
            }
            PixPtr candidate(pixRotateOrth(pix, quarters));
            if (!candidate) {
                continue;
            }
            recognise(candidate.get());
            std::vector<Line> read = recognisedLines(*api_);
            api_->Clear();
            const double score = sureness(read);
            if (score > best + kClearlySurer) {
                best = score;
                lines = std::move(read);
                turned = std::move(candidate);
            }
        }
        if (turned) {
            pix = turned.get();
        }
    }
    const int width = pixGetWidth(pix);
    const int height = pixGetHeight(pix);
    std::string text;
    for (const Line& line : lines) {
        if (!line.holdsAt) {
            text += joined(line.words) + "\n";
            continue;
        }
        // The line with a margin of half its height, read again alone at `scale`.
        const auto again = [&](float scale) {
            std::vector<ReadWord> read;
            if (deadline->passed) {
                return read;
            }
            const int margin = std::max(4, (line.bottom - line.top) / 2);
            const int left = std::max(0, line.left - margin);
            const int top = std::max(0, line.top - margin);
            Box* box = boxCreate(left, top, std::min(width, line.right + margin) - left,
                                 std::min(height, line.bottom + margin) - top);
            PixPtr cut(pixClipRectangle(pix, box, nullptr));
            boxDestroy(&box);
            PixPtr larger(cut ? pixScale(cut.get(), scale, scale) : nullptr);
            if (larger) {
                api_->SetPageSegMode(tesseract::PSM_SINGLE_LINE);
                recognise(larger.get());
                for (Line& words : recognisedLines(*api_)) {
                    read.insert(read.end(), words.words.begin(), words.words.end());
                }
                api_->Clear();
                api_->SetPageSegMode(
                    static_cast<tesseract::PageSegMode>(settings_.pageSegmentation));
            }
            return read;
        };
        const auto minimum = static_cast<float>(settings_.minAddressConfidence);
        std::vector<ReadWord> second = again(2.0f);
        // Both reads lost the '_' or '.' between names: a third, alone at the picture's own
        // scale, often keeps it.
        if (onlyCutShort(line.words, second)) {
            std::vector<ReadWord> third = again(1.0f);
            if (!onlyCutShort(third, {})) {
                second = std::move(third);
            }
        }
        text += acceptedLine(line.words, second, minimum) + "\n";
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
