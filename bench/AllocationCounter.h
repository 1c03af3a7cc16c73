#pragma once

namespace rl::bench {

/// Heap allocations (every `operator new`) the program has made so far, so a benchmark can
/// count the ones its frame makes.
long allocationCount();

}  // namespace rl::bench
