#include "core/songs/sharedtext.h"

#include "core/util/spinlock.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace {

// One part of the distinct values: those whose hash falls to it, in an open table of links to them, at most
// half full. A lookup reads a slot and the value it points at, which matters when a large library's songs
// come in an order where every folder text is another one. The lock is held for a few lookups at a time.
class alignas(64) Shard
{
public:
    TsharedText::Entry* Take(std::string_view text, std::uint32_t hash)
    {
        const std::lock_guard lock(mutex_);
        return TakeLocked(text, hash);
    }
    // Takes the values of texts[at[k]] for k < count into out[at[k]]: the slots, then the values, then
    // their texts are asked for before any is read. Unless wait, false, taking nothing, while another
    // thread holds the shard.
    bool TakeSome(const std::string_view* texts, const std::uint32_t* hashes, const std::uint8_t* at,
                  std::size_t count, TsharedText::Entry** out, bool wait)
    {
        std::unique_lock lock(mutex_, std::defer_lock);
        if (!wait && !lock.try_lock())
            return false;
        if (wait)
            lock.lock();
        while ((used_ + count) * 2 > slots_.size())
            Grow();
        for (std::size_t k = 0; k < count; ++k)
            __builtin_prefetch(&slots_[hashes[at[k]] & Mask()]);
        for (std::size_t k = 0; k < count; ++k)
            if (const TsharedText::Entry* entry = slots_[hashes[at[k]] & Mask()])
                __builtin_prefetch(entry);
        for (std::size_t k = 0; k < count; ++k)
            if (const TsharedText::Entry* entry = slots_[hashes[at[k]] & Mask()];
                entry && entry->hash == hashes[at[k]])
                __builtin_prefetch(entry->text.data());
        for (std::size_t k = 0; k < count; ++k)
            out[at[k]] = TakeLocked(texts[at[k]], hashes[at[k]]);
        return true;
    }
    // Only the holder that brings the count to 0 takes the lock: the value is then its own to free, since
    // no lookup hands it out again.
    void Drop(TsharedText::Entry* entry)
    {
        if (!entry->holders.DropIsLast())
            return;
        {
            const std::lock_guard lock(mutex_);
            // A lookup may have taken it out of the table already (see TakeLocked).
            std::size_t at = entry->hash & Mask();
            while (slots_[at] && slots_[at] != entry)
                at = (at + 1) & Mask();
            if (slots_[at]) {
                Erase(at);
                --used_;
            }
        }
        delete entry;
    }

private:
    TsharedText::Entry* TakeLocked(std::string_view text, std::uint32_t hash)
    {
        std::size_t at = Find(text, hash);
        if (TsharedText::Entry* found = slots_[at]) {
            if (found->holders.TakeUnlessGone())
                return found;
            // Its last holder is letting it go and frees it: it leaves the table for a new copy.
            Erase(at);
            --used_;
            at = Find(text, hash);
        }
        if ((used_ + 1) * 2 > slots_.size()) {
            Grow();
            at = Find(text, hash);
        }
        auto* entry = new TsharedText::Entry{std::string(text), TholderCount(1), hash};
        slots_[at] = entry;
        ++used_;
        return entry;
    }
    std::size_t Mask() const { return slots_.size() - 1; }
    // The slot holding the text, or the free slot where it would go.
    std::size_t Find(std::string_view text, std::uint32_t hash) const
    {
        std::size_t at = hash & Mask();
        while (slots_[at] && (slots_[at]->hash != hash || slots_[at]->text != text))
            at = (at + 1) & Mask();
        return at;
    }
    void Grow()
    {
        std::vector<TsharedText::Entry*> old(slots_.size() * 2);
        old.swap(slots_);
        for (TsharedText::Entry* entry : old) {
            if (!entry)
                continue;
            std::size_t at = entry->hash & Mask();
            while (slots_[at])
                at = (at + 1) & Mask();
            slots_[at] = entry;
        }
    }
    // Frees a slot and moves back the slots after it that a probe would no longer reach.
    void Erase(std::size_t hole)
    {
        for (std::size_t at = (hole + 1) & Mask(); slots_[at]; at = (at + 1) & Mask()) {
            const std::size_t home = slots_[at]->hash & Mask();
            // The slot stays when its home lies cyclically in (hole, at].
            const bool stays = hole < at ? (home > hole && home <= at) : (home > hole || home <= at);
            if (!stays) {
                slots_[hole] = slots_[at];
                hole = at;
            }
        }
        slots_[hole] = nullptr;
    }

    TspinLock mutex_;
    std::vector<TsharedText::Entry*> slots_ = std::vector<TsharedText::Entry*>(64); // null: free
    std::size_t used_ = 0;
};

