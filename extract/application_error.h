#pragma once
// How a guarded handler reports an unexpected failure: the "Application Error" report with the
// handler's location and the number of the step that failed. How the report reaches the user is
// up to the caller: the window shows a dialog, the batch command prints, tests record.

#include <string>
#include <string_view>

#include "extract/contact_addresses.h"

namespace quorvane::extract {

inline constexpr std::string_view kApplicationErrorTitle = "Application Error";

// Location strings of the guarded handlers: "in ", the program's tag "Tallisk11/7/2013", a dot,
// the form or module, a dot, the handler, and a space before "at line ". Users quote them from
// the reports and support's scripts match them, so each stays fixed wherever the handler's code
// lives.
namespace location {
inline constexpr std::string_view kSaveAsText = "in Tallisk11/7/2013.Form1.PushButton1_Click ";
inline constexpr std::string_view kSaveCommaDelimited =
    "in Tallisk11/7/2013.Form1.PushButton2_Click ";
inline constexpr std::string_view kAddFiles = "in Tallisk11/7/2013.Form1.PushButton3_Click ";
inline constexpr std::string_view kCopyResults = "in Tallisk11/7/2013.Form1.PushButton4_Click ";
inline constexpr std::string_view kClearInputs = "in Tallisk11/7/2013.Form1.PushButton5_Click ";
inline constexpr std::string_view kAddFolder = "in Tallisk11/7/2013.Form1.PushButton6_Click ";
inline constexpr std::string_view kHelp = "in Tallisk11/7/2013.Form1.PushButton7_Click ";
inline constexpr std::string_view kStartExtracting = "in Tallisk11/7/2013.Form1.PushButton8_Click ";
inline constexpr std::string_view kClearResults = "in Tallisk11/7/2013.Form1.PushButton9_Click ";
inline constexpr std::string_view kLoadSamples = "in Tallisk11/7/2013.Form1.PushButton10_Click ";
inline constexpr std::string_view kDoItByFile = "in Tallisk11/7/2013.Powerpoint.DoItByFile ";
}  // namespace location

// The text of the report: description, CR LF, location, "at line ", the step, two CRs, and the
// request to send a screenshot to the support address.
std::string applicationErrorText(std::string_view location, int step, std::string_view description);

// The description of a failure to read a file, naming the file first:
// Cannot read "<path>": <description>, the description's first letter in lower case unless its
// first word is written in capitals (an abbreviation such as "ZIP").
std::string fileFailureDescription(std::string_view path, std::string_view description);

class ErrorReporter {
  public:
    virtual ~ErrorReporter() = default;
    // ShowApplicationError: returns when the user has dismissed the report.
    virtual void showApplicationError(std::string_view location, int step,
                                      std::string_view description) = 0;
};

}  // namespace quorvane::extract
