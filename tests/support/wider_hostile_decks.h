#pragma once
// Packages that aim at what the wider reading follows besides the slides: masters and layouts
// crowded with shapes, a chart whose cached categories run to a million, embedded packages that
// name themselves or nest 50 deep, and a comment of 64 MB. Each writes its file into DIR and
// prints its path.

#include <string>

namespace quorvane::testing {

void writeWiderHostilePptxDecks(const std::string& dir);
void writeWiderHostileOdpDecks(const std::string& dir);

}  // namespace quorvane::testing
