#pragma once
// The dates and times that automatic date fields show: the moment the deck is read, in one of
// thirteen formats, as the date dialog of PowerPoint lists them. A binary PowerPoint field names
// its format by number (below); an Office Open XML field by its type, "datetime1" to
// "datetime13" for the numbers 0 to 12. PowerPoint turns the format into a pattern of the text's
// language; the readers show every text in the United States English patterns (strftime
// notation, where "%-" drops the leading zero):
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

struct FieldDateTime {
    int year = 2000;
    int month = 1;    // 1-12
    int day = 1;      // 1-31
    int weekday = 6;  // 0 = Sunday
    int hour = 0;     // 0-23
    int minute = 0;
    int second = 0;
};

// Where "now" comes from for fields that show the current date; tests pass a fixed time.
using FieldClock = std::function<FieldDateTime()>;

// The local date and time of this moment.
FieldDateTime localDateTimeNow();

// `when` in format `formatId` (0 to 12).
std::string formatDateField(std::int32_t formatId, const FieldDateTime& when);

}  // namespace quorvane::host
