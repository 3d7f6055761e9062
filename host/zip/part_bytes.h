#pragma once
// The inflated bytes of one part, in a buffer that the readers fill and the XML parser then
// works on in place (so it is mutable).

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace quorvane::host {

class PartBytes {
  public:
    PartBytes() = default;
    // Room for `capacity` bytes, none of them in use yet. Throws ReadError when memory is short.
    static PartBytes withCapacity(std::size_t capacity);
    // A copy of bytes: of a part to be walked twice, or of bytes from elsewhere (tests).
    static PartBytes copyOf(std::string_view bytes);

    char* data() { return data_.get(); }
    const char* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    std::string_view view() const { return {data_.get(), size_}; }

    // Makes room for `capacity` bytes in all, keeping those in use.
    void reserve(std::size_t capacity);
    // The first `size` bytes, at most the capacity, are the part's.
    void resize(std::size_t size);

  private:
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<char, Free> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace quorvane::host
