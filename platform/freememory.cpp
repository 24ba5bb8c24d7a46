#include "platform/freememory.h"

#include <cstdlib> // defines __GLIBC__ where it is the C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform {

void ReleaseFreeMemory() noexcept
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void ShareOneHeap() noexcept
{
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 1);
    // A fixed threshold: the C library would otherwise raise it to the largest block freed.
    ::mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace platform
