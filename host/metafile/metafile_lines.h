#pragma once
// Joins the pieces of text a metafile draws into the lines a person reads: writers draw one
// line in several records (a run per format or per word, an address in two pieces), and a
// table row's cells on one baseline.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::host {

// One text record as drawn: its text (UTF-8), where it is drawn in the picture's logical
// units, and how far its characters advance when the record says so.
struct DrawnText {
    std::string text;
    double x = 0;
    double y = 0;
    // Where the piece ends (x plus its characters' advances), when the record gives them and
    // the piece is drawn from its left edge.
    std::optional<double> endX{};
    std::size_t characters = 0;
    // Drawn at the current position (TA_UPDATECP): right after the previous piece.
    bool continuesPrevious = false;
};

// Collects pieces in drawing order and gives the joined lines. A piece on the previous one's
// baseline (equal y) and not to its left continues its line: with nothing between them when
// it starts where the previous piece ends (within half the line's average character advance,
// as the pieces' advances give it), otherwise after one space. Any other piece starts a new line.
// Lines of white space only are dropped.
class MetafileLines {
  public:
    void add(DrawnText piece);
    // Bytes of text held, for the caller's cap.
    std::size_t bytes() const { return bytes_; }
    std::vector<std::string> finish();

  private:
    void closeLine();

    std::vector<std::string> lines_;
    std::string line_;
    std::optional<DrawnText> last_;
    // The character advances the line's pieces recorded, and how many characters they cover.
    double lineAdvance_ = 0;
    std::size_t lineCharacters_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace quorvane::host
