/*
 * Tests the reading of path lists, one path per line or NUL-separated. readPathList splits an
 * input stream by the chosen separator and drops empty entries. readPathListFile opens a named
 * file, or reads the given standard-input stream for "-", and reports failures as a PathListError
 * that says why.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "inputs/path_list.h"
#include "tests/support/temp_dir.h"

using namespace quorvane::inputs;
using quorvane::testing::TempDir;

namespace {

using namespace std::string_view_literals;

// One table row: a label for failure output, the raw input bytes, the separator to use, and the
// paths expected.
struct ListCase {
    const char* what;
    std::string_view bytes;
    PathSeparator separator;
    std::vector<std::string> paths;
};

// The inputs are string_view literals with "sv" so that embedded NUL bytes survive; a plain const
// char* would end at the first one.
const ListCase kListCases[] = {
    {"empty list", ""sv, PathSeparator::Newline, {}},
    {"empty lines left out",
     "\n\na.pptx\n\n\nwith space.ppt\n\n"sv,
     PathSeparator::Newline,
     {"a.pptx", "with space.ppt"}},
    {"last line without its end", "a.pptx\nlast"sv, PathSeparator::Newline, {"a.pptx", "last"}},
    {"CR LF line ends",
     "a.pptx\r\nb.ppt\r\n\r\nc.odp\r"sv,
     PathSeparator::Newline,
     {"a.pptx", "b.ppt", "c.odp"}},
    {"a CR inside a name stays", "a\rb.pptx\n"sv, PathSeparator::Newline, {"a\rb.pptx"}},
    {"NUL-separated, newline inside a name",
     "new\nline.pptx\0\0b.odp\0"sv,
     PathSeparator::Nul,
     {"new\nline.pptx", "b.odp"}},
    {"NUL-separated keeps a final CR", "a.pptx\r\0b\0"sv, PathSeparator::Nul, {"a.pptx\r", "b"}},
    {"NUL-separated, last entry without its end", "a\0b"sv, PathSeparator::Nul, {"a", "b"}},
};

TEST(ReadPathList, ListsThePathsOfEachKindOfList) {
    for (const ListCase& c : kListCases) {
        std::istringstream in{std::string(c.bytes)};
        EXPECT_EQ(readPathList(in, c.separator), c.paths) << c.what;
    }
}

TEST(ReadPathList, RefusesANulByteInANewlineSeparatedList) {
    // A NUL-separated list read line by line would open a truncated name: refused instead.
    std::istringstream mistaken(std::string("a.pptx\0b.pptx\0"sv));
    // The Newline reader throws NulByteInLine instead of returning any paths.
    EXPECT_THROW(readPathList(mistaken, PathSeparator::Newline), NulByteInLine);
}

TEST(ReadPathListFile, ReadsAFileOrStandardInput) {
    TempDir dir;
    const std::string file = dir.write("list.txt", "a.pptx\r\nb.ppt\n");
    std::istringstream standardInput("from stdin.pptx\n");
    EXPECT_EQ(readPathListFile(file, PathSeparator::Newline, standardInput),
              (std::vector<std::string>{"a.pptx", "b.ppt"}));
    // "-" takes its paths from the stream passed in, not from any file.
    EXPECT_EQ(readPathListFile("-", PathSeparator::Newline, standardInput),
              (std::vector<std::string>{"from stdin.pptx"}));
}

TEST(ReadPathListFile, SaysWhyAListCannotBeRead) {
    TempDir dir;
    const std::string nulList = dir.write("nul.txt", std::string("a\0b\0"sv));
    struct Case {
        std::string list;
        std::string why;
    };
    // Each message must contain the given reason; line numbers count from 1, and a NUL-separated
    // file read as newline-separated fails on its first line.
    const Case cases[] = {
        {(dir.path() / "missing.txt").string(), "No such file or directory"},
        {dir.path().string(), "it is a folder"},
        {nulList, "line 1 holds a NUL byte"},
    };
    std::istringstream standardInput;
    for (const Case& c : cases) {
        try {
            readPathListFile(c.list, PathSeparator::Newline, standardInput);
            // Reached only when no error was thrown.
            ADD_FAILURE() << c.list << " was read";
        } catch (const PathListError& error) {
            EXPECT_NE(std::string(error.what()).find(c.why), std::string::npos)
                << c.list << ": " << error.what();
        }
    }
}

}  // namespace
