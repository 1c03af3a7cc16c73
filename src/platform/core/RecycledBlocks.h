#pragma once

#include <cstddef>

namespace rl {

/// Small blocks kept for reuse once freed, in size classes of 64 bytes up to 2 KiB: the
/// engine's short-lived objects (a timed sequence's coroutine frame and its record) come
/// from here, so starting a sequence costs no heap allocation once as many of that size
/// have run at the same time before. Larger blocks go to the heap as usual. Each thread
/// keeps its own blocks and frees them when it ends.
void* recycledAllocate(std::size_t size);
/// Gives back a block of `size` bytes from recycledAllocate.
void recycledFree(void* block, std::size_t size) noexcept;

}  // namespace rl
