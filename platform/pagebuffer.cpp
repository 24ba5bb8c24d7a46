/*
 * Backs TpageBuffer with an anonymous private read-write mapping, which Release unmaps; moves hand
 * the mapping over and leave the source empty, so one object unmaps it.
 */
#include "platform/pagebuffer.h"

#include <new>
#include <utility>

#include <sys/mman.h>

namespace platform {

TpageBuffer::TpageBuffer(std::size_t size)
{
    // A zero-length mapping fails, so zero gives an empty buffer instead of throwing.
    if (size == 0)
        return;
    void* const mapped = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    data_ = static_cast<char*>(mapped);
    size_ = size;
}

TpageBuffer::~TpageBuffer()
{
    Release();
}

TpageBuffer::TpageBuffer(TpageBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
{}

TpageBuffer& TpageBuffer::operator=(TpageBuffer&& other) noexcept
{
    // Self-move would otherwise unmap the pages it then keeps.
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void TpageBuffer::Release() noexcept
{
    if (data_)
        ::munmap(data_, size_);
    data_ = nullptr;
    size_ = 0;
}

} // namespace platform
