/*
 * Points TZ at /etc/localtime only while TZ is unset.
 */
#include "host/reader/local_time_zone.h"

#include <cstdlib>

namespace quorvane::host {

void nameLocalTimeZone() {
    setenv("TZ", ":/etc/localtime", 0);
}

}  // namespace quorvane::host
