#pragma once

#include <atomic>
#include <thread>

// A lock for a few instructions' worth of work taken by several threads at a high rate (a block pool while
// a library's records are read on helper threads): a thread that finds it taken waits on the spot instead
// of sleeping in the kernel, whose wake-up costs more than the work. After a while it lets others run, so a
// holder that was preempted gets on. A BasicLockable, for std::lock_guard.
class TspinLock
{
public:
    void lock() noexcept
    {
        for (int spins = 0; locked_.exchange(true, std::memory_order_acquire); ++spins) {
            // Waits reading, not writing, so the line stays shared until the holder lets go.
            while (locked_.load(std::memory_order_relaxed)) {
                if (++spins >= kSpinsBeforeYield) {
                    std::this_thread::yield();
                    spins = 0;
                } else {
                    Pause();
                }
            }
        }
    }
    bool try_lock() noexcept
    {
        return !locked_.load(std::memory_order_relaxed) && !locked_.exchange(true, std::memory_order_acquire);
    }
    void unlock() noexcept { locked_.store(false, std::memory_order_release); }

private:
    static constexpr int kSpinsBeforeYield = 64;
    static void Pause() noexcept
    {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

    std::atomic<bool> locked_{false};
};
