/*
 * Tests expandInputs, which turns the paths it is given into the list of files to read. Each path
 * is either kept as given or, when it names a folder, replaced by that folder's whole tree, with
 * every file marked fromFolder. Folders that cannot be listed go to the failure callback.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "inputs/input_files.h"
#include "tests/support/temp_dir.h"

using namespace quorvane::inputs;
using quorvane::testing::TempDir;

TEST(ExpandInputs, FilesAsGivenFoldersAsTreesWithoutLockFiles) {
    TempDir dir;
    const std::string root = dir.path().string();
    dir.write("in/b.pptx", "");
    dir.write("in/README", "");  // no extension: still listed, the content decides later
    dir.write("in/~$b.pptx", "");
    dir.write("in/sub/a.odp", "");
    dir.write("in/.hidden/x.pptx", "");
    std::vector<std::string> failures;
    // "named.txt" and "missing" are never created, yet they stay in place, unmarked and
    // unreported; only folders are opened at this stage.
    const auto files = expandInputs(
        {root + "/named.txt", root + "/in//", root + "/missing"},
        [&](const std::string& path, const std::string&) { failures.push_back(path); });

    std::vector<std::string> paths;
    for (const auto& file : files) {
        paths.push_back(file.path.substr(root.size()) + (file.fromFolder ? " (folder)" : ""));
    }
    // The doubled slash collapses, the "~$" lock file and the hidden folder are left out, and the
    // folder's files are sorted and kept where the folder stood.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/named.txt", "/in/README (folder)", "/in/b.pptx (folder)",
                                        "/in/sub/a.odp (folder)", "/missing"}));
    EXPECT_TRUE(failures.empty());
}

TEST(ExpandInputs, AFolderThatCannotBeListedIsToldAndLeftOut) {
    // chmod 0 does not keep root out of a folder, so the test could not fail the listing.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root lists every folder";
    }
    TempDir dir;
    dir.write("in/a.pptx", "");
    dir.write("in/locked/b.pptx", "");
    const std::string locked = dir.path().string() + "/in/locked";
    chmod(locked.c_str(), 0);
    std::vector<std::string> failures;
    const auto files = expandInputs(
        {dir.path().string() + "/in"},
        [&](const std::string& path, const std::string&) { failures.push_back(path); });
    // Permissions are put back before any ASSERT can return early, so TempDir can still delete the
    // folder.
    chmod(locked.c_str(), 0700);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(failures.size(), 1u);
}
