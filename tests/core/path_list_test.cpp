#include <gtest/gtest.h>

#include <sstream>

#include "inputs/path_list.h"

using namespace quorvane::inputs;

TEST(ReadPathList, NewlineOrNulSeparatedWithoutEmptyEntries) {
    std::istringstream lines("a.pptx\n\nwith space.ppt\nlast");
    EXPECT_EQ(readPathList(lines, PathSeparator::Newline),
              (std::vector<std::string>{"a.pptx", "with space.ppt", "last"}));

    std::istringstream nul(std::string("new\nline.pptx\0\0b.odp\0", 21));
    EXPECT_EQ(readPathList(nul, PathSeparator::Nul),
              (std::vector<std::string>{"new\nline.pptx", "b.odp"}));

    // A NUL-separated list read line by line would open a truncated name: refused instead.
    std::istringstream mistaken(std::string("a.pptx\0b.pptx\0", 14));
    EXPECT_THROW(readPathList(mistaken, PathSeparator::Newline), NulByteInLine);
}
