#pragma once

namespace platform {

// Gives the pages the heap holds free back to the system. A large library's rebuild frees much more
// scratch (tables, sort buffers, the file's read buffer) than it keeps, and the C library would otherwise
// keep those pages as the process's own.
void ReleaseFreeMemory() noexcept;

// Makes every thread take its memory from the one heap the main thread uses. A helper thread (a large
// library's file-name index, a search's collation) otherwise gets a heap of its own, which keeps what it
// once held as the process's own, and ReleaseFreeMemory could not give all of it back. Blocks of 256 KiB
// or more that the heap has no free room for come straight from the system and go back to it when freed:
// a load's large scratch (sort keys, rank tables) would otherwise leave holes in the heap that stay
// resident while the load goes on. A buffer reused many times takes a platform::TpageBuffer instead.
// Called once, first thing in main.
void ShareOneHeap() noexcept;

} // namespace platform
