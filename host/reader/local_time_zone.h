#pragma once
// libzip turns the DOS time of every zip entry it reads into a time_t with mktime(), and glibc's
// mktime() stats /etc/localtime on every call while TZ is unset: about a hundred system calls
// per deck. Naming the same zone explicitly lets glibc keep what it has read.

namespace quorvane::host {

// Sets TZ to the system's zone file unless it is set; a TZ the user chose, even an empty one, is
// left alone. Call it first thing in main(), before any thread starts, as setenv() is not safe
// while other threads read the environment.
void nameLocalTimeZone();

}  // namespace quorvane::host
