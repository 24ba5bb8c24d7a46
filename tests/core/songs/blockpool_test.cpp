#include "core/songs/blockpool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

// Blocks never overlap, across the slabs too, and a freed block is the next one handed out.
TEST(BlockPool, BlocksAreDistinctAlignedAndReused)
{
    constexpr std::size_t kSize = 136;
    TblockPool pool(kSize);
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 10000; ++i) {
        auto* block = static_cast<unsigned char*>(pool.Allocate());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
        std::memset(block, i & 0xFF, kSize);
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.InUse(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const unsigned char value = i & 0xFF;
        ASSERT_EQ(blocks[i][0], value) << i;
        ASSERT_EQ(blocks[i][kSize - 1], value) << i;
    }
    pool.Free(blocks[17]);
    pool.Free(blocks[4000]);
    EXPECT_EQ(pool.Allocate(), blocks[4000]);
    EXPECT_EQ(pool.Allocate(), blocks[17]);
    EXPECT_EQ(std::set<unsigned char*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (unsigned char* block : blocks)
        pool.Free(block);
    EXPECT_EQ(pool.InUse(), 0u);
    pool.Free(pool.Allocate()); // a new first slab after the last went back
}

// A run takes the freed blocks first, then blocks carved side by side, up to the end of the newest slab;
// each counts as in use until freed.
TEST(BlockPool, ARunTakesFreedBlocksThenCarvesInARow)
{
    constexpr std::size_t kSize = 40;
    TblockPool pool(kSize);
    void* first[3] = {};
    ASSERT_EQ(pool.AllocateRun(first, 3), 3u);
    pool.Free(first[1]);
    void* run[8] = {};
    ASSERT_EQ(pool.AllocateRun(run, 8), 8u);
    EXPECT_EQ(run[0], first[1]);
    for (int i = 2; i < 8; ++i)
        EXPECT_EQ(static_cast<char*>(run[i]), static_cast<char*>(run[i - 1]) + kSize);
    EXPECT_EQ(pool.InUse(), 10u);
    // The newest slab's end stops a run (the first slab holds 64 blocks); the next run starts another.
    std::vector<void*> rest(100);
    const std::size_t taken = pool.AllocateRun(rest.data(), rest.size());
    EXPECT_EQ(taken, 64u - 10u);
    EXPECT_EQ(pool.AllocateRun(rest.data() + taken, 1), 1u);
    EXPECT_EQ(pool.InUse(), 65u);
}

TEST(BlockPool, ThreadsTakeAndGiveBackAtOnce)
{
    TblockPool pool(48);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&pool] {
            std::vector<void*> mine;
            for (int round = 0; round < 20; ++round) {
                for (int i = 0; i < 500; ++i)
                    mine.push_back(pool.Allocate());
                for (void* block : mine)
                    pool.Free(block);
                mine.clear();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(pool.InUse(), 0u);
}
