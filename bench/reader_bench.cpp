// Our presentation reader on one corpus deck held in memory, and one slide part taken apart:
// inflating it, parsing its XML, and walking the parsed tree for shapes and text.

#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>
#include <span>
#include <string>

#include <pugixml.hpp>

#include "bench/corpus_deck.h"
#include "host/ooxml/ooxml_slide.h"
#include "host/reader/presentation_reader.h"
#include "host/xml/xml_stream_walker.h"
#include "host/zip/zip_package.h"
#include "tests/reference/xml_tree_walker.h"

namespace {

using namespace quorvane;

// The second slide: a content slide with a title, bullets and a slide number.
constexpr const char* kSlidePart = "ppt/slides/slide2.xml";

std::span<const std::byte> bytesOf(const std::string& text) {
    return std::as_bytes(std::span<const char>(text.data(), text.size()));
}

const bench::CorpusDeck& firstDeck() {
    static const bench::CorpusDeck deck = bench::makeCorpusDeck(bench::kDefaultCorpusSeed, 0);
    return deck;
}

const std::string& firstPptx() {
    static const std::string bytes = bench::writeCorpusPptx(firstDeck());
    return bytes;
}

void readDeck(benchmark::State& state, const std::string& bytes) {
    std::size_t shapes = 0;
    for (auto _ : state) {
        host::Presentation deck = host::readPresentationBytes(bytesOf(bytes));
        shapes = 0;
        for (const host::Slide& slide : deck.slides) {
            shapes += slide.shapes.size();
        }
        benchmark::DoNotOptimize(shapes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(bytes.size()));
    state.counters["deck_KB"] = static_cast<double>(bytes.size()) / 1024.0;
    state.counters["slides"] = static_cast<double>(firstDeck().slides.size());
    state.counters["shapes"] = static_cast<double>(shapes);
}

void BM_ReadDeck_Pptx(benchmark::State& state) {
    readDeck(state, firstPptx());
}

// The same deck without its pictures: the reader never inflates media, so both take the same time.
void BM_ReadDeck_PptxWithoutPictures(benchmark::State& state) {
    static const std::string bytes = [] {
        bench::CorpusDeck deck = firstDeck();
        for (bench::CorpusSlide& slide : deck.slides) {
            slide.pictureBytes.clear();
        }
        return bench::writeCorpusPptx(deck);
    }();
    readDeck(state, bytes);
}

void BM_ReadDeck_Ppt(benchmark::State& state) {
    static const std::string bytes = bench::writeCorpusPpt(firstDeck());
    readDeck(state, bytes);
}

// Caps left at their defaults but for the whole-file budget, which many iterations over one
// open package would otherwise exhaust.
host::ReadLimits benchLimits() {
    host::ReadLimits limits;
    limits.maxTotalBytes = std::numeric_limits<std::uint64_t>::max();
    return limits;
}

void BM_OpenPackage(benchmark::State& state) {
    const host::ReadLimits limits = benchLimits();
    for (auto _ : state) {
        host::ZipPackage package = host::ZipPackage::openBuffer(bytesOf(firstPptx()), limits);
        benchmark::DoNotOptimize(package.hasPart(kSlidePart));
    }
}

void BM_SlidePart_Inflate(benchmark::State& state) {
    const host::ReadLimits limits = benchLimits();
    host::ZipPackage package = host::ZipPackage::openBuffer(bytesOf(firstPptx()), limits);
    std::size_t size = 0;
    for (auto _ : state) {
        std::optional<host::PartBytes> part = package.readPart(kSlidePart);
        size = part->size();
        benchmark::DoNotOptimize(part->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(size));
    state.counters["part_bytes"] = static_cast<double>(size);
}

std::string inflatedSlidePart() {
    host::ZipPackage package = host::ZipPackage::openBuffer(bytesOf(firstPptx()), benchLimits());
    return std::string(package.readPart(kSlidePart)->view());
}

// pugixml alone, with the options the reference tree walker parses with. The parse works in place,
// so each iteration starts from a fresh copy of the bytes; the copy is a small share of the time.
void BM_SlidePart_ParseXml(benchmark::State& state) {
    const std::string xml = inflatedSlidePart();
    std::string buffer(xml.size(), '\0');
    constexpr unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    for (auto _ : state) {
        std::memcpy(buffer.data(), xml.data(), xml.size());
        pugi::xml_document document;
        pugi::xml_parse_result result = document.load_buffer_inplace(buffer.data(), buffer.size(),
                                                                     options, pugi::encoding_auto);
        benchmark::DoNotOptimize(result.status);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(xml.size()));
}

// Everything the reader does for one slide: inflate, tokenize, walk.
void BM_SlidePart_All(benchmark::State& state) {
    const host::ReadLimits limits = benchLimits();
    host::ZipPackage package = host::ZipPackage::openBuffer(bytesOf(firstPptx()), limits);
    for (auto _ : state) {
        host::XmlStreamWalker walker(std::move(*package.readPart(kSlidePart)), kSlidePart, limits);
        host::Slide slide = host::readOoxmlSlide(walker, limits);
        benchmark::DoNotOptimize(slide.shapes.data());
    }
}

// Inflating the slide part and visiting every element, with the streaming walker and with the
// reference walker over a pugixml tree (which the readers no longer run over).
template <class Walker>
void BM_SlidePart_WalkEveryElement(benchmark::State& state) {
    const host::ReadLimits limits = benchLimits();
    host::ZipPackage package = host::ZipPackage::openBuffer(bytesOf(firstPptx()), limits);
    for (auto _ : state) {
        Walker walker(std::move(*package.readPart(kSlidePart)), kSlidePart, limits);
        std::uint64_t elements = 0;
        while (walker.next()) {
            ++elements;
        }
        benchmark::DoNotOptimize(elements);
    }
}

BENCHMARK(BM_ReadDeck_Pptx)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDeck_PptxWithoutPictures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadDeck_Ppt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenPackage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlidePart_Inflate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlidePart_ParseXml)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlidePart_All)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlidePart_WalkEveryElement<host::XmlStreamWalker>)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlidePart_WalkEveryElement<host::reference::XmlTreeWalker>)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
