#pragma once

#include <cstdint>

namespace rl::bench {

/// Every allocation the benchmark binary makes through operator new is counted here, so a
/// benchmark can report how many a loop made (goals such as "none per frame").
uint64_t allocationCount();

}  // namespace rl::bench
