#include "platform/pagebuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

// A read buffer passed from job to job keeps what was written into it, and only its last holder gives it
// back (a double give-back would unmap memory the process reuses).
TEST(PageBuffer, KeepsItsBytesAsItMovesAndGoesBackOnce)
{
    EXPECT_EQ(platform::TpageBuffer(0).Data(), nullptr);
    std::vector<platform::TpageBuffer> spare;
    spare.reserve(2);
    {
        platform::TpageBuffer buffer(320 * 1024);
        ASSERT_NE(buffer.Data(), nullptr);
        EXPECT_EQ(buffer.Size(), 320u * 1024);
        std::memset(buffer.Data(), 'x', buffer.Size());
        spare.push_back(std::move(buffer));
        EXPECT_EQ(buffer.Data(), nullptr);
        EXPECT_EQ(buffer.Size(), 0u);
    }
    platform::TpageBuffer taken;
    taken = std::move(spare.back());
    spare.pop_back();
    EXPECT_EQ(taken.Data()[0], 'x');
    EXPECT_EQ(taken.Data()[taken.Size() - 1], 'x');
    taken = platform::TpageBuffer(4096); // the one held goes back
    taken.Data()[4095] = 'y';
    EXPECT_EQ(taken.Data()[4095], 'y');
}
