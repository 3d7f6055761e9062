/*
 * Wraps a ReadAt function as a libzip function source. libzip sends commands through callback() to
 * the ReadSource it was given, which keeps a position over file size plus padding; reads past the
 * file size come back as zeros. libzip owns the object once the source exists and deletes it on
 * ZIP_SOURCE_FREE, which runs release.
 */
#include "tests/reference/zip_read_source.h"

#include <zip.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>

#include "tests/reference/zip_failure.h"

namespace quorvane::host::reference {
namespace {

class ReadSource {
  public:
    // The source's length is the file's size plus the padding: size 1000 with padding 24 shows
    // libzip 1024 bytes.
    ReadSource(ReadAt readAt, std::uint64_t size, std::uint64_t zeroPadding,
               std::function<void()> release)
        : readAt_(std::move(readAt)),
          fileSize_(size),
          length_(size + zeroPadding),
          release_(std::move(release)) {
        zip_error_init(&error_);
    }
    ReadSource(const ReadSource&) = delete;
    ReadSource& operator=(const ReadSource&) = delete;
    ~ReadSource() {
        zip_error_fini(&error_);
        if (release_) {
            release_();
        }
    }

    // This static entry point recovers the object from the state pointer given at creation.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length,
                                zip_source_cmd_t command) {
        return static_cast<ReadSource*>(state)->handle(data, length, command);
    }

  private:
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
        switch (command) {
            // Opening rewinds, so each open reads from the start.
            case ZIP_SOURCE_OPEN:
                position_ = 0;
                return 0;
            case ZIP_SOURCE_READ:
                return read(static_cast<std::byte*>(data), length);
            case ZIP_SOURCE_CLOSE:
                return 0;
            // Only the size is reported, and it includes the zero padding.
            case ZIP_SOURCE_STAT: {
                auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &error_);
                if (stat == nullptr) {
                    return -1;
                }
                zip_stat_init(stat);
                stat->size = length_;
                stat->valid |= ZIP_STAT_SIZE;
                return sizeof(zip_stat_t);
            }
            // This hands libzip the last error recorded here by a failed command.
            case ZIP_SOURCE_ERROR:
                return zip_error_to_data(&error_, data, length);
            case ZIP_SOURCE_FREE:
                // The object is gone after this line, so nothing may touch a member before
                // returning.
                delete this;
                return 0;
            // The library helper computes the target from the seek arguments, rejecting any
            // position outside 0 to length_ with error_ set.
            case ZIP_SOURCE_SEEK: {
                const zip_int64_t offset =
                    zip_source_seek_compute_offset(position_, length_, data, length, &error_);
                if (offset < 0) {
                    return -1;
                }
                position_ = static_cast<std::uint64_t>(offset);
                return 0;
            }
            case ZIP_SOURCE_TELL:
                return static_cast<zip_int64_t>(position_);
            // This advertises a read-only, seekable source.
            case ZIP_SOURCE_SUPPORTS:
                return ZIP_SOURCE_SUPPORTS_SEEKABLE;
            // Any command outside that set fails with ZIP_ER_OPNOTSUPP.
            default:
                zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
                return -1;
        }
    }

    // Take fileSize_ 1000, length_ 1024, position 990 and 100 wanted: count is min(100, 34) = 34,
    // and fromFile is min(34, 10) = 10. Ten bytes come from the file, 24 zeros follow, and the
    // position ends at 1024. A position at or past length_ gives count 0, which libzip reads as
    // the end.
    zip_int64_t read(std::byte* into, zip_uint64_t wanted) {
        const std::uint64_t count =
            std::min<std::uint64_t>(wanted, position_ < length_ ? length_ - position_ : 0);
        const std::uint64_t fromFile =
            std::min<std::uint64_t>(count, position_ < fileSize_ ? fileSize_ - position_ : 0);
        if (fromFile > 0 &&
            readAt_(position_, std::span(into, static_cast<std::size_t>(fromFile))) != fromFile) {
            // The file was shorter than when it was opened.
            zip_error_set(&error_, ZIP_ER_READ, EIO);
            return -1;
        }
        std::memset(into + fromFile, 0, static_cast<std::size_t>(count - fromFile));
        position_ += count;
        return static_cast<zip_int64_t>(count);
    }

    ReadAt readAt_;
    std::uint64_t fileSize_;
    std::uint64_t length_;
    std::uint64_t position_ = 0;
    zip_error_t error_;
    std::function<void()> release_;
};

}  // namespace

zip_source* makeZipReadSource(ReadAt readAt, std::uint64_t size, std::uint64_t zeroPadding,
                              std::function<void()> release) {
    // Holding the state in a unique_ptr deletes it, and so runs release, if the source cannot be
    // made.
    auto state =
        std::make_unique<ReadSource>(std::move(readAt), size, zeroPadding, std::move(release));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_function_create(&ReadSource::callback, state.get(), &error);
    if (source == nullptr) {
        // The failure is worded before zip_error_fini() clears the record.
        ReadError failure = zipFailure(&error);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    (void)state.release();  // libzip frees it with the source
    return source;
}

}  // namespace quorvane::host::reference
