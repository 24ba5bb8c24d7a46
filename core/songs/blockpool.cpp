/*
 * Allocate and AllocateRun take the lock and call AllocateLocked, which pops the free list first
 * and otherwise carves the next block of the newest slab, adding a larger slab when that one is
 * used up. Free pushes a block onto the free list or, when inUse_ reaches zero, drops every slab.
 */
#include "core/songs/blockpool.h"

#include <algorithm>
#include <mutex>

namespace {

// A small library takes a small slab; slabs double up to this many blocks.
constexpr std::size_t kFirstSlabBlocks = 64;
constexpr std::size_t kMaxSlabBlocks = 4096;

} // namespace

// Raised to at least one pointer, so that a freed block can hold its free-list link.
TblockPool::TblockPool(std::size_t blockSize) : blockSize_(std::max(blockSize, sizeof(FreeBlock))) {}

TblockPool::~TblockPool() = default;

void* TblockPool::Allocate()
{
    const std::lock_guard lock(mutex_);
    return AllocateLocked();
}

std::size_t TblockPool::AllocateRun(void** out, std::size_t most)
{
    const std::lock_guard lock(mutex_);
    std::size_t n = 0;
    do
        out[n++] = AllocateLocked();
    while (n < most && (free_ || carved_ < slabBlocks_));
    return n;
}

void* TblockPool::AllocateLocked()
{
    if (free_) {
        FreeBlock* const block = free_;
        free_ = block->next;
        ++inUse_;
        return block;
    }
    if (carved_ == slabBlocks_) {
        // Slab sizes run 64, 128, 256 and so on, up to 4096 blocks.
        const std::size_t blocks =
            slabs_.empty() ? kFirstSlabBlocks : std::min(slabBlocks_ * 2, kMaxSlabBlocks);
        slabs_.reserve(slabs_.size() + 1);
        slabs_.push_back(std::make_unique_for_overwrite<std::byte[]>(blocks * blockSize_));
        slabBlocks_ = blocks;
        carved_ = 0;
    }
    ++inUse_;
    return slabs_.back().get() + blockSize_ * carved_++;
}

void TblockPool::Free(void* block) noexcept
{
    if (!block)
        return;
    const std::lock_guard lock(mutex_);
    if (--inUse_ == 0) { // the last one: the slabs go back to the heap (a library freed whole)
        // Freed blocks live inside the slabs, so the list must be emptied with them; the next
        // Allocate starts again at a 64-block slab.
        free_ = nullptr;
        slabs_.clear();
        slabs_.shrink_to_fit();
        slabBlocks_ = 0;
        carved_ = 0;
        return;
    }
    auto* const freed = static_cast<FreeBlock*>(block);
    freed->next = free_;
    free_ = freed;
}

std::size_t TblockPool::InUse() const
{
    const std::lock_guard lock(mutex_);
    return inUse_;
}
