/*
 * A worker thread that files songs for its caller: Add gathers song pointers and a running
 * fingerprint of their order, handing them to the thread once kHandOver are gathered, and Run
 * files each batch in order. Finish hands over the rest and joins, answering whether every song
 * was filed, while the destructor drops whatever is still queued.
 */
#include "core/jukebox/groupingprefiler.h"

#include <new>
#include <utility>

TgroupingPrefiler::TgroupingPrefiler(Tfile file) : file_(std::move(file))
{
    thread_ = std::thread([this] { Run(); });
}

TgroupingPrefiler::~TgroupingPrefiler()
{
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard guard(lock_);
        closing_ = true;
        // Dropping makes Run return at once, leaving queued songs unfiled.
        dropping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void TgroupingPrefiler::Add(TaudioTag* const* songs, std::size_t count)
{
    if (count == 0)
        return;
    mark_ = Fingerprint(mark_, songs, count);
    given_ += count;
    gathered_.insert(gathered_.end(), songs, songs + count);
    // Handed over a few thousand at a time: waking the thread for every run of songs would cost more than
    // filing them.
    if (gathered_.size() >= kHandOver)
        HandOver();
}

void TgroupingPrefiler::HandOver()
{
    if (gathered_.empty())
        return;
    {
        const std::lock_guard guard(lock_);
        // Swapping skips a copy when the thread has already taken everything.
        if (queued_.empty())
            queued_.swap(gathered_);
        else
            queued_.insert(queued_.end(), gathered_.begin(), gathered_.end());
    }
    gathered_.clear();
    wake_.notify_one();
}

bool TgroupingPrefiler::Finish()
{
    bool handed = true;
    if (thread_.joinable()) {
        try {
            HandOver();
        } catch (const std::bad_alloc&) {
            handed = false;
        }
        {
            const std::lock_guard guard(lock_);
            closing_ = true;
            // If the last hand-over ran out of memory, the thread stops without filing the rest
            // and Finish answers false.
            dropping_ = !handed;
        }
        wake_.notify_one();
        thread_.join();
    }
    return handed && !failed_;
}

std::uint64_t TgroupingPrefiler::Fingerprint(std::uint64_t mark, TaudioTag* const* songs, std::size_t count)
{
    // Order counts: each song's address goes into a running product.
    for (std::size_t i = 0; i < count; ++i)
        mark = (mark ^ reinterpret_cast<std::uintptr_t>(songs[i])) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
    return mark;
}

void TgroupingPrefiler::Run()
{
    std::vector<TaudioTag*> taken;
    for (;;) {
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return closing_ || !queued_.empty(); });
            // On a normal close the thread keeps filing until the queue is empty, so every song
            // handed over gets filed.
            if (dropping_ || (queued_.empty() && closing_))
                return;
            taken.swap(queued_);
        }
        // After one failure, batches are still taken so the queue drains, but they are not filed.
        if (!failed_) {
            try {
                file_(taken.data(), taken.size());
            } catch (...) {
                failed_ = true; // the groupings are made again from the start
            }
        }
        taken.clear();
    }
}
