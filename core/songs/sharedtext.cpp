#include "core/songs/sharedtext.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace {

// The distinct values in an open table of links to them, at most half full, found by their text's hash:
// a lookup reads a slot and the value it points at, which matters when a large library's songs come in an
// order where every folder text is another one. Never destroyed: songs held in static objects may go
// after it.
class Pool
{
public:
    TsharedText::Entry* Take(std::string_view text)
    {
        const auto hash = Hash(text);
        const std::lock_guard lock(mutex_);
        return TakeLocked(text, hash);
    }
    static constexpr std::size_t kMaxBatch = 64;
    // Takes a batch of at most kMaxBatch: the slots, then the values, then their texts are asked for before
    // any is read. A text met a few texts before in the batch (the artist and album of the songs of one
    // album, read in a row) takes the copy found for it then, without a lookup.
    void TakeMany(const std::string_view* texts, const std::uint32_t* hashes, TsharedText::Entry** out,
                  std::size_t count)
    {
        constexpr std::size_t kRecent = 12;
        std::array<std::uint8_t, kMaxBatch> same; // i: looked up; else the earlier one it equals
        std::array<std::uint8_t, kMaxBatch> lookups;
        std::size_t looked = 0;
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
                lookups[looked++] = static_cast<std::uint8_t>(i);
        }
        {
            const std::lock_guard lock(mutex_);
            while ((used_ + looked) * 2 > slots_.size())
                Grow();
            for (std::size_t k = 0; k < looked; ++k)
                __builtin_prefetch(&slots_[hashes[lookups[k]] & Mask()]);
            for (std::size_t k = 0; k < looked; ++k)
                if (const TsharedText::Entry* entry = slots_[hashes[lookups[k]] & Mask()])
                    __builtin_prefetch(entry);
            for (std::size_t k = 0; k < looked; ++k)
                if (const TsharedText::Entry* entry = slots_[hashes[lookups[k]] & Mask()];
                    entry && entry->hash == hashes[lookups[k]])
                    __builtin_prefetch(entry->text.data());
            for (std::size_t k = 0; k < looked; ++k)
                out[lookups[k]] = TakeLocked(texts[lookups[k]], hashes[lookups[k]]);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (texts[i].empty()) {
                out[i] = nullptr;
            } else if (same[i] != i) {
                out[i] = out[same[i]];
                out[i]->holders.Add();
            }
        }
    }
    static std::uint32_t Hash(std::string_view text)
    {
        return static_cast<std::uint32_t>(std::hash<std::string_view>{}(text));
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

    std::mutex mutex_;
    std::vector<TsharedText::Entry*> slots_ = std::vector<TsharedText::Entry*>(1024); // null: free
    std::size_t used_ = 0;
};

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
