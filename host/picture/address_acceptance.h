#pragma once
// Which addresses of a recognised line are kept. A line holding an '@' is read twice: once with
// the whole picture, once cut out at twice the scale as a single line. A false address is a
// bounced mail, and the recogniser's false addresses are garbled or shortened reads of real ones
// ('tarig' for 'tariq', 'nguyen@' where 'nils_nguyen@' lost its underscore), so an address is
// kept when
// - both reads give it, or
// - only one read gives it, the other gives no address that disagrees with it, and the
//   recogniser is sure of its words (their confidence at least minConfidence); where the two
//   reads disagree, the read the recogniser is surer of wins, under the same bound;
// and never when it looks cut short: the word before it ends with '.', '_' or '-', or opens a
// bracket the address closes, or is a bare lower-case word that is no lead-in ("at", "email"):
// the recogniser reads '_' and '.' between names as a gap, and what it leaves is another address.

#include <string>
#include <vector>

namespace quorvane::picture {

struct ReadWord {
    std::string text;
    float confidence = 0;  // 0 to 100, as the recogniser gives it
};

// The line as kept: its words without '@' as the first read gave them (the clean-up applied),
// and in place of its words with '@' the addresses kept.
std::string acceptedLine(const std::vector<ReadWord>& first, const std::vector<ReadWord>& second,
                         float minConfidence);

// Whether the first read gives an address that looks cut short and the second gives none that
// does not: another read may give the whole one.
bool onlyCutShort(const std::vector<ReadWord>& first, const std::vector<ReadWord>& second);

// A word as far as an address can reach: brackets and punctuation around it, which the two
// reads often see differently, do not count.
std::string addressPart(std::string_view word);

}  // namespace quorvane::picture
