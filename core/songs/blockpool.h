#pragma once

#include "core/util/spinlock.h"

#include <cstddef>
#include <memory>
#include <vector>

// Blocks of one size carved from large slabs, for objects a library holds hundreds of thousands of (its
// songs): the heap would add a header to each and round it up to its own size classes. A freed block is
// handed out again before the newest slab is carved further; the slabs go back to the heap when the last
// block is freed (a library freed whole), or with the pool. Safe to use from any thread.
class TblockPool
{
public:
    // blockSize: a multiple of the alignment the blocks need (at most the heap's own).
    explicit TblockPool(std::size_t blockSize);
    ~TblockPool();
    TblockPool(const TblockPool&) = delete;
    TblockPool& operator=(const TblockPool&) = delete;

    void* Allocate();
    // Hands out up to most blocks (at least one) under one lock, as as many Allocate calls would: freed
    // ones first, then carved in a row from the newest slab. Answers how many went to out.
    std::size_t AllocateRun(void** out, std::size_t most);
    // block: one this pool handed out and not freed since.
    void Free(void* block) noexcept;

    // Blocks handed out and not freed.
    std::size_t InUse() const;

private:
    void* AllocateLocked();

    struct FreeBlock
    {
        FreeBlock* next;
    };

    const std::size_t blockSize_;
    // Held for a pop or a carve: the helpers reading a large library take it for every song's name.
    mutable TspinLock mutex_;
    FreeBlock* free_ = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> slabs_;
    std::size_t slabBlocks_ = 0; // blocks in the newest slab
    std::size_t carved_ = 0;     // of them handed out at least once
    std::size_t inUse_ = 0;
};
