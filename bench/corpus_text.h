#pragma once
// Plausible slide text for the benchmark corpus: titles, bullet points, sentences with the
// punctuation real decks carry, a little non-ASCII text, contact lines with fictional addresses
// on reserved domains, and words that look like addresses but are not. Everything comes from
// one seeded generator, so the same seed gives the same text on every machine. Addresses planted
// for the wider reading (tables, groups, diagrams, notes, links) sit on subdomains of their own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::bench {

// splitmix64: tiny, fast and fully specified, unlike the standard distributions, whose results
// differ between standard libraries.
class CorpusRandom {
  public:
    explicit CorpusRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    // Uniform enough in [0, bound) for text generation; bound must be positive.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }
    // In [low, high].
    std::size_t between(std::size_t low, std::size_t high) { return low + below(high - low + 1); }
    bool chance(unsigned percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const std::vector<T>& items) {
        return items[below(items.size())];
    }

  private:
    std::uint64_t state_;
};

struct Person {
    std::string first;
    std::string last;
    std::string address;  // as written on the slide
};

class TextMaker {
  public:
    explicit TextMaker(CorpusRandom& random) : random_(random) {}

    std::string title();
    // A bullet point of a few words, no final period.
    std::string bullet();
    // One or two sentences of running text.
    std::string sentence();
    // A person with an address on one of the reserved example domains. Now and then the
    // address carries capitals, as people type them.
    Person person();
    // A shared mailbox (info@, press@, ...), the same few across the corpus.
    std::string sharedMailbox();
    // A line naming the person's address among other words and punctuation.
    std::string contactLine(const Person& who);
    // A line with words holding "@" and "." that are no addresses (handles, versions, paths).
    std::string lookalikeLine();
    // An address planted for the wider reading: a person's on a subdomain named after where it
    // is put ("tables", "notes", ...), so that no text frame of the corpus holds it and a run
    // finds it only when that kind is read.
    std::string plantedAddress(std::string_view place);

  private:
    std::string nounPhrase();
    // Noun phrases joined by verbs and prepositions.
    std::string words(std::size_t phrases);

    CorpusRandom& random_;
};

}  // namespace quorvane::bench
