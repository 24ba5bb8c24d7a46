#include "core/songs/songdetails.h"

#include <cstddef>
#include <functional>
#include <mutex>
#include <unordered_set>

namespace {

std::size_t HashOf(const TsongDetails::Values& v)
{
    // Equal texts share their copy: its address stands for the text.
    std::size_t hash = 0;
    const auto mix = [&hash](std::size_t value) { hash = (hash ^ value) * 0x100000001B3ull; };
    mix(reinterpret_cast<std::uintptr_t>(&v.date.Get()));
    mix(reinterpret_cast<std::uintptr_t>(&v.genreString.Get()));
    mix(reinterpret_cast<std::uintptr_t>(&v.tagType.Get()));
    mix(v.genreID);
    mix(v.sampleRate);
    mix(v.channels);
    mix(v.mediaType);
    return hash ^ (hash >> 29);
}

// The distinct sets. Never destroyed: songs held in static objects may go after it.
class Pool
{
public:
    TsongDetails::Entry* Take(TsongDetails::Values values)
    {
        const std::size_t hash = HashOf(values);
        const std::lock_guard lock(mutex_);
        if (const auto found = entries_.find(Key{&values, hash}); found != entries_.end()) {
            std::uint32_t holders = (*found)->holders.load(std::memory_order_relaxed);
            while (holders != 0 &&
                   !(*found)->holders.compare_exchange_weak(holders, holders + 1, std::memory_order_relaxed))
                ;
            if (holders != 0)
                return *found;
            // Its last holder is letting it go and frees it: it leaves the set for a new copy.
            entries_.erase(found);
        }
        auto* entry = new TsongDetails::Entry{std::move(values), 1, hash};
        entries_.insert(entry);
        return entry;
    }
    // Copies of a holder's set: the count cannot be at 0, so no lookup and no lock.
    static void AddHolder(TsongDetails::Entry* entry, std::uint32_t count = 1)
    {
        entry->holders.fetch_add(count, std::memory_order_relaxed);
    }
    // Only the holder that brings the count to 0 takes the lock: the set is then its own to free, since no
    // lookup hands it out again.
    void Drop(TsongDetails::Entry* entry)
    {
        if (entry->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
            return;
        {
            const std::lock_guard lock(mutex_);
            entries_.erase(entry); // unless a lookup has taken it out already
        }
        delete entry; // its texts go outside the lock
    }

private:
    struct Key
    {
        const TsongDetails::Values* values;
        std::size_t hash;
    };
    struct Hash
    {
        using is_transparent = void;
        std::size_t operator()(const TsongDetails::Entry* e) const { return e->hash; }
        std::size_t operator()(const Key& k) const { return k.hash; }
    };
    struct Equal
    {
        using is_transparent = void;
        bool operator()(const TsongDetails::Entry* a, const TsongDetails::Entry* b) const { return a == b; }
        bool operator()(const Key& k, const TsongDetails::Entry* e) const { return *k.values == e->values; }
        bool operator()(const TsongDetails::Entry* e, const Key& k) const { return *k.values == e->values; }
    };

    std::mutex mutex_;
    std::unordered_set<TsongDetails::Entry*, Hash, Equal> entries_;
};

Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

} // namespace

const TsongDetails::Values TsongDetails::kNone;

TsongDetails::TsongDetails(Values values)
{
    if (!(values == kNone))
        entry_ = ThePool().Take(std::move(values));
}

TsongDetails::TsongDetails(const TsongDetails& other) : entry_(other.entry_)
{
    if (entry_)
        Pool::AddHolder(entry_);
}

void TsongDetails::ShareWith(TsongDetails* const* targets, std::size_t count) const
{
    if (!entry_ || count == 0)
        return;
    Pool::AddHolder(entry_, static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        targets[i]->entry_ = entry_;
}

TsongDetails& TsongDetails::operator=(const TsongDetails& other)
{
    if (entry_ != other.entry_) {
        if (other.entry_)
            Pool::AddHolder(other.entry_);
        Release();
        entry_ = other.entry_;
    }
    return *this;
}

TsongDetails& TsongDetails::operator=(TsongDetails&& other) noexcept
{
    if (this != &other) {
        Release();
        entry_ = other.entry_;
        other.entry_ = nullptr;
    }
    return *this;
}

TsongDetails::~TsongDetails()
{
    Release();
}

void TsongDetails::Release()
{
    if (entry_)
        ThePool().Drop(entry_);
    entry_ = nullptr;
}
