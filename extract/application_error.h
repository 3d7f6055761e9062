#pragma once
// How a guarded handler reports an unexpected failure: the "Application Error" report with the
// handler's location and the number of the step that failed. How the report reaches the user is
// up to the caller: the window shows a dialog, the batch command prints, tests record.

#include <string>
#include <string_view>

#include "extract/contact_addresses.h"

namespace quorvane::extract {

inline constexpr std::string_view kApplicationErrorTitle = "Application Error";

// Location strings of the guarded handlers. They read as they do because they name the program's
// original project and build date ("Tallisk11/7/2013"), then the module and the handler, with a
// trailing space before "at line ". Users and support quote them from the reports, so they stay
// exactly as they were, however the code is arranged now.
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

class ErrorReporter {
  public:
    virtual ~ErrorReporter() = default;
    // ShowApplicationError: returns when the user has dismissed the report.
    virtual void showApplicationError(std::string_view location, int step,
                                      std::string_view description) = 0;
};

}  // namespace quorvane::extract
