/*
 * Tests for the folder walk, the folder file listing and the wildcard matcher, each built on a
 * fresh TempDir tree. CollectSubfolders takes a list of folder paths that end in "/" and appends
 * the subfolders it finds to that same list, walking breadth first; an optional callback runs
 * while it works, and an optional reporter receives folders whose listing fails. ListFolderFiles
 * returns sorted plain-file names that match a pattern, and matchesWildcard is the matcher behind
 * that pattern.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "inputs/folder_walk.h"
#include "tests/support/temp_dir.h"

using namespace quorvane::inputs;
using quorvane::testing::TempDir;
namespace fs = std::filesystem;

namespace {

// Cuts the temporary root off the front of each path by length alone, so every folder passed in
// must start with that root.
std::vector<std::string> relative(const std::vector<std::string>& folders, const TempDir& dir) {
    std::vector<std::string> result;
    const std::string root = dir.path().string();
    for (const auto& folder : folders) {
        result.push_back(folder.substr(root.size()));
    }
    return result;
}

}  // namespace

TEST(CollectSubfolders, WalksLevelByLevelGroupedByParent) {
    TempDir dir;
    dir.write("A/a1", "");
    dir.write("A/C/c1", "");
    dir.write("A/B/b1", "");
    dir.write("A/B/D/d1", "");
    dir.write("A/C/E/F/f1", "");
    dir.write("A/.hidden/h1", "");  // hidden folders are not entered
    // The link points back to A, so following it would loop without end; it must not appear among
    // the results.
    fs::create_directory_symlink(dir.path() / "A", dir.path() / "A/B/loop");  // nor links

    std::vector<std::string> folders{dir.path().string() + "/A/"};
    int pumps = 0;
    CollectSubfolders(folders, true, [&] { ++pumps; });
    // B comes before C although C was written first, so each parent's children are sorted by name;
    // D follows C because a whole level is finished before the next one starts.
    EXPECT_EQ(relative(folders, dir), (std::vector<std::string>{"/A/", "/A/B/", "/A/C/", "/A/B/D/",
                                                                "/A/C/E/", "/A/C/E/F/"}));
    EXPECT_GT(pumps, 0);

    std::vector<std::string> oneLevel{dir.path().string() + "/A/"};
    // Passing false lists only the children of the folders already in the list, with no deeper
    // descent.
    CollectSubfolders(oneLevel, false);
    EXPECT_EQ(relative(oneLevel, dir), (std::vector<std::string>{"/A/", "/A/B/", "/A/C/"}));
}

// Once for each folder listed and once for each entry, so a walk over empty folders still lets
// the window handle events.
TEST(CollectSubfolders, PumpsEventsForEveryFolderEvenAnEmptyOne) {
    TempDir dir;
    fs::create_directories(dir.path() / "A/B");
    dir.write("A/a1", "");
    std::vector<std::string> folders{dir.path().string() + "/A/"};
    int pumps = 0;
    CollectSubfolders(folders, true, [&] { ++pumps; });
    // A listed, its two entries, B listed, B appended.
    EXPECT_EQ(pumps, 5);
}

TEST(CollectSubfolders, DeepTreesDoNotExhaustTheStack) {
    TempDir dir;
    std::string path = dir.path().string();
    for (int level = 0; level < 1000; ++level) {
        path += "/d";
    }
    fs::create_directories(path);
    std::vector<std::string> folders{dir.path().string() + "/"};
    CollectSubfolders(folders, true);
    // The walk is done without recursion: 1000 nested "d" folders plus the root give 1001 entries.
    EXPECT_EQ(folders.size(), 1001u);
}

TEST(CollectSubfolders, FailingListingLeavesTheListOrIsReportedAndSkipped) {
    TempDir dir;
    dir.write("A/B/b1", "");
    std::vector<std::string> folders{dir.path().string() + "/A/", dir.path().string() + "/gone/"};
    const auto before = folders;
    // With no reporter, the missing "/gone/" folder throws, and the list keeps exactly the entries
    // it started with.
    EXPECT_THROW(CollectSubfolders(folders, true), fs::filesystem_error);
    EXPECT_EQ(folders, before);

    std::vector<std::string> reported;
    CollectSubfolders(folders, true, {}, [&](const std::string& folder, const std::string&) {
        reported.push_back(folder);
    });
    EXPECT_EQ(reported, (std::vector<std::string>{dir.path().string() + "/gone/"}));
    // The reported folder stays in the list, and A's subfolder is appended after both of the
    // starting entries.
    EXPECT_EQ(relative(folders, dir), (std::vector<std::string>{"/A/", "/gone/", "/A/B/"}));
}

TEST(ListFolderFiles, ListsMatchingPlainFilesOnly) {
    TempDir dir;
    dir.write("f/b.PPTX", "");
    dir.write("f/a.pptx", "");
    dir.write("f/.hidden.pptx", "");
    dir.write("f/noext", "");
    dir.write("f/c.ppt", "");
    dir.write("f/sub.pptx/inner", "");  // a folder is never listed
    const std::string folder = dir.path().string() + "/f";
    // Names come back in byte order, so ".hidden.pptx" sorts first; hidden files are listed even
    // though hidden folders are not entered, and "*.*" also matches a name with no dot.
    EXPECT_EQ(ListFolderFiles(folder, "*.*"),
              (std::vector<std::string>{".hidden.pptx", "a.pptx", "b.PPTX", "c.ppt", "noext"}));
    // A trailing slash on the folder changes nothing, and the extension is matched without regard
    // to case.
    EXPECT_EQ(ListFolderFiles(folder + "/", "*.pptx"),
              (std::vector<std::string>{".hidden.pptx", "a.pptx", "b.PPTX"}));
    // No name here has two dots in a row, so nothing matches.
    EXPECT_TRUE(ListFolderFiles(folder, "*..pptx").empty());
}

TEST(ListFolderFiles, FolderThatIsNotThereHasNoFiles) {
    TempDir dir;
    EXPECT_TRUE(ListFolderFiles(dir.path().string() + "/none", "*.*").empty());
    dir.write("file", "");
    // A missing folder just gives no files, but a path that names a file throws.
    EXPECT_THROW(ListFolderFiles(dir.path().string() + "/file", "*.*"), fs::filesystem_error);
}

TEST(Wildcard, MatchesLikeTheFileDialogs) {
    EXPECT_TRUE(matchesWildcard("Deck.PPTX", "*.pptx"));
    EXPECT_TRUE(matchesWildcard("noext", "*.*"));
    // "?" stands for exactly one character, so "ab.ppt" fails "?.ppt".
    EXPECT_TRUE(matchesWildcard("a.ppt", "?.p*"));
    EXPECT_FALSE(matchesWildcard("a.pptx", "*.ppt"));
    EXPECT_FALSE(matchesWildcard("ab.ppt", "?.ppt"));
    EXPECT_TRUE(matchesWildcard("x..ppt", "*..ppt"));
    // Long names against patterns with many stars; these expectations check only that the match is
    // refused.
    EXPECT_FALSE(matchesWildcard(std::string(5000, 'a'), std::string(50, '*') + "b"));
    EXPECT_FALSE(matchesWildcard(std::string(255, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*b"));
    // Only "*" and "?" are wildcards, in the pattern; in a name every character is itself.
    EXPECT_TRUE(matchesWildcard("*x.ppt", "*.ppt"));
    EXPECT_TRUE(matchesWildcard("?.ppt", "*.ppt"));
    EXPECT_TRUE(matchesWildcard("deck[1].ppt", "deck[1].*"));
    EXPECT_FALSE(matchesWildcard("deck1.ppt", "deck[1].*"));
    EXPECT_TRUE(matchesWildcard("a\\b.ppt", "a\\b.*"));
}
