#pragma once

#include <cstddef>

namespace platform {

// Memory taken straight from the system and given straight back (an anonymous mapping), for a large
// buffer a job reads into again and again: the heap would serve it from the free room it holds among
// the blocks it keeps, where it stays the heap's (resident) after it is freed, and a block of its own
// taken afresh each time is new memory the system clears page by page first. Empty, or of a size fixed
// when made; moves, never copies.
class TpageBuffer
{
public:
    TpageBuffer() = default;
    // Throws std::bad_alloc when the system has no room.
    explicit TpageBuffer(std::size_t size);
    ~TpageBuffer();
    TpageBuffer(TpageBuffer&& other) noexcept;
    TpageBuffer& operator=(TpageBuffer&& other) noexcept;
    TpageBuffer(const TpageBuffer&) = delete;
    TpageBuffer& operator=(const TpageBuffer&) = delete;

    char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    void Release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace platform
