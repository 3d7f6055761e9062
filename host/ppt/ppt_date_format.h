#pragma once
// The dates and times that date fields of a binary PowerPoint text show. A field names one of
// thirteen formats by number, as the date dialog of PowerPoint lists them; PowerPoint turns
// the number into a pattern of the text's language. This reader shows every text in the
// United States English patterns (strftime notation, where "%-" drops the leading zero):
//
//    0  %-m/%-d/%Y                7/4/2026
//    1  %A, %B %-d, %Y            Saturday, July 4, 2026
//    2  %-d %B %Y                 4 July 2026
//    3  %B %-d, %Y                July 4, 2026
//    4  %-d-%b-%y                 4-Jul-26
//    5  %B %y                     July 26
//    6  %b-%y                     Jul-26
//    7  %-m/%-d/%Y %-I:%M %p      7/4/2026 1:05 PM
//    8  %-m/%-d/%Y %-I:%M:%S %p   7/4/2026 1:05:09 PM
//    9  %H:%M                     13:05
//   10  %H:%M:%S                  13:05:09
//   11  %-I:%M %p                 1:05 PM
//   12  %-I:%M:%S %p              1:05:09 PM
//
// Any other number shows format 0. The names are English whatever the process's locale, so
// the same file gives the same text everywhere.

#include <cstdint>
#include <functional>
#include <string>

namespace quorvane::host {

struct PptDateTime {
    int year = 2000;
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int weekday = 6;  // 0 = Sunday
    int hour = 0;     // 0-23
    int minute = 0;
    int second = 0;
};

// Where "now" comes from for fields that show the current date; tests pass a fixed time.
using PptClock = std::function<PptDateTime()>;

// The local date and time of this moment.
PptDateTime localDateTimeNow();

std::string formatPptDate(std::int32_t formatId, const PptDateTime& when);

}  // namespace quorvane::host
