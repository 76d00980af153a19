// Large blocks are mapped one by one also after one was freed, so that a closed screen's
// pictures leave the resident set when they are freed.
#include "platform/Memory.h"

#include <cstdlib>
#include <gtest/gtest.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {
namespace {

#if defined(__GLIBC__)
TEST(MemoryTest, LargeBlocksStayMappedAfterOneWasFreed)
{
    ReturnLargeBlocksWhenFreed();
    // Left to itself, the C library would raise its threshold past this block's size here.
    void* volatile large = std::malloc(4 << 20);
    std::free(large);
    const auto mapped = mallinfo2().hblks;
    void* volatile picture = std::malloc(512 << 10);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(mallinfo2().hblks, mapped + 1) << "the block went into the heap";
    std::free(picture);
    EXPECT_EQ(mallinfo2().hblks, mapped);
}
#endif

} // namespace
} // namespace platform
