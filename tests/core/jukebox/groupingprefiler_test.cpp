#include "core/jukebox/groupingprefiler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

TaudioTag* Fake(std::uintptr_t n)
{
    return reinterpret_cast<TaudioTag*>(n * 64);
}

} // namespace

// The songs are filed in the order given, across every hand-over; a filing that fails stops the filing
// and says so, and the mark tells one order of songs from another.
TEST(GroupingPrefiler, FilesInOrderAndOwnsUpToAFailure)
{
    std::vector<TaudioTag*> given;
    for (std::uintptr_t n = 1; n <= 10000; ++n)
        given.push_back(Fake(n));

    std::vector<TaudioTag*> filed;
    TgroupingPrefiler prefiler([&filed](TaudioTag* const* songs, std::size_t count) {
        filed.insert(filed.end(), songs, songs + count);
    });
    for (std::size_t at = 0; at < given.size(); at += 64)
        prefiler.Add(given.data() + at, std::min<std::size_t>(64, given.size() - at));
    EXPECT_TRUE(prefiler.Finish());
    EXPECT_EQ(filed, given);
    EXPECT_EQ(prefiler.Given(), given.size());
    EXPECT_EQ(prefiler.Mark(), TgroupingPrefiler::Fingerprint(0, given.data(), given.size()));
    std::swap(given[10], given[11]);
    EXPECT_NE(prefiler.Mark(), TgroupingPrefiler::Fingerprint(0, given.data(), given.size()));

    int calls = 0;
    TgroupingPrefiler failing([&calls](TaudioTag* const*, std::size_t) {
        ++calls;
        throw std::runtime_error("out of memory");
    });
    for (std::size_t at = 0; at < given.size(); at += 64)
        failing.Add(given.data() + at, std::min<std::size_t>(64, given.size() - at));
    EXPECT_FALSE(failing.Finish());
    EXPECT_EQ(calls, 1);

    // Dropped unfinished, it stops without filing what is left.
    TgroupingPrefiler dropped([](TaudioTag* const*, std::size_t) {});
    dropped.Add(given.data(), 64);
}
