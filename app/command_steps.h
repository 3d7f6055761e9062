#pragma once
// The numbered steps of the window's command handlers, one table per handler: the numbers the
// error reports show after "at line ". Support reads the failing step from users' screenshots,
// so a step keeps its number whatever happens to the code around it. Numbers left out belong to
// statements that cannot fail.

namespace quorvane::app {

// "Add PowerPoint File(s)"
namespace add_files_step {
inline constexpr int kShowOpen = 108;
inline constexpr int kSplit = 112;
inline constexpr int kAddOne = 118;
inline constexpr int kAddPicked = 132;
}  // namespace add_files_step

// "Add All PowerPnt File(s) In Folder"
namespace add_folder_step {
inline constexpr int kAskExtension = 100;
inline constexpr int kPickFolder = 104;
inline constexpr int kHourglass = 108;
inline constexpr int kWalk = 112;
inline constexpr int kListFiles = 118;
inline constexpr int kAddFile = 126;
inline constexpr int kDefaultPointer = 130;
}  // namespace add_folder_step

// "Load Sample/Example Files"
namespace samples_step {
inline constexpr int kList = 100;
inline constexpr int kAdd = 104;
inline constexpr int kAsk = 106;
inline constexpr int kOpenFolder = 108;
}  // namespace samples_step

// A drop on the Input list: one pass per dropped path.
namespace drop_step {
inline constexpr int kExamine = 100;
inline constexpr int kWalk = 102;
inline constexpr int kAddFile = 104;
}  // namespace drop_step

// The two "Clear List" buttons and Help: a single step.
inline constexpr int kOnlyStep = 100;

// "Save Results As Text File" and "Save As Comma Delimited Text File"
namespace save_step {
inline constexpr int kShowSave = 114;
inline constexpr int kTakePath = 116;
inline constexpr int kExists = 120;
inline constexpr int kAskOverwrite = 122;
inline constexpr int kHourglass = 128;
inline constexpr int kOpen = 130;
inline constexpr int kWriteRow = 136;   // as text: each row and its line end
inline constexpr int kAppendRow = 136;  // comma-delimited: the rows and their commas
inline constexpr int kCloseText = 140;  // as text: the file put in place
inline constexpr int kWriteLine = 140;  // comma-delimited: the one line
inline constexpr int kCloseLine = 142;  // comma-delimited: the file put in place
inline constexpr int kDefaultPointerText = 142;
inline constexpr int kDefaultPointerLine = 144;
}  // namespace save_step

// "Copy Results To Clipboard"
namespace copy_step {
inline constexpr int kCopy = 106;
inline constexpr int kConfirm = 108;
}  // namespace copy_step

}  // namespace quorvane::app
