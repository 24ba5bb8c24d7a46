#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class TaudioTag;

// Files songs into the groupings on a thread of its own while the main thread goes on reading the library
// file: the songs come in the order they were added, a run at a time, and are filed in that order. The
// groupings are the filing thread's alone until Finish returns, and the songs given to it are not changed
// meanwhile by anyone else.
class TgroupingPrefiler
{
public:
    using Tfile = std::function<void(TaudioTag* const* songs, std::size_t count)>;

    // Starts the thread; throws std::system_error when none can be started.
    explicit TgroupingPrefiler(Tfile file);
    // Stops the thread: what it has not filed yet is dropped.
    ~TgroupingPrefiler();
    TgroupingPrefiler(const TgroupingPrefiler&) = delete;
    TgroupingPrefiler& operator=(const TgroupingPrefiler&) = delete;

    // Queues songs to be filed after those given before.
    void Add(TaudioTag* const* songs, std::size_t count);
    // Waits until everything queued is filed and stops the thread. False when filing failed, which leaves
    // the groupings half made.
    bool Finish();

    // The songs given so far and a mark of which songs in which order, to tell whether they are still the
    // first of the global list when its change is taken up (Fingerprint over its songs).
    std::size_t Given() const { return given_; }
    std::uint64_t Mark() const { return mark_; }
    static std::uint64_t Fingerprint(std::uint64_t mark, TaudioTag* const* songs, std::size_t count);

private:
    static constexpr std::size_t kHandOver = 4096;

    void HandOver();
    void Run();

    Tfile file_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::vector<TaudioTag*> gathered_; // the caller's, until handed over
    std::vector<TaudioTag*> queued_;   // guarded by lock_
    bool closing_ = false;             // guarded by lock_
    bool dropping_ = false;            // guarded by lock_
    bool failed_ = false;              // the filing thread's until it ends
    std::size_t given_ = 0;
    std::uint64_t mark_ = 0;
    std::thread thread_;
};