// The distinct values, in shards by their hash's top bits: the threads reading a large library look up
// every song's texts at once, and one lock for all of them kept them waiting on each other.
class Pool
{
public:
    static constexpr std::size_t kMaxBatch = 64;

    TsharedText::Entry* Take(std::string_view text)
    {
        const auto hash = Hash(text);
        return ShardOf(hash).Take(text, hash);
    }
    // Takes a batch of at most kMaxBatch, a shard at a time. A text met a few texts before in the batch
    // (the artist and album of the songs of one album, read in a row) takes the copy found for it then,
    // without a lookup.
    void TakeMany(const std::string_view* texts, const std::uint32_t* hashes, TsharedText::Entry** out,
                  std::size_t count)
    {
        constexpr std::size_t kRecent = 12;
        std::array<std::uint8_t, kMaxBatch> same; // i: looked up; else the earlier one it equals
        std::array<std::uint8_t, kMaxBatch> lookups;
        std::array<std::uint8_t, kShards + 1> first{}; // where each shard's lookups start in lookups
        for (std::size_t i = 0; i < count; ++i) {
            same[i] = static_cast<std::uint8_t>(i);
            if (texts[i].empty())
                continue;
            for (std::size_t j = i > kRecent ? i - kRecent : 0; j < i; ++j)
                if (hashes[j] == hashes[i] && same[j] == j && texts[j] == texts[i]) {
                    same[i] = static_cast<std::uint8_t>(j);
                    break;
                }
            if (same[i] == i)
                ++first[ShardNumber(hashes[i]) + 1];
        }
        for (std::size_t shard = 0; shard < kShards; ++shard)
            first[shard + 1] = static_cast<std::uint8_t>(first[shard + 1] + first[shard]);
        std::array<std::uint8_t, kShards> next = {};
        std::copy_n(first.begin(), kShards, next.begin());
        for (std::size_t i = 0; i < count; ++i)
            if (same[i] == i && !texts[i].empty())
                lookups[next[ShardNumber(hashes[i])]++] = static_cast<std::uint8_t>(i);
        // The shards another thread holds are left for a second round: threads that went through the
        // shards in the same order would otherwise queue at each in turn.
        std::array<std::uint8_t, kShards> busy;
        std::size_t busyCount = 0;
        for (std::size_t shard = 0; shard < kShards; ++shard)
            if (first[shard] != first[shard + 1] &&
                !shards_[shard].TakeSome(texts, hashes, lookups.data() + first[shard],
                                         first[shard + 1] - first[shard], out, false))
                busy[busyCount++] = static_cast<std::uint8_t>(shard);
        for (std::size_t k = 0; k < busyCount; ++k)
            shards_[busy[k]].TakeSome(texts, hashes, lookups.data() + first[busy[k]],
                                      first[busy[k] + 1] - first[busy[k]], out, true);
        for (std::size_t i = 0; i < count; ++i) {
            if (texts[i].empty()) {
                out[i] = nullptr;
            } else if (same[i] != i) {
                out[i] = out[same[i]];
                out[i]->holders.Add();
            }
        }
    }
    void Drop(TsharedText::Entry* entry) { ShardOf(entry->hash).Drop(entry); }
    static std::uint32_t Hash(std::string_view text)
    {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
    }

private:
    // The top bits pick the shard, the low ones the slot in it.
    static constexpr int kShardBits = 4;
    static constexpr std::size_t kShards = std::size_t{1} << kShardBits;
    static std::size_t ShardNumber(std::uint32_t hash) { return hash >> (32 - kShardBits); }
    Shard& ShardOf(std::uint32_t hash) { return shards_[ShardNumber(hash)]; }

    std::array<Shard, kShards> shards_;
};

// Never destroyed: songs held in static objects may go after it.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

} // namespace

const std::string TsharedText::kNone;

TsharedText::TsharedText(std::string_view text)
{
    if (!text.empty())
        link_.Reset(ThePool().Take(text));
}

void TsharedText::MakeMany(const std::string_view* texts, TsharedText* out, std::size_t count)
{
    constexpr std::size_t kBatch = Pool::kMaxBatch;
    std::uint32_t hashes[kBatch];
    Entry* entries[kBatch];
    for (std::size_t from = 0; from < count; from += kBatch) {
        const std::size_t n = std::min(kBatch, count - from);
        for (std::size_t i = 0; i < n; ++i)
            hashes[i] = Pool::Hash(texts[from + i]);
        ThePool().TakeMany(texts + from, hashes, entries, n);
        for (std::size_t i = 0; i < n; ++i)
            out[from + i].link_.Reset(entries[i]);
    }
}

void TsharedText::Drop(Entry* entry)
{
    ThePool().Drop(entry);
}
