/*
 * Turns a libzip error record into a ReadError. Only the libzip code chooses the case; the system
 * code is read only for I/O failures, where it supplies the operating system's message.
 */
#include "tests/reference/zip_failure.h"

#include <zip.h>

#include <string>
#include <system_error>

#include "host/model/read_failures.h"

namespace quorvane::host::reference {

ReadError zipFailure(zip_error* error) {
    const int code = zip_error_code_zip(error);
    switch (code) {
        case ZIP_ER_NOZIP:
            // Only called for content that starts like a zip: the directory at its end is gone.
            return corruptError("the directory at the end of the zip package is missing");
        case ZIP_ER_INCONS:
            return corruptError("the zip package is inconsistent");
        case ZIP_ER_CRC:
            return corruptError("a part fails its checksum");
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA:
            return corruptError("a compressed part is damaged");
        case ZIP_ER_EOF:
            return corruptError("the file ends too early");
        // A split archive is reported as not being a presentation, not as damage.
        case ZIP_ER_MULTIDISK:
            return notAPresentationError(
                "it is one piece of a zip archive split into several files");
        case ZIP_ER_COMPNOTSUPP:
            return notAPresentationError("it uses a compression method this program does not know");
        // An unsupported encryption, a missing password and a wrong password all read as
        // password-protected.
        case ZIP_ER_ENCRNOTSUPP:
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD:
            return passwordProtectedError();
        // Running out of memory is reported as TooLarge.
        case ZIP_ER_MEMORY:
            return tooLargeError("there is not enough memory");
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_SEEK:
        case ZIP_ER_TELL:
            // These are failures to read the file itself, so the message comes from the errno that
            // libzip keeps as the system code.
            return ReadError(ReadFailure::CannotOpen,
                             "The file cannot be read: " +
                                 std::generic_category().message(zip_error_code_system(error)) +
                                 ".");
        // Any other code is reported as Corrupt, with libzip's own message appended in
        // parentheses.
        default:
            return corruptError(std::string("the zip package cannot be read (") +
                                zip_error_strerror(error) + ")");
    }
}

}  // namespace quorvane::host::reference
