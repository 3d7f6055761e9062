#pragma once
// libzip's failures worded for the user, for everything that reads a package through libzip.

#include "host/model/read_error.h"

struct zip_error;  // libzip's error record (zip_error_t)

namespace quorvane::host::reference {

ReadError zipFailure(zip_error* error);

}  // namespace quorvane::host::reference
