#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Sorts records by `before`, whose order must begin with the record's 64-bit `prefix` member: first by
// the prefix's top sixteen bits, counted into buckets in one pass and moved into them in place, then each
// bucket on its own. A large array in no order sorts in pieces that stay in the cache instead of in one
// sort reaching all over it; moving in place needs no second array (the library's title ranking is its
// load's highest point of memory).
template <class Record, class Before>
void SortByLeadingBits(std::vector<Record>& records, const Before& before)
{
    // The buckets cost a fixed quarter of a megabyte: a small array, the kind most calls bring, fits in the
    // cache as it is.
    constexpr std::size_t kSmall = std::size_t{1} << 14;
    if (records.size() <= kSmall) {
        std::sort(records.begin(), records.end(), before);
        return;
    }
    constexpr int kShift = 48;
    std::vector<std::uint32_t> starts((std::size_t{1} << (64 - kShift)) + 1, 0);
    for (const Record& r : records)
        ++starts[(r.prefix >> kShift) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    {
        // Each bucket's next free place; a record taken from a place goes on to its own bucket, and the one
        // it displaces after it, until one of the bucket being filled comes back.
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
            while (next[b] < starts[b + 1]) {
                Record r = records[next[b]];
                for (std::size_t to = r.prefix >> kShift; to != b; to = r.prefix >> kShift)
                    std::swap(r, records[next[to]++]);
                records[next[b]++] = r;
            }
        }
    }
    for (std::size_t b = 0; b + 1 < starts.size(); ++b)
        if (starts[b + 1] - starts[b] > 1)
            std::sort(records.begin() + starts[b], records.begin() + starts[b + 1], before);
}

} // namespace platform
