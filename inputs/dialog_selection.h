#pragma once
// What an open dialog answers, in the one text that "Add PowerPoint File(s)" reads: empty when
// the user cancelled, the full path when one file was picked, and for several files the folder,
// then each name, separated by NUL characters.

#include <string>
#include <vector>

namespace quorvane::inputs {

// The picked full paths in that form. Picks from several folders (a dialog's search or recent
// views) are given under the folder they share, with each name's own subfolders kept, so every
// row still ends up as the pick's full path.
std::string dialogFileName(const std::vector<std::string>& picks);

// The paths a dialog's text stands for, in the dialog's order: one path as given; otherwise the
// folder joined to each name, with the root folder's separator never doubled.
std::vector<std::string> pathsOfDialogFileName(const std::string& fileName);

}  // namespace quorvane::inputs
