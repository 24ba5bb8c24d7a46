#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

// The holders of one pooled value, counted without the pool's lock: a copy of a holder adds one, and once
// the count has fallen to 0 no lookup hands the value out again, so the holder that brought it there is the
// one to free it.
class TholderCount
{
public:
    explicit TholderCount(std::uint32_t holders = 0) : holders_(holders) {}

    // More holders copied from one: the count cannot be at 0.
    void Add(std::uint32_t count = 1) { holders_.fetch_add(count, std::memory_order_relaxed); }
    // One more holder found by a lookup under the pool's lock; false when the value is being let go.
    bool TakeUnlessGone()
    {
        std::uint32_t holders = holders_.load(std::memory_order_relaxed);
        while (holders != 0 &&
               !holders_.compare_exchange_weak(holders, holders + 1, std::memory_order_relaxed)) {
        }
        return holders != 0;
    }
    // One holder less; true for the last, which then frees the value.
    bool DropIsLast() { return holders_.fetch_sub(1, std::memory_order_acq_rel) == 1; }

private:
    std::atomic<std::uint32_t> holders_;
};

// A counted link to a pooled value (an Entry with a TholderCount `holders`): copies count, moves do not;
// Owner::Drop(entry) lets one holder go. Null: no value.
template <class Entry, class Owner>
class TcountedLink
{
public:
    TcountedLink() = default;
    TcountedLink(const TcountedLink& other) : entry_(other.entry_)
    {
        if (entry_)
            entry_->holders.Add();
    }
    TcountedLink(TcountedLink&& other) noexcept : entry_(std::exchange(other.entry_, nullptr)) {}
    TcountedLink& operator=(const TcountedLink& other)
    {
        if (entry_ != other.entry_) {
            if (other.entry_)
                other.entry_->holders.Add();
            Reset(other.entry_);
        }
        return *this;
    }
    TcountedLink& operator=(TcountedLink&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.entry_, nullptr));
        return *this;
    }
    ~TcountedLink() { Reset(); }

    Entry* Get() const { return entry_; }
    // Lets go of the value held and takes entry, whose holder is already counted for this link.
    void Reset(Entry* entry = nullptr)
    {
        if (entry_)
            Owner::Drop(entry_);
        entry_ = entry;
    }

private:
    Entry* entry_ = nullptr;
};
