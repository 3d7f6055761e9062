#pragma once
// The numbered steps of the guarded handlers, one table per handler. These are the numbers the
// error reports show after "at line " (with the handler's location, application_error.h).
// Users send screenshots of those reports and support reads the failing step from them, so a
// step keeps its number whatever happens to the code around it. Numbers left out of a table
// belong to statements that cannot fail: the ends of loops and tests of values already read.

namespace quorvane::extract {

// PushButton8_Click: the extraction run behind "Start Extracting".
namespace run_step {
inline constexpr int kStart = 100;
inline constexpr int kHourglass = 102;
inline constexpr int kCheckInputRows = 104;
inline constexpr int kCheckHost = 106;
inline constexpr int kNewDictionary = 108;
inline constexpr int kTakeRows = 110;
inline constexpr int kReadRow = 112;
inline constexpr int kReadFile = 114;
inline constexpr int kReleaseDictionary = 124;
inline constexpr int kShowDone = 126;
inline constexpr int kShowHostOpen = 128;
inline constexpr int kShowNoFiles = 130;
inline constexpr int kDefaultPointer = 132;
}  // namespace run_step

// DoItByFile: the presentation text reader, once per file.
namespace reader_step {
inline constexpr int kCreate = 100;
inline constexpr int kAttach = 102;
inline constexpr int kShow = 104;
inline constexpr int kOpen = 106;
inline constexpr int kSlideCount = 108;
inline constexpr int kShapeCount = 110;
inline constexpr int kHasTextFrame = 112;
inline constexpr int kReadText = 114;
inline constexpr int kReadIncluded = 116;  // the wider reading's texts of a slide
inline constexpr int kScan = 120;
inline constexpr int kQuit = 126;
}  // namespace reader_step

}  // namespace quorvane::extract
