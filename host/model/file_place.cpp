/*
 * Builds a text key from a file's stat data: device, inode and size joined by colons, then the
 * modification time as seconds and nanoseconds.
 */
#include "host/model/file_place.h"

namespace quorvane::host {

std::string filePlaceOf(const struct stat& status) {
    return std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino) + ":" +
           std::to_string(status.st_size) + ":" + std::to_string(status.st_mtim.tv_sec) + "." +
           std::to_string(status.st_mtim.tv_nsec);
}

std::string filePlaceOfDescriptor(int descriptor) {
    struct stat status;
    if (fstat(descriptor, &status) != 0) {
        return {};
    }
    return filePlaceOf(status);
}

}  // namespace quorvane::host
