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
// further right, nothing at all when it starts another line.
std::optional<std::string> glue(const DrawnText& previous, const DrawnText& next) {
    if (next.continuesPrevious) {
        return std::string();
    }
    if (!(next.y == previous.y) || next.x < previous.x) {
        return std::nullopt;
    }
    if (previous.endX && previous.characters > 0) {
        const double advance =
            (*previous.endX - previous.x) / static_cast<double>(previous.characters);
        if (std::fabs(next.x - *previous.endX) <= std::max(std::fabs(advance) / 2, 1.0)) {
            return std::string();
        }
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
        between = glue(*last_, piece);
    }
    if (!between) {
        closeLine();
    } else {
        line_ += *between;
        bytes_ += between->size();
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
