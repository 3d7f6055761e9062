/*
 * Renders a FieldDateTime as text by interpreting one of thirteen strftime-style patterns itself,
 * with its own English name tables. formatDateField walks the chosen pattern, copies literal
 * characters and hands each conversion letter, with its '-' flag, to appendConversion, which reads
 * the fields of the given time. localDateTimeNow fills that time from the system clock, but any
 * FieldDateTime formats the same way.
 */
#include "host/model/date_field.h"

#include <array>
#include <ctime>
#include <string_view>

namespace quorvane::host {
namespace {

constexpr std::array<std::string_view, 13> kPatterns{
    "%-m/%-d/%Y",
    "%A, %B %-d, %Y",
    "%-d %B %Y",
    "%B %-d, %Y",
    "%-d-%b-%y",
    "%B %y",
    "%b-%y",
    "%-m/%-d/%Y %-I:%M %p",
    "%-m/%-d/%Y %-I:%M:%S %p",
    "%H:%M",
    "%H:%M:%S",
    "%-I:%M %p",
    "%-I:%M:%S %p",
};

constexpr std::array<std::string_view, 12> kMonths{
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

constexpr std::array<std::string_view, 7> kWeekdays{
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};

std::string twoDigits(int value) {
    // Negative values give "00" and larger ones keep their last two digits, so 7 gives "07" and
    // 126 gives "26".
    const int clamped = value < 0 ? 0 : value % 100;
    return {static_cast<char>('0' + clamped / 10), static_cast<char>('0' + clamped % 10)};
}

// A value out of its range (never from the clock, but from a caller) shows as its nearest.
std::string_view nameIn(auto const& names, int index) {
    // Month 0 gives index -1, shown as January; month 13 gives index 12, shown as December.
    const int last = static_cast<int>(names.size()) - 1;
    return names[static_cast<std::size_t>(index < 0 ? 0 : index > last ? last : index)];
}

void appendConversion(std::string& out, char conversion, bool unpadded, const FieldDateTime& when) {
    // Hour 0 gives 12 and hour 13 gives 1, so midnight and noon both show as 12.
    const int hour12 = when.hour % 12 == 0 ? 12 : when.hour % 12;
    const auto number = [&](int value) {
        // With the '-' flag the plain number, otherwise two digits: day 4 gives "4" or "04".
        out += unpadded ? std::to_string(value) : twoDigits(value);
    };
    switch (conversion) {
        case 'Y':
            out += std::to_string(when.year);
            break;
        case 'y':
            out += twoDigits(when.year % 100);
            break;
        case 'm':
            number(when.month);
            break;
        case 'd':
            number(when.day);
            break;
        case 'B':
            out += nameIn(kMonths, when.month - 1);
            break;
        case 'b':
            // The first three letters of the English name: September gives "Sep".
            out += nameIn(kMonths, when.month - 1).substr(0, 3);
            break;
        case 'A':
            out += nameIn(kWeekdays, when.weekday);
            break;
        case 'H':
            number(when.hour);
            break;
        case 'I':
            number(hour12);
            break;
        case 'M':
            number(when.minute);
            break;
        case 'S':
            number(when.second);
            break;
        case 'p':
            out += when.hour < 12 ? "AM" : "PM";
            break;
        default:
            break;
    }
}

}  // namespace

FieldDateTime localDateTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    return FieldDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
}

std::string formatDateField(std::int32_t formatId, const FieldDateTime& when) {
    const bool known = formatId >= 0 && formatId < static_cast<std::int32_t>(kPatterns.size());
    const std::string_view pattern = kPatterns[known ? static_cast<std::size_t>(formatId) : 0];
    std::string out;
    // Pattern 4 for 4 July 2026 appends "4", "-", "Jul", "-" and "26" in turn.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A '%' as the last character has no conversion after it and is copied as text.
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out.push_back(pattern[i]);
            continue;
        }
        // The flag counts only when a letter follows it; i then moves onto that letter, and the
        // loop's increment steps past it.
        const bool unpadded = pattern[i + 1] == '-' && i + 2 < pattern.size();
        i += unpadded ? 2 : 1;
        appendConversion(out, pattern[i], unpadded, when);
    }
    return out;
}

}  // namespace quorvane::host
