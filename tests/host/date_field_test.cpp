// The thirteen formats of automatic date fields, which the binary and the Office Open XML
// readers share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/model/date_field.h"

TEST(DateField, FormatsEveryKnownFormat) {
    // The fourth value, 5, goes with "Friday" in the expected texts. The fifth value, hour 0, has
    // to show as 12 AM in the 12-hour formats and as 00 in the 24-hour ones.
    const quorvane::host::FieldDateTime morning{2009, 1, 2, 5, 0, 7, 3};
    const std::vector<std::string> expected{"1/2/2009",
                                            "Friday, January 2, 2009",
                                            "2 January 2009",
                                            "January 2, 2009",
                                            "2-Jan-09",
                                            "January 09",
                                            "Jan-09",
                                            "1/2/2009 12:07 AM",
                                            "1/2/2009 12:07:03 AM",
                                            "00:07",
                                            "00:07:03",
                                            "12:07 AM",
                                            "12:07:03 AM"};
    // The ids 0 to 12 each select the expected text at the same index. The cast matches the
    // std::int32_t id that formatDateField takes.
    for (std::size_t id = 0; id < expected.size(); ++id) {
        EXPECT_EQ(quorvane::host::formatDateField(static_cast<std::int32_t>(id), morning),
                  expected[id]);
    }
    // An id below the range, such as -1, gives the same text as format 0.
    EXPECT_EQ(quorvane::host::formatDateField(-1, morning), "1/2/2009");
    // So does 13, the first id past the thirteen known formats.
    EXPECT_EQ(quorvane::host::formatDateField(13, morning), "1/2/2009");
}
