#pragma once

#include <cstddef>
#include <functional>

// Runs work(i) for every i < count on up to `threads` threads, this one among them, each taking the next i
// not yet taken. Out of threads (or of memory for one's stack), the ones running, this one at least, do the
// rest. Returns once every i is done; the first failure is then rethrown.
void RunEach(std::size_t count, unsigned threads, const std::function<void(std::size_t)>& work);
