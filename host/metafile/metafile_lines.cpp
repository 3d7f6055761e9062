#include "host/metafile/metafile_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvane::host {
namespace {

bool onlyWhiteSpace(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    });
}

// Nothing when `next` continues `previous` directly, a space when it continues its line
// further right, nothing at all when it starts another line. `advance` is the average
// character advance of the line so far, 0 when no piece of it gave one.
std::optional<std::string> glue(const DrawnText& previous, const DrawnText& next, double advance) {
    if (next.continuesPrevious) {
        return std::string();
    }
    if (!(next.y == previous.y) || next.x < previous.x) {
        return std::nullopt;
    }
    // Writers that place each character themselves leave some room between the advances
    // they record and the next position; a word space is wider than half a character.
    if (previous.endX && advance > 0 &&
        std::fabs(next.x - *previous.endX) <= std::max(advance / 2, 1.0)) {
        return std::string();
    }
    return std::string(" ");
}

}  // namespace

void MetafileLines::add(DrawnText piece) {
    if (piece.text.empty()) {
        return;
    }
    std::optional<std::string> between;
    if (last_) {
        const double advance =
            lineCharacters_ > 0 ? lineAdvance_ / static_cast<double>(lineCharacters_) : 0;
        between = glue(*last_, piece, advance);
    }
    if (!between) {
        closeLine();
        lineAdvance_ = 0;
        lineCharacters_ = 0;
    } else {
        line_ += *between;
        bytes_ += between->size();
    }
    if (piece.endX && piece.characters > 0) {
        lineAdvance_ += std::fabs(*piece.endX - piece.x);
        lineCharacters_ += piece.characters;
    }
    line_ += piece.text;
    bytes_ += piece.text.size();
    last_ = std::move(piece);
}

void MetafileLines::closeLine() {
    if (!line_.empty() && !onlyWhiteSpace(line_)) {
        lines_.push_back(std::move(line_));
    }
    line_.clear();
}

std::vector<std::string> MetafileLines::finish() {
    closeLine();
    last_.reset();
    return std::move(lines_);
}

}  // namespace quorvane::host
