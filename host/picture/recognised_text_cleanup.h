#pragma once
// The recogniser's habits, undone before its text reaches the address scanner. It ends lines
// with LF, which the scanner does not take as a word's end; it puts spaces into addresses (after
// a dot, around '@', after '_'); and it reads 'l' as '|'. Every repair only joins or mends the
// pieces of a word that already holds an '@', or a letter between two letters: it can mend an
// address the picture shows, never make one out of text without an '@'.

#include <string>
#include <string_view>

namespace quorvane::picture {

std::string cleanRecognisedText(std::string_view raw);

}  // namespace quorvane::picture
