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
            if ((*found)->holders.TakeUnlessGone())
                return *found;
            // Its last holder is letting it go and frees it: it leaves the set for a new copy.
            entries_.erase(found);
        }
        auto* entry = new TsongDetails::Entry{std::move(values), TholderCount(1), hash};
        entries_.insert(entry);
        return entry;
    }
    // Only the holder that brings the count to 0 takes the lock: the set is then its own to free, since no
    // lookup hands it out again.
    void Drop(TsongDetails::Entry* entry)
    {
        if (!entry->holders.DropIsLast())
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
        link_.Reset(ThePool().Take(std::move(values)));
}

void TsongDetails::ShareWith(TsongDetails* const* targets, std::size_t count) const
{
    Entry* const entry = link_.Get();
    if (!entry || count == 0)
        return;
    entry->holders.Add(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i)
        targets[i]->link_.Reset(entry);
}

void TsongDetails::Drop(Entry* entry)
{
    ThePool().Drop(entry);
}
