/*
 * Shares out indices 0 to count-1 among helper threads and the calling thread through one atomic
 * counter, keeps the first exception, and rethrows it after every thread has joined.
 */
#include "core/util/runeach.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

void RunEach(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work)
{
    if (count == 0)
        return;
    // The caller is one of the threads, and no more helpers are made than indices left; threads 8
    // with count 3 gives 2 helpers, and threads 0 is taken as 1.
    const std::size_t helpers = std::min<std::size_t>(std::max(threads, 1u) - 1, count - 1);
    std::atomic<std::size_t> next{0};
    std::exception_ptr failed;
    std::mutex failing;
    const auto run = [&] {
        // fetch_add hands each index to exactly one thread.
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard lock(failing);
                // Later failures are dropped, and the thread goes on taking indices.
                if (!failed)
                    failed = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> running;
        running.reserve(helpers);
        // A helper that cannot be started is skipped; the threads already running take its share.
        try {
            for (std::size_t t = 0; t < helpers; ++t)
                running.emplace_back(run);
        } catch (const std::system_error&) {
        }
        // The jthreads join when this block ends, so every index is finished before the failure is
        // rethrown.
        run();
    }
    if (failed)
        std::rethrow_exception(failed);
}
