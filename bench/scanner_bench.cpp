// The address scanner and the address check over the text of the benchmark corpus's slides.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/corpus_deck.h"
#include "extract/address_scanner.h"
#include "extract/email_validation.h"
#include "tests/reference/address_split_reference.h"

namespace {

using namespace quorvane;

class CountingResults : public extract::ResultsList {
  public:
    void append(const std::string&) override { ++count; }
    std::size_t count = 0;
};

// The texts of the text frames of the first decks, as the reader hands them to the scanner.
struct CorpusTexts {
    std::vector<std::string> all;
    std::vector<std::string> withAddresses;  // each gives at least one address on its own
    std::vector<std::string> withoutAt;      // no "@": the scanner's quick way out
    std::vector<std::string> validWords;     // candidate words that are addresses
    std::vector<std::string> invalidWords;   // candidate words that are not
};

std::size_t addressesIn(const std::string& text) {
    extract::SeenAddressesSlot seen;
    seen.put(std::make_shared<extract::SeenAddresses>());
    CountingResults results;
    extract::ScanContext context{seen, results, {}};
    return extract::ScanTextForEmails(text, context).size();
}

const CorpusTexts& corpusTexts() {
    static const CorpusTexts texts = [] {
        constexpr std::size_t kDecks = 50;
        CorpusTexts made;
        for (std::size_t i = 0; i < kDecks; ++i) {
            const bench::CorpusDeck deck = bench::makeCorpusDeck(bench::kDefaultCorpusSeed, i);
            for (const bench::CorpusSlide& slide : deck.slides) {
                for (std::string& text : bench::textFrameTexts(slide)) {
                    if (text.find('@') == std::string::npos) {
                        made.withoutAt.push_back(text);
                    } else if (addressesIn(text) > 0) {
                        made.withAddresses.push_back(text);
                    }
                    for (std::string& word : extract::reference::SplitCandidates(
                             extract::reference::ReplacePunctuation(text))) {
                        (extract::IsValidEmail(word) ? made.validWords : made.invalidWords)
                            .push_back(std::move(word));
                    }
                    made.all.push_back(std::move(text));
                }
            }
        }
        return made;
    }();
    return texts;
}

std::size_t totalBytes(const std::vector<std::string>& texts) {
    std::size_t bytes = 0;
    for (const std::string& text : texts) {
        bytes += text.size();
    }
    return bytes;
}

// One iteration scans every text once with a fresh dictionary, as a run over those decks would.
void scanTexts(benchmark::State& state, const std::vector<std::string>& texts) {
    std::size_t found = 0;
    for (auto _ : state) {
        extract::SeenAddressesSlot seen;
        seen.put(std::make_shared<extract::SeenAddresses>());
        CountingResults results;
        extract::ScanContext context{seen, results, {}};
        for (const std::string& text : texts) {
            extract::ScanTextForEmails(text, context);
        }
        found = results.count;
        benchmark::DoNotOptimize(found);
    }
    const auto iterations = static_cast<std::int64_t>(state.iterations());
    state.SetBytesProcessed(iterations * static_cast<std::int64_t>(totalBytes(texts)));
    state.SetItemsProcessed(iterations * static_cast<std::int64_t>(texts.size()));
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["addresses"] = static_cast<double>(found);
}

void BM_ScanText_DeckMix(benchmark::State& state) {
    scanTexts(state, corpusTexts().all);
}
void BM_ScanText_WithAddresses(benchmark::State& state) {
    scanTexts(state, corpusTexts().withAddresses);
}
void BM_ScanText_WithoutAt(benchmark::State& state) {
    scanTexts(state, corpusTexts().withoutAt);
}

void checkWords(benchmark::State& state, const std::vector<std::string>& words) {
    for (auto _ : state) {
        for (const std::string& word : words) {
            benchmark::DoNotOptimize(extract::IsValidEmail(word));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(words.size()));
    state.counters["words"] = static_cast<double>(words.size());
}

void BM_IsValidEmail_Valid(benchmark::State& state) {
    checkWords(state, corpusTexts().validWords);
}
void BM_IsValidEmail_Invalid(benchmark::State& state) {
    checkWords(state, corpusTexts().invalidWords);
}

// A long word of many labels that fails only at its end: the pattern's worst case in practice.
void BM_IsValidEmail_LongFailingWord(benchmark::State& state) {
    std::string word = "someone@";
    for (int i = 0; i < state.range(0); ++i) {
        word += "label.";
    }
    word += "x1";
    checkWords(state, {word});
}

BENCHMARK(BM_ScanText_DeckMix);
BENCHMARK(BM_ScanText_WithAddresses);
BENCHMARK(BM_ScanText_WithoutAt);
BENCHMARK(BM_IsValidEmail_Valid);
BENCHMARK(BM_IsValidEmail_Invalid);
BENCHMARK(BM_IsValidEmail_LongFailingWord)->Arg(10)->Arg(100);

}  // namespace
