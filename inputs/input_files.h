#pragma once
// Turns the paths a user gives (on a command line, dropped on a window) into the files to read,
// as the Input list holds them: a file as given, a folder as its whole tree, breadth-first, with
// names starting with "~" left out (the lock files an office application leaves beside an open
// document). Which of a folder's files are presentations is decided when they are read
// (extract/listed_file.h): it takes their first bytes, and reading those belongs on the threads
// that read the files, not here.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "inputs/folder_walk.h"

namespace quorvane::inputs {

struct InputFile {
    std::string path;
    // Found by walking a folder: read only when its content is a presentation.
    bool fromFolder = false;
};

// A folder and a name in it joined into a path with one separator between them.
std::string joinFolderAndName(const std::string& folder, const std::string& name);

// The files of a folder's whole tree whose names match the pattern (see matchesWildcard),
// breadth-first, names starting with "~" left out. Folders that cannot be listed are told to
// onFailure, once each, and left out; pump is called as folders are listed.
std::vector<std::string> folderTreeFiles(const std::string& folder, const std::string& pattern,
                                         const ListingErrorHandler& onFailure,
                                         const EventPump& pump = {});

// What a walk of a folder's tree tells as it goes; every part is optional.
struct TreeWalkReports {
    // A folder whose subfolders could not be listed: nothing below it is walked.
    ListingErrorHandler subfoldersFailed;
    // A folder whose files could not be listed.
    ListingErrorHandler filesFailed;
    EventPump pump;
    // How many folders and matching files have been found so far.
    std::function<void(std::size_t folders, std::size_t files)> progress;
};

// The same, each kind of failure told apart.
std::vector<std::string> folderTreeFiles(const std::string& folder, const std::string& pattern,
                                         const TreeWalkReports& reports);

// Folders that cannot be listed are told to onFailure and left out; the rest of the walk goes on.
// pump, when given, is called while folders are listed, so a window stays responsive.
std::vector<InputFile> expandInputs(const std::vector<std::string>& paths,
                                    const ListingErrorHandler& onFailure,
                                    const EventPump& pump = {});

}  // namespace quorvane::inputs
