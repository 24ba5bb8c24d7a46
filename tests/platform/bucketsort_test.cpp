#include "platform/bucketsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct Record
{
    std::uint64_t prefix;
    std::uint32_t at;
};

} // namespace

// Large arrays are moved into their buckets in place: crowded buckets, empty ones and records already in
// place all end in the order one plain sort gives.
TEST(BucketSort, ALargeArraySortsAsOnePlainSortDoes)
{
    const auto before = [](const Record& a, const Record& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.at < b.at;
    };
    std::mt19937_64 random(7);
    for (const std::uint64_t topBits : {std::uint64_t{3}, std::uint64_t{0xFFFF}}) {
        std::vector<Record> records;
        for (std::uint32_t i = 0; i < 50000; ++i)
            records.push_back(Record{((random() % (topBits + 1)) << 48) | (random() % 1000), i});
        // A stretch already in order in the middle.
        std::sort(records.begin() + 20000, records.begin() + 30000, before);
        std::vector<Record> expected = records;
        std::sort(expected.begin(), expected.end(), before);
        platform::SortByLeadingBits(records, before);
        ASSERT_EQ(records.size(), expected.size());
        for (std::size_t i = 0; i < records.size(); ++i)
            ASSERT_TRUE(records[i].prefix == expected[i].prefix && records[i].at == expected[i].at) << i;
    }
}
